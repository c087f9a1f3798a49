#pragma once

#include <cstdint>

#include "platform/screen/display.h"
#include "platform/tone/tone.h"

namespace tavix {

// Sends what the console still has buffered before the speaker sounds, so the sysop reads the
// message an alarm is about while it sounds.
class FlushingTone : public Tone {
 public:
  FlushingTone(Tone& speaker, Display& display) : speaker_(speaker), display_(display) {}

 protected:
  void Sound(std::uint16_t frequency) override {
    display_.Flush();
    speaker_.StartTone(frequency);
  }
  void Silence() override { speaker_.StopTone(); }

 private:
  Tone& speaker_;
  Display& display_;
};

}  // namespace tavix
