#pragma once

#include <cstdint>
#include <span>

namespace tavix {

// A square wave at a fixed sample rate. Its phase counts in 1/sampleRate of a period and each
// sample adds the frequency, so whole-number pitches never drift: at 48 kHz a 1200 Hz period is
// exactly 40 samples, now and an hour later.
struct SquareWave {
  std::uint32_t sampleRate = 48000;
  std::int16_t amplitude = 0;
};

// Fills `samples` with `frequency` starting at `phase` (0 <= phase < sampleRate; 0 is the start
// of the high half) and returns the phase after them. Handing that phase to the next call,
// whatever its frequency, continues the wave without a jump. A pitch the rate cannot carry (half
// the rate or above) is silence rather than a false lower pitch.
std::uint32_t RenderSquareWave(const SquareWave& wave, std::uint16_t frequency, std::uint32_t phase,
                               std::span<std::int16_t> samples);

}  // namespace tavix
