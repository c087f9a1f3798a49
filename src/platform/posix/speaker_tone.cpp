#include "platform/posix/speaker_tone.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/posix/uninterrupted.h"

namespace tavix {

namespace {

constexpr const char* kInputDeviceList = "/proc/bus/input/devices";
constexpr std::string_view kEventNodeFolder = "/dev/input/";
// The controlling terminal first: on a virtual console the user owns it, while the others
// usually need root.
constexpr const char* kConsoles[] = {"/dev/tty", "/dev/tty0", "/dev/vc/0", "/dev/console"};
// The PC's timer, whose divisor KIOCSOUND takes.
constexpr unsigned long kTimerClockHz = 1193182;

std::string ReadWholeFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string_view AfterPrefix(std::string_view line, std::string_view prefix) {
  return line.starts_with(prefix) ? line.substr(prefix.size()) : std::string_view{};
}

std::string_view TakeWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  const std::size_t end = std::min(text.find(' ', start), text.size());
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

std::string_view EventNodeOf(std::string_view handlers) {
  std::string_view node;
  for (std::string_view word = TakeWord(handlers); !word.empty(); word = TakeWord(handlers)) {
    if (word.starts_with("event")) {
      node = word;
    }
  }
  return node;
}

// The bitmap is hexadecimal words, the most significant first; SND_TONE lies in the last.
bool HasToneBit(std::string_view bitmap) {
  std::string_view last;
  for (std::string_view word = TakeWord(bitmap); !word.empty(); word = TakeWord(bitmap)) {
    last = word;
  }
  unsigned long bits = 0;
  const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), bits, 16);
  return error == std::errc{} && end == last.data() + last.size() &&
         ((bits >> SND_TONE) & 1UL) != 0;
}

// The open speaker for the signal handlers, which have no other way to reach it: its fd shifted
// left by one with the way in the low bit, or -1 for none. One value, so it is never seen half
// written.
std::atomic<int> openSpeaker{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in signal handlers");

// The signal handlers use these: only async-signal-safe calls.

void WriteToneEvent(int fd, std::uint16_t frequency) {
  input_event event{};
  event.type = EV_SND;
  event.code = SND_TONE;
  event.value = frequency;
  [[maybe_unused]] const ssize_t written =
      Uninterrupted([&] { return write(fd, &event, sizeof event); });
}

void SetConsoleSound(int fd, std::uint16_t frequency) {
  const unsigned long divisor = frequency == 0 ? 0 : kTimerClockHz / frequency;
  Uninterrupted([&] { return ioctl(fd, KIOCSOUND, divisor); });
}

void SetSpeaker(int fd, bool byIoctl, std::uint16_t frequency) {
  if (byIoctl) {
    SetConsoleSound(fd, frequency);
  } else {
    WriteToneEvent(fd, frequency);
  }
}

}  // namespace

std::string FindToneEventNode(std::string_view inputDevices) {
  std::string_view node;
  bool soundsTones = false;
  std::size_t start = 0;
  while (start <= inputDevices.size()) {
    const std::size_t end = std::min(inputDevices.find('\n', start), inputDevices.size());
    const std::string_view line = inputDevices.substr(start, end - start);
    start = end + 1;
    if (line.empty()) {  // each device's lines end with an empty one
      if (soundsTones && !node.empty()) {
        return std::string(node);
      }
      node = {};
      soundsTones = false;
    } else if (const std::string_view handlers = AfterPrefix(line, "H: Handlers=");
               !handlers.empty()) {
      node = EventNodeOf(handlers);
    } else if (const std::string_view bitmap = AfterPrefix(line, "B: SND="); !bitmap.empty()) {
      soundsTones = HasToneBit(bitmap);
    }
  }
  return soundsTones && !node.empty() ? std::string(node) : std::string();
}

std::unique_ptr<SpeakerTone> SpeakerTone::OpenMachineSpeaker() {
  const std::string node = FindToneEventNode(ReadWholeFile(kInputDeviceList));
  if (node.empty()) {
    return nullptr;
  }
  if (auto speaker = OpenInputDevice(std::string(kEventNodeFolder) + node)) {
    return speaker;
  }
  for (const char* console : kConsoles) {
    if (auto speaker = OpenConsole(console)) {
      return speaker;
    }
  }
  return nullptr;
}

std::unique_ptr<SpeakerTone> SpeakerTone::OpenInputDevice(const std::string& eventNodePath) {
  const int fd =
      Uninterrupted([&] { return open(eventNodePath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) {
    return nullptr;
  }
  return std::unique_ptr<SpeakerTone>(new SpeakerTone(fd, Way::kInputEvent));
}

std::unique_ptr<SpeakerTone> SpeakerTone::OpenConsole(const std::string& consolePath) {
  // Non-blocking, so a serial console waiting for its carrier cannot hold up the open.
  const int fd = Uninterrupted(
      [&] { return open(consolePath.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) {
    return nullptr;
  }
  if (Uninterrupted([fd] { return ioctl(fd, KIOCSOUND, 0UL); }) !=
      0) {  // a terminal that is no virtual console, or not ours
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<SpeakerTone>(new SpeakerTone(fd, Way::kConsoleIoctl));
}

SpeakerTone::SpeakerTone(int fd, Way way) : fd_(fd), way_(way) {
  openSpeaker.store(HandlerCode());
}

SpeakerTone::~SpeakerTone() {
  Silence();
  // Forgotten before it is closed, so a handler never writes to a reused fd.
  int mine = HandlerCode();
  openSpeaker.compare_exchange_strong(mine, -1);
  close(fd_);
}

void SpeakerTone::SilenceFromSignalHandler() {
  const int speaker = openSpeaker.load();
  if (speaker >= 0) {
    SetSpeaker(speaker >> 1, (speaker & 1) != 0, 0);
  }
}

int SpeakerTone::HandlerCode() const {
  return (fd_ << 1) | (way_ == Way::kConsoleIoctl ? 1 : 0);
}

void SpeakerTone::Sound(std::uint16_t frequency) {
  // Setting the same pitch again would restart the timer's period: a click.
  if (frequency == frequency_) {
    return;
  }
  frequency_ = frequency;
  SetSpeaker(fd_, way_ == Way::kConsoleIoctl, frequency);
}

void SpeakerTone::Silence() {
  if (frequency_ == 0) {
    return;
  }
  frequency_ = 0;
  SetSpeaker(fd_, way_ == Way::kConsoleIoctl, 0);
}

}  // namespace tavix
