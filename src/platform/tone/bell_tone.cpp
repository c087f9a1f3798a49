/*
 * Remembers whether a tone is sounding, so that a BEL is written on the change from silent to
 * sounding and on no other start.
 */
#include "platform/tone/bell_tone.h"

#include <utility>

namespace tavix {

namespace {
constexpr std::string_view kBel = "\a";
}  // namespace

BellTone::BellTone(std::function<void(std::string_view)> writeToTerminal)
    : writeToTerminal_(std::move(writeToTerminal)) {}

void BellTone::Sound(std::uint16_t /*frequency*/) {
  if (sounding_) {
    return;
  }
  sounding_ = true;
  if (writeToTerminal_) {
    writeToTerminal_(kBel);
  }
}

void BellTone::Silence() {
  sounding_ = false;
}

}  // namespace tavix
