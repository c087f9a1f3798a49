#pragma once

#include <cstdint>
#include <vector>

#include "platform/fakes/fake_clock.h"
#include "platform/tone/tone.h"

namespace tavix {

// Records every change of the speaker with the fake clock's time; frequency 0 is a stop.
class RecordingTone : public Tone {
 public:
  struct Change {
    std::uint64_t atMilliseconds;
    std::uint16_t frequency;
    friend bool operator==(const Change&, const Change&) = default;
  };

  explicit RecordingTone(const FakeClock& clock) : clock_(clock) {}

  bool Sounding() const { return !changes.empty() && changes.back().frequency != 0; }

  std::vector<Change> changes;

 protected:
  void Sound(std::uint16_t frequency) override {
    changes.push_back({clock_.nowMilliseconds, frequency});
  }
  void Silence() override { changes.push_back({clock_.nowMilliseconds, 0}); }

 private:
  const FakeClock& clock_;
};

}  // namespace tavix
