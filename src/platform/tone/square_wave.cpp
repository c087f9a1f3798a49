/*
 * Steps a phase through the samples, high in the first half of each period and low in the second.
 */
#include "platform/tone/square_wave.h"

#include <algorithm>

namespace tavix {

std::uint32_t RenderSquareWave(const SquareWave& wave, std::uint16_t frequency, std::uint32_t phase,
                               std::span<std::int16_t> samples) {
  if (2U * frequency >= wave.sampleRate) {
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
    return phase;
  }
  const auto low = static_cast<std::int16_t>(-wave.amplitude);
  for (std::int16_t& sample : samples) {
    sample = 2U * phase < wave.sampleRate ? wave.amplitude : low;
    phase += frequency;
    // One subtraction is enough: frequency is below half the rate, so a phase under sampleRate
    // cannot pass two periods.
    if (phase >= wave.sampleRate) {
      phase -= wave.sampleRate;
    }
  }
  return phase;
}

}  // namespace tavix
