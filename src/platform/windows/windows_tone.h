#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/tone/bell_tone.h"
#include "platform/tone/tone.h"

namespace tavix {

// The speaker through Beep, which sounds for a given time and blocks meanwhile. A tone thread
// beeps in short slices while a tone sounds, so StartTone and StopTone return at once, a Pause
// runs while the tone sounds, and a new pitch starts with the next slice. Where Beep returns at
// once (it does where it only rings the console's bell, as under Wine), slices would ring a bell
// each: the first slice tells, and from then on each tone beeps once. Where Beep fails (no sound
// device) the terminal bell takes over from the next tone on.
class WindowsTone : public Tone {
 public:
  // Sounds `frequency` Hz for `milliseconds`; false when it could not.
  using BeepFunction = std::function<bool(std::uint32_t frequency, std::uint32_t milliseconds)>;

  static constexpr std::chrono::milliseconds kSlice{40};
  // The range Beep accepts.
  static constexpr std::uint32_t kLowestBeep = 37;
  static constexpr std::uint32_t kHighestBeep = 32767;

  // `writeToTerminal` is for the bell; empty when the output is no console.
  explicit WindowsTone(std::function<void(std::string_view)> writeToTerminal);
  WindowsTone(std::function<void(std::string_view)> writeToTerminal, BeepFunction beep);
  ~WindowsTone() override;
  WindowsTone(const WindowsTone&) = delete;
  WindowsTone& operator=(const WindowsTone&) = delete;

 protected:
  void Sound(std::uint16_t frequency) override;
  void Silence() override;

 private:
  void RunToneThread();
  // Beeps one slice of `frequency`, the first one timed. False when Beep failed.
  bool BeepSlice(std::uint16_t frequency, std::unique_lock<std::mutex>& lock);
  // Where Beep returns at once: waits until this tone ends and another one starts.
  void AwaitNextTone(std::unique_lock<std::mutex>& lock);

  BeepFunction beep_;
  BellTone bell_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint16_t frequency_ = 0;  // 0 while silent
  std::uint64_t tonesStarted_ = 0;
  bool beepFailed_ = false;
  bool beepTimed_ = false;
  bool beepReturnsAtOnce_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started with the first tone
};

}  // namespace tavix
