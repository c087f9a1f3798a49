#include "platform/keys/pc_keys.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/text/control_codes.h"

namespace tavix {

namespace {

constexpr std::uint8_t kTabCharacter = 9;
constexpr std::uint8_t kDelete = 127;

// A key's codes without a modifier, with Shift, Ctrl and Alt, as the PC's enhanced keyboard
// BIOS gives them; 0 for a plain character key, whose character is then the code.
struct PcCodes {
  NamedKey key;
  std::array<std::uint8_t, 4> scanCodes;
};

// Shift with a cursor or editing key gives the plain key on the PC.
constexpr std::array<PcCodes, 12> kEditingKeyCodes = {{
    {NamedKey::kCursorUp, {kUp, kUp, 141, 152}},
    {NamedKey::kCursorDown, {kDown, kDown, 145, 160}},
    {NamedKey::kCursorRight, {kRight, kRight, 116, 157}},
    {NamedKey::kCursorLeft, {kLeft, kLeft, 115, 155}},
    {NamedKey::kHomeKey, {kHome, kHome, 119, 151}},
    {NamedKey::kEndKey, {kEnd, kEnd, 117, 159}},
    {NamedKey::kPageUpKey, {kPageUp, kPageUp, 132, 153}},
    {NamedKey::kPageDownKey, {kPageDown, kPageDown, 118, 161}},
    {NamedKey::kInsertKey, {kInsert, kInsert, 146, 162}},
    {NamedKey::kDeleteKey, {kDel, kDel, 147, 163}},
    {NamedKey::kKeypadCentre, {76, 76, 143, kNoPcKey}},
    {NamedKey::kTab, {0, 15, 148, 165}},
}};

// Alt with a punctuation key: the scan code of that key, found by either of its characters.
struct AltPunctuation {
  std::string_view characters;
  std::uint8_t scanCode;
};
constexpr std::array<AltPunctuation, 11> kAltPunctuation = {{
    {"`~", 41},
    {"-_", 130},
    {"=+", 131},
    {"[{", 26},
    {"]}", 27},
    {"\\|", 43},
    {";:", 39},
    {"'\"", 40},
    {",<", 51},
    {".>", 52},
    {"/?", 53},
}};
// The shifted digits in the order of the digit keys 1 to 9 and 0.
constexpr std::string_view kShiftedDigits = "!@#$%^&*()";
// Alt plus a letter gives the letter key's scan code, in the order a..z.
constexpr std::array<std::uint8_t, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

constexpr Key Extended(std::uint8_t scanCode) {
  return Key{0, scanCode};
}

// Alt-1 to Alt-9, then Alt-0, as the digit keys lie on the keyboard.
std::uint8_t AltDigit(int indexOnTheRow) {
  return static_cast<std::uint8_t>(kAlt1 + indexOnTheRow);
}

std::optional<Key> AltControlKey(std::uint8_t character) {
  switch (character) {
    case kEscape:
      return Extended(1);
    case kBackspace:
    case kDelete:
      return Extended(14);
    case kCarriageReturn:
      return Extended(28);
    case kTabCharacter:
      return Extended(165);
    default:
      return std::nullopt;
  }
}

}  // namespace

Key PcKey(NamedKey key, Modifier modifier) {
  const auto variant = static_cast<std::size_t>(modifier);
  if (key <= NamedKey::kF12) {
    return Extended(
        FunctionKey(static_cast<int>(key) - static_cast<int>(NamedKey::kF1) + 1, modifier));
  }
  for (const PcCodes& codes : kEditingKeyCodes) {
    if (codes.key == key) {
      const std::uint8_t scanCode = codes.scanCodes[variant];
      return scanCode == 0 ? Key{kTabCharacter, 0} : Extended(scanCode);
    }
  }
  return Extended(kNoPcKey);
}

std::optional<Key> AltKey(std::uint8_t character) {
  if (character >= 'a' && character <= 'z') {
    return Extended(kAltLetters[static_cast<std::size_t>(character - 'a')]);
  }
  if (character >= 'A' && character <= 'Z') {
    return Extended(kAltLetters[static_cast<std::size_t>(character - 'A')]);
  }
  if (character == '0') {
    return Extended(kAlt0);
  }
  if (character >= '1' && character <= '9') {
    return Extended(AltDigit(character - '1'));
  }
  if (character == ' ') {
    return Key{' ', 0};  // the PC's Alt-Space types a space
  }
  if (const auto shifted = kShiftedDigits.find(static_cast<char>(character));
      shifted != std::string_view::npos) {
    return Extended(AltDigit(static_cast<int>(shifted)));
  }
  for (const AltPunctuation& punctuation : kAltPunctuation) {
    if (punctuation.characters.find(static_cast<char>(character)) != std::string_view::npos) {
      return Extended(punctuation.scanCode);
    }
  }
  return AltControlKey(character);
}

}  // namespace tavix
