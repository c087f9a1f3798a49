#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace tavix {

// What keyboard bytes mean: a key, or Ctrl-Break (typed as Ctrl-C), which is not a key.
struct KeyEvent {
  Key key{};
  bool isBreak = false;

  static constexpr KeyEvent Pressed(Key pressed) { return {pressed, false}; }
  static constexpr KeyEvent Break() { return {{}, true}; }

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Turns the bytes a terminal sends into PC keys: typed UTF-8 into code page 437, the escape
// sequences of function, cursor and editing keys into extended keys with PC scan codes, ESC plus
// a letter or digit into the Alt key. Bytes that could still grow into a longer sequence (a lone
// ESC above all) are held until more bytes or a quiet moment of kQuietTime decide. Whatever comes
// in, the state stays a handful of bytes and every byte string decodes to something.
class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{50};

  // Appends to `events` what these bytes complete.
  void Feed(std::string_view bytes, std::vector<KeyEvent>& events);
  // Whether bytes are held that more input or a quiet moment must decide.
  bool Pending() const { return state_ != State::kGround; }
  // The input has been quiet for kQuietTime, or has ended: held bytes mean what they mean alone.
  void Quiet(std::vector<KeyEvent>& events);

 private:
  enum class State : std::uint8_t { kGround, kEscape, kSequence, kUtf8 };
  // ESC [ (CSI), ESC O (SS3), or the Linux console's ESC [ [ for F1-F5.
  enum class Introducer : std::uint8_t { kCsi, kSs3, kLinuxConsole };
  // Longer parameter strings belong to no key; they are skipped up to their final byte.
  static constexpr std::size_t kMaxParameterBytes = 16;

  void FeedByte(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedGround(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedAfterEscape(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedSequence(std::uint8_t byte, std::vector<KeyEvent>& events);
  void FeedUtf8(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StartSequence(Introducer introducer);
  void StartUtf8(std::uint8_t lead);
  void FinishSequence(std::uint8_t final, std::vector<KeyEvent>& events);
  void FinishUtf8(std::vector<KeyEvent>& events);
  // Gives up on the held bytes: appends what they mean alone, if anything, and starts afresh.
  void ResolveHeldBytes(std::vector<KeyEvent>& events);
  std::optional<Key> SequenceKey(std::uint8_t final) const;

  State state_ = State::kGround;
  Introducer introducer_ = Introducer::kCsi;
  std::array<char, kMaxParameterBytes> parameters_{};
  std::size_t parameterLength_ = 0;
  bool parametersOverflowed_ = false;
  char32_t codePoint_ = 0;
  // A code point below this was encoded in too many bytes, which UTF-8 forbids.
  char32_t smallestCodePoint_ = 0;
  int continuationBytesLeft_ = 0;
};

}  // namespace tavix
