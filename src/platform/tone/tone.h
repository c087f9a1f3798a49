#pragma once

#include <cstdint>

namespace tavix {

// The speaker. While a tone sounds, a new StartTone only changes the pitch, with no gap.
class Tone {
 public:
  static constexpr std::uint16_t kLowestFrequency = 19;

  virtual ~Tone() = default;

  // Below 19 Hz nothing happens: no tone, and the speaker keeps its state.
  void StartTone(std::uint16_t frequency) {
    if (frequency >= kLowestFrequency) {
      Sound(frequency);
    }
  }
  void StopTone() { Silence(); }

 protected:
  virtual void Sound(std::uint16_t frequency) = 0;
  virtual void Silence() = 0;
};

}  // namespace tavix
