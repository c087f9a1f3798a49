#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "platform/tone/tone.h"

namespace tavix {

// The notes of the program's alarm, as the routines' Alarm plays them (its own test holds it to
// them): one pitch started three times over, then a lower one, then silence. The tone backends'
// tests play these to hear the alarm on their device without reaching up to the routines.
inline void PlayAlarmNotes(Tone& tone, Clock& clock) {
  constexpr std::uint16_t kNoteMilliseconds = 200;
  constexpr std::array<std::uint16_t, 4> kFrequencies = {1200, 1200, 1200, 600};
  for (const std::uint16_t frequency : kFrequencies) {
    tone.StartTone(frequency);
    clock.Pause(kNoteMilliseconds);
  }
  tone.StopTone();
}

}  // namespace tavix
