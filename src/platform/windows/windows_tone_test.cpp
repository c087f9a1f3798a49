#include "platform/windows/windows_tone.h"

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

// A Beep that records each call and either returns at once, as it does where it only rings a
// bell, or blocks for the time it was asked to sound, as it does where it sounds.
struct RecordedBeeps {
  struct Call {
    std::uint32_t frequency;
    std::uint32_t milliseconds;
    Clock::time_point at;
  };

  std::mutex mutex;
  std::vector<Call> calls;
  bool works = true;
  bool takesItsTime = false;

  WindowsTone::BeepFunction Function() {
    return [this](std::uint32_t frequency, std::uint32_t milliseconds) {
      {
        const std::lock_guard lock(mutex);
        calls.push_back({frequency, milliseconds, Clock::now()});
      }
      if (takesItsTime) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      }
      return works;
    };
  }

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
  RecordedBeeps beeps;
  std::string bells;
  WindowsTone tone{[this](std::string_view bytes) { bells += bytes; }, beeps.Function()};
};

struct TimedBeepTone : BeepTone {
  TimedBeepTone() { beeps.takesItsTime = true; }
};

TEST_F(TimedBeepTone, ATonePlaysInSlicesUntilItStops) {
  tone.StartTone(440);
  std::this_thread::sleep_for(WindowsTone::kSlice * 5);
  tone.StopTone();
  std::this_thread::sleep_for(WindowsTone::kSlice * 2);
  const auto played = beeps.Taken();
  // Slice after slice: about five, never one for the whole tone.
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

TEST_F(TimedBeepTone, ANewPitchTakesOverFromTheNextSlice) {
  tone.StartTone(440);
  ASSERT_TRUE(beeps.AwaitFrequency(440));
  tone.StartTone(880);
  ASSERT_TRUE(beeps.AwaitFrequency(880));
  std::this_thread::sleep_for(WindowsTone::kSlice * 3);
  tone.StopTone();
  const auto played = beeps.Taken();
  const auto first880 = std::find_if(played.begin(), played.end(),
                                     [](const auto& call) { return call.frequency == 880; });
  EXPECT_GE(played.end() - first880, 2) << "the new pitch sounded for one slice only";
  EXPECT_TRUE(
      std::all_of(first880, played.end(), [](const auto& call) { return call.frequency == 880; }));
}

TEST_F(TimedBeepTone, FrequenciesOutsideBeepsRangeAreBroughtIntoIt) {
  tone.StartTone(Tone::kLowestFrequency);
  ASSERT_TRUE(beeps.AwaitFrequency(WindowsTone::kLowestBeep));
  tone.StartTone(65535);
  ASSERT_TRUE(beeps.AwaitFrequency(WindowsTone::kHighestBeep));
  tone.StopTone();
}

TEST_F(BeepTone, WhereBeepReturnsAtOnceEachToneBeepsOnce) {
  // The alarm's shape: one pitch for three pauses, another for one, then silence; twice.
  for (int alarm = 0; alarm < 2; ++alarm) {
    for (const int pitch : {1200, 1200, 1200, 600}) {
      tone.StartTone(static_cast<std::uint16_t>(pitch));
      std::this_thread::sleep_for(WindowsTone::kSlice * 2);
    }
    tone.StopTone();
    std::this_thread::sleep_for(WindowsTone::kSlice);
  }
  const auto played = beeps.Taken();
  ASSERT_EQ(played.size(), 2u) << "one Beep, that is one bell, per tone";
  EXPECT_EQ(played[0].frequency, 1200u);
  EXPECT_EQ(played[1].frequency, 1200u);
}

TEST_F(BeepTone, StartAndStopReturnAtOnceWhileBeepBlocks) {
  WindowsTone blocking({}, [](std::uint32_t, std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return true;
  });
  const auto start = Clock::now();
  blocking.StartTone(1000);
  blocking.StopTone();
  EXPECT_LT(Clock::now() - start, WindowsTone::kSlice / 2);
}

TEST_F(BeepTone, WhenBeepFailsTheBellRingsFromTheNextToneOn) {
  beeps.works = false;
  tone.StartTone(440);
  ASSERT_TRUE(beeps.AwaitFrequency(440));
  std::this_thread::sleep_for(WindowsTone::kSlice);
  tone.StartTone(660);  // a pitch change of the same tone: the bell rings once
  tone.StartTone(880);
  tone.StopTone();
  tone.StartTone(440);
  tone.StopTone();
  EXPECT_EQ(bells, "\a\a");
  EXPECT_EQ(beeps.Taken().size(), 1u);  // Beep is not tried again
}

}  // namespace
}  // namespace tavix
