#include "platform/posix/system_tone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __linux__
#include "platform/posix/speaker_tone.h"
#endif
#include "platform/testing/captured_output.h"

namespace tavix {
namespace {

using Log = std::vector<std::string>;

// A backend that logs what it is asked to do, under its name.
class LoggingTone : public Tone {
 public:
  LoggingTone(char name, Log& log) : name_(1, name), log_(log) {}
  ~LoggingTone() override { log_.push_back(name_ + " closed"); }

 protected:
  void Sound(std::uint16_t frequency) override {
    log_.push_back(name_ + " " + std::to_string(frequency));
  }
  void Silence() override { log_.push_back(name_ + " stop"); }

 private:
  std::string name_;
  Log& log_;
};

// One letter a backend, named by its place: 'P' present, 'M' missing, 'T' throws when tried.
std::vector<SystemTone::Backend> Backends(std::string_view kinds, Log& log) {
  std::vector<SystemTone::Backend> backends;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const char name = static_cast<char>('a' + i);
    const char kind = kinds[i];
    backends.emplace_back([name, kind, &log]() -> std::unique_ptr<Tone> {
      log.push_back(std::string("try ") + name);
      if (kind == 'T') {
        throw std::runtime_error("cannot open");
      }
      return kind == 'P' ? std::make_unique<LoggingTone>(name, log) : nullptr;
    });
  }
  return backends;
}

TEST(SystemToneTest, TriesNothingBeforeTheFirstTone) {
  Log log;
  {
    SystemTone tone = SystemTone::WithBackends(Backends("P", log));
    tone.StopTone();
    tone.StartTone(18);
    tone.StopTone();
  }
  EXPECT_EQ(log, Log{});
}

TEST(SystemToneTest, KeepsTheFirstBackendThatWorksForTheRun) {
  const struct {
    const char* kinds;
    Log log;
  } kCases[] = {
      {"PP", {"try a", "a 1200", "a 600", "a stop", "a 440", "a stop", "a stop", "a closed"}},
      {"MMP",
       {"try a", "try b", "try c", "c 1200", "c 600", "c stop", "c 440", "c stop", "c stop",
        "c closed"}},
      {"TP",
       {"try a", "try b", "b 1200", "b 600", "b stop", "b 440", "b stop", "b stop", "b closed"}},
      // Tried once for the run: later tones do not pay for the failed opens again.
      {"MT", {"try a", "try b"}},
  };
  for (const auto& testCase : kCases) {
    Log log;
    {
      SystemTone tone = SystemTone::WithBackends(Backends(testCase.kinds, log));
      tone.StartTone(1200);
      tone.StartTone(600);
      tone.StopTone();
      tone.StartTone(440);
      tone.StopTone();
    }
    EXPECT_EQ(log, testCase.log) << testCase.kinds;
  }
}

TEST(SystemToneTest, SilencesTheSpeakerLeftSoundingWhenItGoes) {
  Log log;
  {
    SystemTone tone = SystemTone::WithBackends(Backends("P", log));
    tone.StartTone(1200);
  }
  EXPECT_EQ(log, (Log{"try a", "a 1200", "a stop", "a closed"}));
}

bool MachineHasSoundHardware() {
#ifdef __linux__
  std::ifstream devices("/proc/bus/input/devices");
  if (!FindToneEventNode(std::string(std::istreambuf_iterator<char>(devices), {})).empty()) {
    return true;
  }
#endif
  return std::filesystem::exists("/dev/snd");
}

// Where there is neither a PC speaker nor a sound card (CI, a server), every way is tried and
// fails at the first tone; that must be quick and quiet, and the bell rings.
TEST(SystemToneTest, WithoutSoundHardwareTheBellRingsAtOnceAndNothingIsPrinted) {
  if (MachineHasSoundHardware()) {
    GTEST_SKIP() << "this machine would really sound";
  }
  std::string terminal;
  SystemTone tone([&terminal](std::string_view bytes) { terminal += bytes; });
  CapturedOutput output;
  const auto start = std::chrono::steady_clock::now();
  tone.StartTone(1200);
  const auto detection = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  tone.StartTone(600);
  tone.StopTone();
  EXPECT_EQ(output.Finish(), "");
  EXPECT_EQ(terminal, "\a");
  RecordProperty("detection_microseconds", static_cast<int>(detection.count()));
  EXPECT_LT(detection, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace tavix
