#include "platform/keys/key_decoder.h"

#include <utility>

#include "platform/keys/key_table.h"
#include "platform/keys/pc_keys.h"
#include "platform/keys/scan_codes.h"
#include "platform/text/control_codes.h"
#include "platform/text/cp437.h"

namespace tavix {

namespace {

constexpr std::uint8_t kNul = 0;
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kCsiIntroducer = '[';

constexpr KeyEvent Character(std::uint8_t code) {
  return KeyEvent::Pressed(Key{code, 0});
}
constexpr KeyEvent Extended(std::uint8_t scanCode) {
  return KeyEvent::Pressed(Key{0, scanCode});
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

// The length a UTF-8 lead byte announces and the smallest code point that needs it; 0 for a
// byte that leads nothing (C0, C1, F5-FF, a continuation byte).
struct Utf8Lead {
  std::size_t length;
  char32_t smallest;
};
Utf8Lead Utf8LeadOf(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80};
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return {3, 0x800};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return {4, 0x10000};
  }
  return {0, 0};
}

std::optional<char32_t> DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const Utf8Lead announced = Utf8LeadOf(lead);
  char32_t codePoint = lead & (0x7Fu >> announced.length);
  for (const char c : bytes.substr(1)) {
    codePoint = (codePoint << 6) | (static_cast<std::uint8_t>(c) & 0x3Fu);
  }
  if (!IsValidCodePoint(codePoint, announced.smallest)) {
    return std::nullopt;
  }
  return codePoint;
}

// ESC with a byte is Alt with the key that types it; with a control byte, Alt wins over Ctrl as
// on the PC (Ctrl-Alt-A is Alt-A).
Key AltWithByte(std::uint8_t byte) {
  constexpr std::uint8_t kCtrlZ = 26;
  if (const auto key = AltKey(byte)) {
    return *key;
  }
  if (byte >= 1 && byte <= kCtrlZ) {
    return *AltKey(static_cast<std::uint8_t>('a' + byte - 1));
  }
  return Key{0, kNoPcKey};
}

// The bytes an ESC at the start of the held ones gives Alt to.
struct HeldParts {
  bool alt;
  std::string_view sequence;
};
HeldParts Split(std::string_view held) {
  const bool alt = held.size() >= 2 && held[1] == static_cast<char>(kEscape);
  return {alt, alt ? held.substr(1) : held};
}

Key KeyMeant(const SequenceMeaning& meaning, bool alt) {
  if (meaning.character != 0) {
    return alt ? AltKey(meaning.character).value_or(Key{0, kNoPcKey}) : Key{meaning.character, 0};
  }
  const unsigned bits = meaning.modifierBits | (alt ? kAltBit : 0);
  return PcKey(meaning.key, ModifierFromBits(bits));
}

// Bytes that are no key, not even its start: the escape sequence ends without meaning.
bool EndsTheSyntax(std::uint8_t introducer, std::uint8_t byte) {
  if (introducer == kCsiIntroducer) {
    return IsFinal(byte);
  }
  return IsFinal(byte) || (byte >= 0x20 && byte < 0x30);
}

// The key table's own sequences, expanded at the first decoder and shared by all.
std::shared_ptr<const KeySequences> TableSequences() {
  static const auto kSequences = std::make_shared<const KeySequences>();
  return kSequences;
}

std::shared_ptr<const KeySequences> SequencesWith(
    const std::vector<TerminalKeyString>& terminalKeys) {
  if (terminalKeys.empty()) {
    return TableSequences();
  }
  return std::make_shared<const KeySequences>(terminalKeys);
}

}  // namespace

KeyDecoder::KeyDecoder(TypedCharset charset, std::vector<TerminalKeyString> terminalKeys)
    : charset_(std::move(charset)), sequences_(SequencesWith(terminalKeys)) {}

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyEvent>& events) {
  for (const char c : bytes) {
    FeedByte(static_cast<std::uint8_t>(c), events);
  }
}

void KeyDecoder::Quiet(std::vector<KeyEvent>& events) {
  ResolveUtf8(events);
  while (!held_.empty()) {
    ResolveHeld(events);
  }
  ResolveUtf8(events);
}

void KeyDecoder::FeedByte(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (!utf8_.empty()) {
    FeedUtf8(byte, events);
  } else if (held_.size() == 1 || (held_.size() == 2 && Split(held_).alt)) {
    FeedAfterEscape(byte, events);
  } else if (!held_.empty()) {
    FeedSequence(byte, events);
  } else {
    FeedGround(byte, events);
  }
}

void KeyDecoder::FeedGround(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == kCtrlC) {
    events.push_back(KeyEvent::Break());
  } else if (byte == kEscape) {
    held_.push_back(static_cast<char>(byte));
  } else if (byte == kNul) {
    events.push_back(Extended(kCtrl2));
  } else if (byte == kBackspace || byte == kDelete) {
    events.push_back(Character(kBackspace));
  } else if (byte < 0x80) {
    // Control bytes are the PC's control keys; printable ASCII is the same in code page 437.
    events.push_back(Character(byte));
  } else {
    FeedHighByte(byte, events);
  }
}

void KeyDecoder::FeedHighByte(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (charset_.singleByte) {
    const std::uint16_t code = (*charset_.singleByte)[byte - 0x80u];
    if (code != TypedCharset::kUntypable) {
      Type(static_cast<std::uint8_t>(code), events);
    }
    altCharacter_ = false;
  } else if (Utf8LeadOf(byte).length != 0) {
    utf8_.push_back(static_cast<char>(byte));
  } else {
    Type(byte, events);
  }
}

void KeyDecoder::Type(std::uint8_t code, std::vector<KeyEvent>& events) {
  events.push_back(altCharacter_ ? Extended(kNoPcKey) : Character(code));
  altCharacter_ = false;
}

void KeyDecoder::FeedAfterEscape(std::uint8_t byte, std::vector<KeyEvent>& events) {
  // An introducer, a second ESC or a key string of the terminal's own: a sequence goes on.
  held_.push_back(static_cast<char>(byte));
  const HeldMeaning meaning = MeaningOf(held_);
  if (meaning.canGrow) {
    return;
  }
  held_.pop_back();
  if (meaning.key) {
    events.push_back(KeyEvent::Pressed(*meaning.key));
    held_.clear();
  } else if (byte == kCtrlC || byte == kEscape) {
    // Esc (or Alt-Esc) just before another key that is no Alt key: both count.
    ResolveHeld(events, byte);
  } else if (byte >= 0x80) {
    // Alt with a character beyond ASCII: the PC has no code for it.
    held_.clear();
    altCharacter_ = true;
    FeedHighByte(byte, events);
  } else {
    held_.clear();
    events.push_back(KeyEvent::Pressed(AltWithByte(byte)));
  }
}

void KeyDecoder::FeedSequence(std::uint8_t byte, std::vector<KeyEvent>& events) {
  const auto introducer = static_cast<std::uint8_t>(Split(held_).sequence[1]);
  const bool continues = IsParameterOrIntermediate(byte) || IsFinal(byte);
  if (!continues) {
    // A control or 8-bit byte cannot be part of a sequence: whatever came before was broken.
    ResolveHeld(events, byte);
    return;
  }
  if (held_.size() >= kMostHeldBytes) {
    heldOverflowed_ = true;
    if (EndsTheSyntax(introducer, byte)) {
      ResolveHeld(events);
    }
    return;
  }
  held_.push_back(static_cast<char>(byte));
  const HeldMeaning meaning = MeaningOf(held_);
  if (meaning.canGrow) {
    return;
  }
  if (meaning.key) {
    events.push_back(KeyEvent::Pressed(*meaning.key));
    held_.clear();
    return;
  }
  // Past an introducer's parameters nothing can make a named key any more. The sequence holds
  // ESC, its introducer and at least this byte.
  const bool pastTheSyntax =
      EndsTheSyntax(introducer, static_cast<std::uint8_t>(Split(held_).sequence[2]));
  if (EndsTheSyntax(introducer, byte) || pastTheSyntax) {
    ResolveHeld(events);
  }
}

KeyDecoder::HeldMeaning KeyDecoder::MeaningOf(std::string_view held) const {
  const auto [alt, sequence] = Split(held);
  const KeySequences::Found found = sequences_->Find(sequence);
  HeldMeaning meaning{.key = std::nullopt, .canGrow = found.canGrow};
  if (found.meaning) {
    meaning.key = KeyMeant(*found.meaning, alt);
  }
  return meaning;
}

std::optional<KeyDecoder::HeldKey> KeyDecoder::LongestKeyIn(std::string_view held) const {
  for (std::size_t length = held.size(); length >= 2; --length) {
    if (const auto key = MeaningOf(held.substr(0, length)).key) {
      return HeldKey{*key, length};
    }
  }
  return std::nullopt;
}

void KeyDecoder::ResolveHeld(std::vector<KeyEvent>& events, std::optional<std::uint8_t> breaking) {
  std::string held = std::exchange(held_, {});
  const bool overflowed = std::exchange(heldOverflowed_, false);
  std::string rest;
  if (const std::optional<HeldKey> found = overflowed ? std::nullopt : LongestKeyIn(held)) {
    events.push_back(KeyEvent::Pressed(found->key));
    rest = held.substr(found->length);
    held.clear();
  }
  const auto [alt, sequence] = Split(held);
  if (overflowed || sequence.size() > 2) {
    events.push_back(Extended(kNoPcKey));
  } else if (sequence.size() == 2) {
    // ESC [ or ESC O with nothing after it was Alt with that key.
    events.push_back(KeyEvent::Pressed(*AltKey(static_cast<std::uint8_t>(sequence[1]))));
  } else if (sequence.size() == 1) {
    events.push_back(alt ? KeyEvent::Pressed(*AltKey(kEscape)) : Character(kEscape));
  }
  if (breaking) {
    rest.push_back(static_cast<char>(*breaking));
  }
  Feed(rest, events);
}

void KeyDecoder::FeedUtf8(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (!IsContinuation(byte)) {
    // The character was cut short; the byte starts something new.
    ResolveUtf8(events);
    FeedByte(byte, events);
    return;
  }
  utf8_.push_back(static_cast<char>(byte));
  if (utf8_.size() == Utf8LeadOf(static_cast<std::uint8_t>(utf8_[0])).length) {
    FinishUtf8(events);
  }
}

void KeyDecoder::FinishUtf8(std::vector<KeyEvent>& events) {
  const auto codePoint = DecodeUtf8(utf8_);
  if (!codePoint) {
    ResolveUtf8(events);
    return;
  }
  utf8_.clear();
  // A character code page 437 lacks cannot be typed.
  if (const auto byte = Cp437FromUnicode(*codePoint)) {
    Type(*byte, events);
  }
  altCharacter_ = false;
}

void KeyDecoder::ResolveUtf8(std::vector<KeyEvent>& events) {
  // Bytes that are no UTF-8 character are each taken as their code page 437 character.
  const std::string bytes = std::exchange(utf8_, {});
  for (const char c : bytes) {
    Type(static_cast<std::uint8_t>(c), events);
  }
}

}  // namespace tavix
