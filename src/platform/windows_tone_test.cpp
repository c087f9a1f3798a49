/*
 * Runs WindowsTone against a fake Beep that records its calls, and against a string that collects
 * what would go to the bell. Beep is called on a thread other than the test's, so the recorder is
 * locked and the tests wait for a frequency to appear rather than expecting it at once. The checks
 * use real time measured in slices, so their margins depend on WindowsTone::kSlice.
 */
#include "platform/windows_tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A Beep that returns at once, as it does where it only rings a bell; it records each call.
struct RecordedBeeps {
  struct Call {
    std::uint32_t frequency;
    std::uint32_t milliseconds;
    Clock::time_point at;
  };

  // Guards `calls`, which the tone's thread appends to while a test reads it.
  std::mutex mutex;
  std::vector<Call> calls;
  // Tests write this without the mutex, so it must be set before the first StartTone.
  bool works = true;

  WindowsTone::BeepFunction Function() {
    // The function keeps a pointer to this recorder, which must therefore outlive the tone using
    // it.
    return [this](std::uint32_t frequency, std::uint32_t milliseconds) {
      const std::lock_guard lock(mutex);
      calls.push_back({frequency, milliseconds, Clock::now()});
      return works;
    };
  }

  // Returns a copy, so callers can go through the calls after the lock is released.
  std::vector<Call> Taken() {
    const std::lock_guard lock(mutex);
    return calls;
  }

  // Waits until a call with `frequency` comes, for a second at most.
  bool AwaitFrequency(std::uint32_t frequency) {
    const auto limit = Clock::now() + 1s;
    while (Clock::now() < limit) {
      for (const Call& call : Taken()) {
        if (call.frequency == frequency) {
          return true;
        }
      }
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
};

struct BeepTone : testing::Test {
  // Declared before `tone` because its callbacks use both; members are destroyed in reverse order,
  // so the tone goes first.
  RecordedBeeps beeps;
  std::string bells;
  WindowsTone tone{[this](std::string_view bytes) { bells += bytes; }, beeps.Function()};
};

TEST_F(BeepTone, ATonePlaysInSlicesUntilItStops) {
  tone.StartTone(440);
  std::this_thread::sleep_for(WindowsTone::kSlice * 5);
  tone.StopTone();
  // A Beep already under way at StopTone gets time to be recorded before the count is taken; the
  // later count must equal it.
  std::this_thread::sleep_for(WindowsTone::kSlice * 2);
  const auto played = beeps.Taken();
  // Paced by the slice even though each Beep returns at once: about five, never dozens.
  ASSERT_GE(played.size(), 3u);
  EXPECT_LE(played.size(), 7u);
  for (const auto& call : played) {
    EXPECT_EQ(call.frequency, 440u);
    EXPECT_EQ(call.milliseconds, WindowsTone::kSlice.count());
  }
  std::this_thread::sleep_for(WindowsTone::kSlice * 3);
  EXPECT_EQ(beeps.Taken().size(), played.size()) << "beeping on after StopTone";
  EXPECT_TRUE(bells.empty());
}

TEST_F(BeepTone, ANewPitchStartsWithoutWaitingForTheSliceToEnd) {
  tone.StartTone(440);
  // The 440 slice must have begun, or there would be no running slice for the new pitch to cut
  // short.
  ASSERT_TRUE(beeps.AwaitFrequency(440));
  const auto changed = Clock::now();
  tone.StartTone(880);
  ASSERT_TRUE(beeps.AwaitFrequency(880));
  const auto played = beeps.Taken();
  const auto first880 = std::find_if(played.begin(), played.end(),
                                     [](const auto& call) { return call.frequency == 880; });
  // Waiting out the 440 slice would take almost a whole slice, so half of one tells the two
  // behaviours apart.
  EXPECT_LT(first880->at - changed, WindowsTone::kSlice / 2);
  tone.StopTone();
}

TEST_F(BeepTone, StartAndStopReturnAtOnceWhileBeepBlocks) {
  // This Beep blocks for its full duration, so a StartTone or StopTone that waited for it would
  // exceed the limit below.
  WindowsTone blocking({}, [](std::uint32_t, std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return true;
  });
  const auto start = Clock::now();
  blocking.StartTone(1000);
  blocking.StopTone();
  EXPECT_LT(Clock::now() - start, WindowsTone::kSlice / 2);
}

TEST_F(BeepTone, FrequenciesOutsideBeepsRangeAreBroughtIntoIt) {
  tone.StartTone(Tone::kLowestFrequency);
  ASSERT_TRUE(beeps.AwaitFrequency(WindowsTone::kLowestBeep));
  // The largest 16-bit frequency, to reach the upper bound.
  tone.StartTone(65535);
  ASSERT_TRUE(beeps.AwaitFrequency(WindowsTone::kHighestBeep));
  tone.StopTone();
}

TEST_F(BeepTone, WhenBeepFailsTheBellRingsFromTheNextToneOn) {
  beeps.works = false;
  tone.StartTone(440);
  ASSERT_TRUE(beeps.AwaitFrequency(440));
  // Leaves time for the failed result to be noticed; a tone started sooner might not ring the bell
  // yet.
  std::this_thread::sleep_for(WindowsTone::kSlice);
  tone.StartTone(660);  // a pitch change of the same tone: the bell rings once
  tone.StartTone(880);
  tone.StopTone();
  // After StopTone this counts as a new tone and rings again: one bell for 660 and 880 together,
  // one for this, so two in all.
  tone.StartTone(440);
  tone.StopTone();
  EXPECT_EQ(bells, "\a\a");
  EXPECT_EQ(beeps.Taken().size(), 1u);  // Beep is not tried again
}

}  // namespace
}  // namespace tavix
