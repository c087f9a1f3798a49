/*
 * Plays scripted keys back from a queue, in the order they were added.
 */
#include "platform/fakes/fake_keyboard.h"

namespace tavix {

void FakeKeyboard::Type(std::string_view typed) {
  for (char c : typed) {
    keys_.push_back(Key{static_cast<std::uint8_t>(c), 0});
  }
}

std::optional<Key> FakeKeyboard::NextKey() {
  if (keys_.empty()) {
    return std::nullopt;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  if (key == kBreak) {
    // A caller handed no key must ask TakeBreak whether a break or the end of the keys caused it.
    breakPressed_ = true;
    return std::nullopt;
  }
  ++keysRead_;
  return key;
}

bool FakeKeyboard::TakeBreak() {
  const bool pressed = breakPressed_;
  breakPressed_ = false;
  return pressed;
}

}  // namespace tavix
