#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/control_codes.h"
#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace tavix {

namespace {

constexpr std::uint8_t kNul = 0;
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kDelete = 127;

constexpr std::uint8_t kAltO = 24;
// Alt plus a letter gives the letter key's scan code, in the order a..z.
constexpr std::array<std::uint8_t, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

// xterm sends 1 plus a bit mask (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); like the PC BIOS, Alt wins
// over Ctrl and Ctrl over Shift. 0 means no modifier parameter was sent.
std::optional<Modifier> ModifierFromParameter(int parameter) {
  constexpr int kShiftBit = 1;
  constexpr int kAltBits = 2 | 8;
  constexpr int kCtrlBit = 4;
  constexpr int kLargestParameter = 16;
  if (parameter <= 1) {
    return Modifier::kNone;
  }
  if (parameter > kLargestParameter) {
    return std::nullopt;
  }
  const int bits = parameter - 1;
  if ((bits & kAltBits) != 0) {
    return Modifier::kAlt;
  }
  if ((bits & kCtrlBit) != 0) {
    return Modifier::kCtrl;
  }
  return (bits & kShiftBit) != 0 ? Modifier::kShift : Modifier::kNone;
}

// The numbers of "CSI number ~": editing keys in VT220 and rxvt numbering, then F1-F12.
std::optional<std::uint8_t> TildeKey(int number, Modifier modifier) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(number - 10, modifier);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(number - 11, modifier);
    case 23:
    case 24:
      return FunctionKey(number - 12, modifier);
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> CursorKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    default:
      return std::nullopt;
  }
}

struct Parameters {
  int first = 0;  // 0 when absent
  int second = 0;
};

// Digits separated by at most one ';'; anything else (private markers, a third parameter)
// belongs to a sequence that is no key.
std::optional<Parameters> ParseParameters(std::string_view text) {
  constexpr int kLargestKept = 9999;  // bigger numbers name no key; stop them overflowing
  Parameters parameters;
  int* current = &parameters.first;
  for (const char c : text) {
    if (c == ';' && current == &parameters.first) {
      current = &parameters.second;
    } else if (c >= '0' && c <= '9') {
      *current = std::min(*current * 10 + (c - '0'), kLargestKept);
    } else {
      return std::nullopt;
    }
  }
  return parameters;
}

std::optional<std::uint8_t> AltKey(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') {
    return kAltLetters[static_cast<std::size_t>(byte - 'a')];
  }
  if (byte >= 'A' && byte <= 'Z') {
    return kAltLetters[static_cast<std::size_t>(byte - 'A')];
  }
  if (byte == '0') {
    return kAlt0;
  }
  if (byte >= '1' && byte <= '9') {
    return static_cast<std::uint8_t>(kAlt1 + (byte - '1'));
  }
  return std::nullopt;
}

bool IsParameterOrIntermediate(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
bool IsFinal(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool IsContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

bool IsValidCodePoint(char32_t codePoint, char32_t smallest) {
  constexpr char32_t kFirstSurrogate = 0xD800;
  constexpr char32_t kLastSurrogate = 0xDFFF;
  constexpr char32_t kLargest = 0x10FFFF;
  return codePoint >= smallest && codePoint <= kLargest &&
         (codePoint < kFirstSurrogate || codePoint > kLastSurrogate);
}

constexpr KeyEvent Character(std::uint8_t code) {
  return KeyEvent::Pressed(Key{code, 0});
}
constexpr KeyEvent Extended(std::uint8_t scanCode) {
  return KeyEvent::Pressed(Key{0, scanCode});
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyEvent>& events) {
  for (const char c : bytes) {
    FeedByte(static_cast<std::uint8_t>(c), events);
  }
}

void KeyDecoder::Quiet(std::vector<KeyEvent>& events) {
  ResolveHeldBytes(events);
}

void KeyDecoder::FeedByte(std::uint8_t byte, std::vector<KeyEvent>& events) {
  switch (state_) {
    case State::kGround:
      FeedGround(byte, events);
      return;
    case State::kEscape:
      FeedAfterEscape(byte, events);
      return;
    case State::kSequence:
      FeedSequence(byte, events);
      return;
    case State::kUtf8:
      FeedUtf8(byte, events);
      return;
  }
}

void KeyDecoder::FeedGround(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == kCtrlC) {
    events.push_back(KeyEvent::Break());
  } else if (byte == kEscape) {
    state_ = State::kEscape;
  } else if (byte == kNul) {
    events.push_back(Extended(kCtrl2));
  } else if (byte == kBackspace || byte == kDelete) {
    events.push_back(Character(kBackspace));
  } else if (byte < 0x80) {
    // Control bytes are the PC's control keys; printable ASCII is the same in code page 437.
    events.push_back(Character(byte));
  } else {
    StartUtf8(byte);
  }
}

void KeyDecoder::FeedAfterEscape(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == '[') {
    StartSequence(Introducer::kCsi);
  } else if (byte == 'O') {
    StartSequence(Introducer::kSs3);
  } else if (const auto altKey = AltKey(byte)) {
    events.push_back(Extended(*altKey));
    state_ = State::kGround;
  } else {
    // Esc typed just before another key: both count.
    ResolveHeldBytes(events);
    FeedGround(byte, events);
  }
}

void KeyDecoder::FeedSequence(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (IsParameterOrIntermediate(byte)) {
    if (parameterLength_ < parameters_.size()) {
      parameters_[parameterLength_++] = static_cast<char>(byte);
    } else {
      parametersOverflowed_ = true;
    }
  } else if (IsFinal(byte)) {
    FinishSequence(byte, events);
  } else {
    // A control or 8-bit byte cannot be part of a sequence: whatever came before was broken.
    ResolveHeldBytes(events);
    FeedGround(byte, events);
  }
}

void KeyDecoder::FinishSequence(std::uint8_t final, std::vector<KeyEvent>& events) {
  const bool bare = parameterLength_ == 0 && !parametersOverflowed_;
  if (introducer_ == Introducer::kCsi && bare && final == '[') {
    StartSequence(Introducer::kLinuxConsole);
    return;
  }
  // Sequences of no key (bracketed paste marks, focus reports, answers to queries) vanish whole.
  if (const auto key = parametersOverflowed_ ? std::nullopt : SequenceKey(final)) {
    events.push_back(KeyEvent::Pressed(*key));
  }
  state_ = State::kGround;
}

std::optional<Key> KeyDecoder::SequenceKey(std::uint8_t final) const {
  const std::string_view text(parameters_.data(), parameterLength_);
  if (introducer_ == Introducer::kLinuxConsole) {
    if (text.empty() && final >= 'A' && final <= 'E') {
      return Key{0, FunctionKey(final - 'A' + 1, Modifier::kNone)};
    }
    return std::nullopt;
  }
  const auto parameters = ParseParameters(text);
  const auto modifier = parameters ? ModifierFromParameter(parameters->second) : std::nullopt;
  if (!modifier) {
    return std::nullopt;
  }
  std::optional<std::uint8_t> scanCode;
  if (final == '~' && introducer_ == Introducer::kCsi) {
    scanCode = TildeKey(parameters->first, *modifier);
  } else if (final >= 'P' && final <= 'S') {
    scanCode = FunctionKey(final - 'P' + 1, *modifier);
  } else {
    // With a modifier a cursor key is still the plain cursor key, as the console knows no other.
    scanCode = CursorKey(final);
  }
  if (!scanCode) {
    return std::nullopt;
  }
  return Key{0, *scanCode};
}

void KeyDecoder::StartSequence(Introducer introducer) {
  state_ = State::kSequence;
  introducer_ = introducer;
  parameterLength_ = 0;
  parametersOverflowed_ = false;
}

void KeyDecoder::StartUtf8(std::uint8_t lead) {
  // C0, C1 and F5-FF never lead a valid character; neither does a stray continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    codePoint_ = lead & 0x1Fu;
    continuationBytesLeft_ = 1;
    smallestCodePoint_ = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    codePoint_ = lead & 0x0Fu;
    continuationBytesLeft_ = 2;
    smallestCodePoint_ = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    codePoint_ = lead & 0x07u;
    continuationBytesLeft_ = 3;
    smallestCodePoint_ = 0x10000;
  } else {
    return;
  }
  state_ = State::kUtf8;
}

void KeyDecoder::FeedUtf8(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (!IsContinuation(byte)) {
    // The character was cut short; the byte starts something new.
    state_ = State::kGround;
    FeedGround(byte, events);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
  if (--continuationBytesLeft_ == 0) {
    FinishUtf8(events);
  }
}

void KeyDecoder::FinishUtf8(std::vector<KeyEvent>& events) {
  state_ = State::kGround;
  if (!IsValidCodePoint(codePoint_, smallestCodePoint_)) {
    return;
  }
  // A character code page 437 lacks cannot be typed.
  if (const auto byte = Cp437FromUnicode(codePoint_)) {
    events.push_back(Character(*byte));
  }
}

void KeyDecoder::ResolveHeldBytes(std::vector<KeyEvent>& events) {
  if (state_ == State::kEscape) {
    events.push_back(Character(kEscape));
  } else if (state_ == State::kSequence && introducer_ == Introducer::kSs3 &&
             parameterLength_ == 0 && !parametersOverflowed_) {
    // ESC O with nothing after it was Alt-O.
    events.push_back(Extended(kAltO));
  }
  state_ = State::kGround;
}

}  // namespace tavix
