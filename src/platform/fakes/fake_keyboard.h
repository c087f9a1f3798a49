#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "platform/keys/keyboard.h"

namespace tavix {

// Keys scripted by a test. Ctrl-Break is scripted as a key of its own (kBreak): it raises the
// break flag when the console waits for it, as if pressed at that prompt. Running out of keys
// ends the input.
class FakeKeyboard : public Keyboard {
 public:
  static constexpr Key kBreak{0xFF, 0xFF};

  FakeKeyboard() = default;
  explicit FakeKeyboard(std::string_view typed) { Type(typed); }

  // Each byte becomes one key with that character code.
  void Type(std::string_view typed);
  void Press(Key key) { keys_.push_back(key); }
  void PressBreak() { keys_.push_back(kBreak); }

  std::optional<Key> NextKey() override;
  bool TakeBreak() override;
  void DiscardWaitingKeys() override { keys_.clear(); }

  std::size_t KeysLeft() const { return keys_.size(); }
  std::size_t KeysRead() const { return keysRead_; }

 private:
  std::deque<Key> keys_;
  std::size_t keysRead_ = 0;
  bool breakPressed_ = false;
};

}  // namespace tavix
