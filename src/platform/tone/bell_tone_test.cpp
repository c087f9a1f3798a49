/*
 * Plays scripted starts and stops on a BellTone and compares what it writes with the expected
 * bells. The steps go through the public StartTone and StopTone, so the 19 Hz limit in Tone is
 * tested together with the bell's own state.
 */
#include "platform/tone/bell_tone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// What the program does with the speaker, and how many bells the terminal hears meanwhile.
struct Step {
  enum class Action { kStart, kStop } action;
  std::uint16_t frequency = 0;
};
constexpr Step Start(std::uint16_t frequency) {
  return {Step::Action::kStart, frequency};
}
constexpr Step Stop() {
  return {Step::Action::kStop};
}

std::string Play(const std::vector<Step>& steps) {
  std::string written;
  BellTone tone([&written](std::string_view bytes) { written += bytes; });
  for (const Step& step : steps) {
    if (step.action == Step::Action::kStart) {
      tone.StartTone(step.frequency);
    } else {
      tone.StopTone();
    }
  }
  return written;
}

TEST(BellToneTest, RingsOncePerTurnFromSilentToSounding) {
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::string bells;
  } kCases[] = {
      {"one tone", {Start(440), Stop()}, "\a"},
      {"pitch changes while sounding", {Start(440), Start(880), Start(220), Stop()}, "\a"},
      {"a new tone after a stop", {Start(440), Stop(), Start(440), Stop(), Start(660)}, "\a\a\a"},
      {"stops while silent", {Stop(), Stop(), Start(500)}, "\a"},
      {"below 19 Hz nothing sounds", {Start(18), Start(0)}, ""},
      {"below 19 Hz keeps a tone sounding", {Start(440), Start(5), Start(440)}, "\a"},
      {"nothing played", {}, ""},
  };
  // Start(5) never reaches Sound, so the tone before it still counts as sounding and the
  // Start(440) after it adds no bell.
  for (const auto& testCase : kCases) {
    EXPECT_EQ(Play(testCase.steps), testCase.bells) << testCase.what;
  }
}

TEST(BellToneTest, RingsNothingWithoutATerminal) {
  // The braces make an empty std::function; calling it would throw std::bad_function_call, so the
  // test depends on Sound checking it first.
  BellTone tone({});
  EXPECT_NO_THROW({
    tone.StartTone(440);
    tone.StopTone();
    tone.StartTone(440);
  });
}

}  // namespace
}  // namespace tavix
