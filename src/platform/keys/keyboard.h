#pragma once

#include <cstdint>
#include <optional>

namespace tavix {

// One key as the PC keyboard gives it: a character code, or 0 for an extended key (function,
// cursor and editing keys, Alt combinations), whose scan code is then its second code.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Waits for the next key. Returns nothing when Ctrl-Break was pressed while waiting (which
  // TakeBreak then reports) or when the input has ended for good.
  virtual std::optional<Key> NextKey() = 0;
  // Looks at the input without waiting and tells whether Ctrl-Break has been pressed since the
  // last call; keys found meanwhile stay queued for NextKey.
  virtual bool TakeBreak() = 0;
  // Drops every key that is waiting.
  virtual void DiscardWaitingKeys() = 0;
};

}  // namespace tavix
