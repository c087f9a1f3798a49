/*
 * Plays tones through AlsaTone into a WAV file, reads the file back and judges the sound by its
 * samples. ReadWav turns the bytes into samples, SoundingStretches finds where they are not
 * silent, and HalfPeriods and PitchHz measure the wave inside such a stretch. Each recording is
 * read only after the block that holds the tone has ended, because the destructor joins the writer
 * thread and closes the device. One test swaps a call in the AlsaLibrary table to imitate a full
 * card, and the last one opens devices that do not exist.
 */
#include "platform/posix/alsa_tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fakes/scratch_directory.h"
#include "platform/fakes/temporary_folder.h"
#include "platform/posix/alsa_library.h"
#include "platform/posix/posix_clock.h"
#include "platform/testing/alarm_notes.h"
#include "platform/testing/captured_output.h"

namespace tavix {
namespace {

using std::chrono::milliseconds;

// Zeros and no samples are what a file that is not a WAV leaves behind, so the checks on the
// fields fail.
struct Wav {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::vector<std::int16_t> samples;
};

// Works from the last byte down: the bytes 80 BB with width 2 give 0xBB, then 0xBB80, which is
// 48000. The caller makes sure that `at + width` lies within `bytes`.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    // Without the cast, a byte above 0x7F would be sign-extended where char is signed and spoil
    // the higher bits.
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

Wav ReadWav(std::string_view bytes) {
  Wav wav;
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return wav;
  }
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = LittleEndian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // A chunk may claim more bytes than the file holds; only those present are read. The loop
    // condition keeps `body` within the file, so `end - body` cannot wrap.
    const std::size_t end = std::min(body + size, bytes.size());
    if (id == "fmt " && end - body >= 16) {
      wav.format = static_cast<std::uint16_t>(LittleEndian(bytes, body, 2));
      wav.channels = static_cast<std::uint16_t>(LittleEndian(bytes, body + 2, 2));
      wav.sampleRate = LittleEndian(bytes, body + 4, 4);
      wav.bitsPerSample = static_cast<std::uint16_t>(LittleEndian(bytes, body + 14, 2));
    } else if (id == "data") {
      for (std::size_t sample = body; sample + 2 <= end; sample += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(LittleEndian(bytes, sample, 2)));
      }
    }
    // Chunks start at even offsets, so one of 5 bytes is followed by a padding byte and takes up
    // 6.
    at = body + size + (size & 1);
  }
  return wav;
}

// Samples [first, end) of a recording.
struct Stretch {
  std::size_t first;
  std::size_t end;
};

// The stretches that sound: runs of samples that are not zero.
std::vector<Stretch> SoundingStretches(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> stretches;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) {
      continue;
    }
    // A new stretch starts empty and is extended below: 0 5 -5 0 7 gives [1, 3) and [4, 5).
    if (stretches.empty() || stretches.back().end != i) {
      stretches.push_back({i, i});
    }
    stretches.back().end = i + 1;
  }
  return stretches;
}

// Half periods of one sign, as stretches.
std::vector<Stretch> HalfPeriods(const std::vector<std::int16_t>& samples, Stretch within) {
  std::vector<Stretch> halves;
  for (std::size_t i = within.first; i < within.end; ++i) {
    // The test for empty comes first, so the sample before the stretch is never read, even when
    // the stretch begins at 0.
    if (halves.empty() || (samples[i] > 0) != (samples[i - 1] > 0)) {
      halves.push_back({i, i});
    }
    halves.back().end = i + 1;
  }
  return halves;
}

// From the zero crossings: the whole half periods between the first and the last crossing.
double PitchHz(const std::vector<std::int16_t>& samples, Stretch within, std::uint32_t rate) {
  const std::vector<Stretch> halves = HalfPeriods(samples, within);
  if (halves.size() < 3) {
    return 0;
  }
  // The first and last halves may be cut short by the edges of the stretch and are left out. Ten
  // whole halves over 200 samples at 48000 Hz are 5 periods in 1/240 s, so 1200 Hz.
  const std::size_t wholeHalves = halves.size() - 2;
  const std::size_t length = halves.back().first - halves[1].first;
  return static_cast<double>(wholeHalves) / 2.0 / (static_cast<double>(length) / rate);
}

double Milliseconds(std::size_t samples, std::uint32_t rate) {
  return static_cast<double>(samples) * 1000.0 / rate;
}

std::size_t Samples(milliseconds time, std::uint32_t rate) {
  return static_cast<std::size_t>(time.count()) * rate / 1000;
}

// The card is a WAV file, written by ALSA's file plugin with the null device behind it.
class AlsaToneTest : public ::testing::Test {
 protected:
  std::string Device() const { return "file:FILE=" + folder_.File("tone.wav") + ",FORMAT=wav"; }
  Wav Recording() const { return ReadWav(ScratchDirectory::ReadFile(folder_.File("tone.wav"))); }

  TemporaryFolder folder_;
};

TEST_F(AlsaToneTest, TheAlarmIsHighThenLowWithoutAGapAndEndsSilent) {
  milliseconds alarmTook{};
  {
    const auto tone = AlsaTone::Open(Device());
    ASSERT_NE(tone, nullptr);
    PosixClock clock;
    const auto start = std::chrono::steady_clock::now();
    PlayAlarmNotes(*tone, clock);
    // Taken before the tone is destroyed, so closing the device does not count.
    alarmTook = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  }
  // The file takes samples at once: nothing beyond the pauses is waited for.
  EXPECT_GE(alarmTook, milliseconds(800));
  EXPECT_LT(alarmTook, milliseconds(860));

  const Wav wav = Recording();
  EXPECT_EQ(wav.format, 1);  // PCM
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bitsPerSample, 16);
  // Stops the test here if the file was unreadable, since the rate is a divisor below.
  ASSERT_EQ(wav.sampleRate, AlsaTone::kSampleRate);
  const std::uint32_t rate = wav.sampleRate;

  const std::vector<Stretch> sounding = SoundingStretches(wav.samples);
  ASSERT_EQ(sounding.size(), 1U) << "silence inside the tone";
  const Stretch tone = sounding.front();
  EXPECT_NEAR(Milliseconds(tone.end - tone.first, rate), 800, 30);
  // ToneStream appends 10 ms of silence; half of that is enough to pass.
  EXPECT_GE(Milliseconds(wav.samples.size() - tone.end, rate), 5) << "no silence at the end";

  // The high tone's half periods are 20 samples, the low tone's 40.
  const std::vector<Stretch> halves = HalfPeriods(wav.samples, tone);
  // 30 lies midway between the two lengths. The half period in which the pitch changes may mix
  // both, which shifts the switch by less than one half period, far below the 15 ms allowed.
  const auto lowStart = std::find_if(halves.begin(), halves.end(),
                                     [](Stretch half) { return half.end - half.first > 30; });
  ASSERT_NE(lowStart, halves.end()) << "no low tone";
  const std::size_t switchAt = lowStart->first;
  EXPECT_NEAR(Milliseconds(switchAt - tone.first, rate), 600, 15);

  // 480 samples at 48 kHz, which keep the mixed half period at the switch out of both
  // measurements.
  const std::size_t margin = Samples(milliseconds(10), rate);
  EXPECT_NEAR(PitchHz(wav.samples, {tone.first + margin, switchAt - margin}, rate), 1200, 15);
  EXPECT_NEAR(PitchHz(wav.samples, {switchAt + margin, tone.end - margin}, rate), 600, 15);
}

// A tone after a stop starts the card again; one still sounding when the tone goes is played out.
TEST_F(AlsaToneTest, PlaysEachToneAndTheOneLeftSounding) {
  {
    const auto tone = AlsaTone::Open(Device());
    ASSERT_NE(tone, nullptr);
    PosixClock clock;
    tone->StartTone(1000);
    clock.Pause(100);
    tone->StopTone();
    clock.Pause(50);
    tone->StartTone(500);
    // No StopTone here: the destructor ends this tone, so its length is the pause.
    clock.Pause(150);
  }
  const Wav wav = Recording();
  const std::vector<Stretch> sounding = SoundingStretches(wav.samples);
  // Nothing is written during the 50 ms pause; the zeros of the first tone's tail and the second
  // one's lead part the two. The count must hold, as the loop indexes kExpected with it.
  ASSERT_EQ(sounding.size(), 2U);
  const struct {
    double milliseconds;
    double hz;
  } kExpected[] = {{100, 1000}, {150, 500}};
  for (std::size_t i = 0; i < sounding.size(); ++i) {
    const Stretch stretch = sounding[i];
    EXPECT_NEAR(Milliseconds(stretch.end - stretch.first, wav.sampleRate),
                kExpected[i].milliseconds, 15)
        << "tone " << i;
    EXPECT_NEAR(PitchHz(wav.samples, stretch, wav.sampleRate), kExpected[i].hz, 15) << "tone " << i;
  }
  EXPECT_LT(sounding.back().end, wav.samples.size()) << "no silence at the end";
}

// A card whose buffer is full every other time it is handed samples, as a real card's is while
// it plays: the samples wait for the next round and are all played.
decltype(&::snd_pcm_writei) realWritei = nullptr;
// Atomic because the writer thread counts here while the test has its own thread.
std::atomic<int> writes{0};
snd_pcm_sframes_t FullEveryOtherTime(snd_pcm_t* pcm, const void* samples,
                                     snd_pcm_uframes_t frames) {
  // Calls 0, 2, 4 and so on are refused, so even the lead has to wait for a later round.
  if (writes++ % 2 == 0) {
    return -EAGAIN;
  }
  return realWritei(pcm, samples, frames);
}

TEST_F(AlsaToneTest, ACardThatIsFullForNowGetsTheWholeToneLater) {
  std::optional<AlsaLibrary> alsa = AlsaLibrary::Load();
  ASSERT_TRUE(alsa);
  realWritei = alsa->writei;
  // Must come before Open, because the Writer keeps its own copy of the table, and after
  // realWritei is set, because the writer thread calls through it.
  alsa->writei = FullEveryOtherTime;
  {
    const auto tone = AlsaTone::Open(*alsa, Device());
    ASSERT_NE(tone, nullptr);
    PosixClock clock;
    tone->StartTone(1000);
    clock.Pause(200);
    tone->StopTone();
  }
  // A third call means that writing went on after one refusal and one success.
  EXPECT_GT(writes.load(), 2);
  const Wav wav = Recording();
  const std::vector<Stretch> sounding = SoundingStretches(wav.samples);
  ASSERT_EQ(sounding.size(), 1U);
  EXPECT_NEAR(Milliseconds(sounding[0].end - sounding[0].first, wav.sampleRate), 200, 15);
}

TEST_F(AlsaToneTest, ADeviceThatCannotBeOpenedIsRefusedWithoutAWord) {
  // Captures from before the first Open, as ALSA by default prints its errors to stderr. The first
  // name is no defined device; the second asks the hw plugin for a missing card.
  CapturedOutput output;
  EXPECT_EQ(AlsaTone::Open("tavix_no_such_device"), nullptr);
  EXPECT_EQ(AlsaTone::Open("hw:CARD=tavix_no_such_card"), nullptr);
  EXPECT_EQ(output.Finish(), "");
}

}  // namespace
}  // namespace tavix
