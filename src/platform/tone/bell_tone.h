#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/tone/tone.h"

namespace tavix {

// The speaker where there is none: the terminal's bell rings once when a tone starts. It has
// no pitch, so changing the pitch of a sounding tone rings nothing.
class BellTone : public Tone {
 public:
  // `writeToTerminal` is empty when the output is no terminal: nothing rings then.
  explicit BellTone(std::function<void(std::string_view)> writeToTerminal);

 protected:
  void Sound(std::uint16_t frequency) override;
  void Silence() override;

 private:
  std::function<void(std::string_view)> writeToTerminal_;
  bool sounding_ = false;
};

}  // namespace tavix
