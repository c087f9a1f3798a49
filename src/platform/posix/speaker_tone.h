#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tone/tone.h"

namespace tavix {

// The PC speaker under Linux. Its input device takes EV_SND/SND_TONE events carrying the pitch
// (as the `beep` utility sends them); the console's KIOCSOUND ioctl takes the timer divisor. The
// speaker sounds on after the process has gone, so the one that is open can be silenced from a
// signal handler.
class SpeakerTone : public Tone {
 public:
  // The machine's speaker: its input device if it can be written, else the console's ioctl;
  // nullptr when the machine has no input device that sounds tones (KIOCSOUND then "works"
  // without a sound) or neither way is open to this process.
  static std::unique_ptr<SpeakerTone> OpenMachineSpeaker();
  // Writes events to `eventNodePath`; nullptr when it cannot be opened for writing.
  static std::unique_ptr<SpeakerTone> OpenInputDevice(const std::string& eventNodePath);
  // nullptr when `consolePath` cannot be opened or refuses KIOCSOUND.
  static std::unique_ptr<SpeakerTone> OpenConsole(const std::string& consolePath);

  ~SpeakerTone() override;
  SpeakerTone(const SpeakerTone&) = delete;
  SpeakerTone& operator=(const SpeakerTone&) = delete;

  // Async-signal-safe: silences the speaker that is open, if any.
  static void SilenceFromSignalHandler();

 protected:
  void Sound(std::uint16_t frequency) override;
  void Silence() override;

 private:
  enum class Way { kInputEvent, kConsoleIoctl };

  SpeakerTone(int fd, Way way);
  // How the signal handlers find this speaker.
  int HandlerCode() const;

  int fd_;
  Way way_;
  std::uint16_t frequency_ = 0;  // 0 while silent
};

// The event node ("event4") of the first device in the text of /proc/bus/input/devices whose SND
// capability has SND_TONE, or "" when none has.
std::string FindToneEventNode(std::string_view inputDevices);

}  // namespace tavix
