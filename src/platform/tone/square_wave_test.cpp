#include "platform/tone/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavix {
namespace {

constexpr std::int16_t kAmplitude = 1000;

std::vector<std::int16_t> Render(std::uint32_t sampleRate, std::uint16_t frequency,
                                 std::size_t count) {
  std::vector<std::int16_t> samples(count);
  RenderSquareWave({sampleRate, kAmplitude}, frequency, 0, samples);
  return samples;
}

// The lengths of the runs of samples of one sign, the last one cut off by the end of the buffer.
std::vector<std::size_t> RunLengths(const std::vector<std::int16_t>& samples) {
  std::vector<std::size_t> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i == 0 || (samples[i] > 0) != (samples[i - 1] > 0)) {
      runs.push_back(0);
    }
    ++runs.back();
  }
  return runs;
}

std::size_t SignChanges(const std::vector<std::int16_t>& samples) {
  return RunLengths(samples).size() - 1;
}

TEST(SquareWaveTest, HalfPeriodsHaveTheLengthOfThePitch) {
  const struct {
    std::uint32_t sampleRate;
    std::uint16_t frequency;
    std::size_t shortestRun;
    std::size_t longestRun;
    std::size_t signChangesInASecond;
  } kCases[] = {
      {48000, 1200, 20, 20, 2399},  // the alarm's high tone: exactly 40 samples a period
      {48000, 600, 40, 40, 1199},   // and its low one
      {48000, 440, 54, 55, 879},    // 54.5 samples a half period, without drift
      {48000, 19, 1263, 1264, 37},  // the lowest tone there is
      {44100, 2205, 10, 10, 4409},  // another rate
      {48000, 23999, 1, 2, 47997},  // the highest the rate carries
  };
  for (const auto& testCase : kCases) {
    const std::vector<std::int16_t> second =
        Render(testCase.sampleRate, testCase.frequency, testCase.sampleRate);
    std::vector<std::size_t> runs = RunLengths(second);
    runs.pop_back();  // cut off by the end of the second
    const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
    EXPECT_EQ(*shortest, testCase.shortestRun) << testCase.frequency << " Hz";
    EXPECT_EQ(*longest, testCase.longestRun) << testCase.frequency << " Hz";
    EXPECT_EQ(SignChanges(second), testCase.signChangesInASecond) << testCase.frequency << " Hz";
  }
}

TEST(SquareWaveTest, StartsHighAndOnlyTakesTheTwoLevels) {
  const std::vector<std::int16_t> samples = Render(48000, 440, 4800);
  EXPECT_EQ(samples.front(), kAmplitude);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t sample) {
    return sample == kAmplitude || sample == -kAmplitude;
  }));
}

TEST(SquareWaveTest, RenderingInPiecesContinuesTheWave) {
  const std::vector<std::int16_t> whole = Render(48000, 440, 1000);
  std::vector<std::int16_t> pieces(whole.size());
  std::uint32_t phase = 0;
  std::size_t start = 0;
  for (const std::size_t length : {1UL, 7UL, 54UL, 55UL, 109UL, 300UL, 474UL}) {
    phase =
        RenderSquareWave({48000, kAmplitude}, 440, phase, std::span(pieces).subspan(start, length));
    start += length;
  }
  ASSERT_EQ(start, whole.size());
  EXPECT_EQ(pieces, whole);
}

// 30 samples at 1200 Hz end ten samples into the low half; 600 Hz carries on from there, so that
// half lasts the rest of a 600 Hz half period instead of starting a new period.
TEST(SquareWaveTest, APitchChangeKeepsThePhase) {
  std::vector<std::int16_t> samples(150);
  const std::uint32_t phase =
      RenderSquareWave({48000, kAmplitude}, 1200, 0, std::span(samples).first(30));
  RenderSquareWave({48000, kAmplitude}, 600, phase, std::span(samples).subspan(30));
  EXPECT_EQ(RunLengths(samples), (std::vector<std::size_t>{20, 30, 40, 40, 20}));
}

TEST(SquareWaveTest, PitchesTheRateCannotCarryAreSilent) {
  for (const std::uint16_t frequency : std::vector<std::uint16_t>{24000, 30000, 65535}) {
    std::vector<std::int16_t> samples(480, 7);
    const std::uint32_t phase = RenderSquareWave({48000, kAmplitude}, frequency, 123, samples);
    EXPECT_EQ(phase, 123U) << frequency;
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(),
                            [](std::int16_t sample) { return sample == 0; }))
        << frequency << " Hz";
  }
}

}  // namespace
}  // namespace tavix
