#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key_sequences.h"
#include "platform/keys/keyboard.h"
#include "platform/keys/terminal_key_strings.h"
#include "platform/text/typed_charset.h"

namespace tavix {

// What keyboard bytes mean: a key, or Ctrl-Break (typed as Ctrl-C), which is not a key.
struct KeyEvent {
  Key key{};
  bool isBreak = false;

  static constexpr KeyEvent Pressed(Key pressed) { return {pressed, false}; }
  static constexpr KeyEvent Break() { return {{}, true}; }

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Turns the bytes a terminal sends into PC keys: typed text into code page 437, the escape
// sequences of the key table (and the terminal's own key strings, which come first) into
// extended keys with PC scan codes, ESC at once followed by a key into that Alt key. A sequence
// nothing names is still one key, of no PC meaning. Bytes that could still grow into a longer
// sequence (a lone ESC above all) are held until more bytes or a quiet moment of kQuietTime
// decide. Whatever comes in, the state stays a few bytes and every byte string decodes to
// something.
class KeyDecoder {
 public:
  // Long enough for a sequence split by a slow link (100 ms), short enough for Esc to act at
  // once to a typist (150 ms).
  static constexpr std::chrono::milliseconds kQuietTime{125};

  explicit KeyDecoder(TypedCharset charset = TypedCharset::Utf8(),
                      std::vector<TerminalKeyString> terminalKeys = {});

  // Appends to `events` what these bytes complete.
  void Feed(std::string_view bytes, std::vector<KeyEvent>& events);
  // Whether bytes are held that more input or a quiet moment must decide.
  bool Pending() const { return !held_.empty() || !utf8_.empty(); }
  // The input has been quiet for kQuietTime, or has ended: held bytes mean what they mean alone.
  void Quiet(std::vector<KeyEvent>& events);

 private:
  // Longer sequences belong to no key; they are skipped up to their final byte.
  static constexpr std::size_t kMostHeldBytes = 32;

  void FeedByte(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedGround(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedHighByte(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedAfterEscape(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedSequence(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedUtf8(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FinishUtf8(std::vector<KeyEvent>& events);
  // The typed character `code`, or a key of no meaning when Alt was held with it.
  void Type(std::uint8_t code, std::vector<KeyEvent>& events);
  // The held bytes as a whole will not become a key: the longest start of them that is one, or
  // what they mean alone, then the rest (and `breaking`, the byte that ended them) fed again.
  void ResolveHeld(std::vector<KeyEvent>& events, std::optional<std::uint8_t> breaking = {});
  void ResolveUtf8(std::vector<KeyEvent>& events);
  // The key the held bytes make, if any, and whether more bytes could make a longer one.
  struct HeldMeaning {
    std::optional<Key> key;
    bool canGrow = false;
  };
  HeldMeaning MeaningOf(std::string_view held) const;
  // The longest start of the held bytes that is a key.
  struct HeldKey {
    Key key;
    std::size_t length;
  };
  std::optional<HeldKey> LongestKeyIn(std::string_view held) const;

  TypedCharset charset_;
  // Shared, so that copies of a decoder do not expand the table again.
  std::shared_ptr<const KeySequences> sequences_;
  std::string held_;  // an escape sequence so far, from its ESC
  bool heldOverflowed_ = false;
  std::string utf8_;           // the bytes of a UTF-8 character so far
  bool altCharacter_ = false;  // the character being typed was ESC-prefixed (Alt held)
};

}  // namespace tavix
