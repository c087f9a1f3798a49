#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/tone/tone.h"

namespace tavix {

struct AlsaLibrary;

// The tone through a sound card, as a square wave. While a tone sounds, a thread of its own
// writes it a little ahead of the card, paced by the monotonic clock; each new pitch takes over
// at the sample of the moment it was asked for, continuing the wave without a gap.
class AlsaTone : public Tone {
 public:
  static constexpr std::string_view kDefaultDevice = "default";
  static constexpr std::uint32_t kSampleRate = 48000;

  // Opens the ALSA device for 16-bit mono at 48 kHz, without waiting for a busy one and without
  // a word from the library; nullptr when it cannot. A factory rather than a constructor, so a
  // device that cannot be opened leaves no tone that does nothing.
  static std::unique_ptr<AlsaTone> Open(std::string_view deviceName);
  // The same through calls already loaded, which a test may wrap.
  static std::unique_ptr<AlsaTone> Open(const AlsaLibrary& alsa, std::string_view deviceName);

  // Plays out a tone still sounding, then closes the device.
  ~AlsaTone() override;
  AlsaTone(const AlsaTone&) = delete;
  AlsaTone& operator=(const AlsaTone&) = delete;

 protected:
  void Sound(std::uint16_t frequency) override;
  // Returns once the card has played what was queued (tens of milliseconds) and the writer
  // thread has ended, so the speaker is silent when the caller goes on.
  void Silence() override;

 private:
  class Writer;

  explicit AlsaTone(std::unique_ptr<Writer> writer);

  std::unique_ptr<Writer> writer_;
};

}  // namespace tavix
