#include "platform/windows/windows_key_events.h"

#include <array>
#include <optional>

#include "platform/keys/pc_keys.h"
#include "platform/text/cp437.h"

namespace tavix {

namespace {

constexpr std::uint8_t kCtrlC = 3;
constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kDelete = 127;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

constexpr DWORD kAltKeys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrlKeys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
// AltGr reaches programs as right Alt plus left Ctrl; what it types is a plain character.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// The console's key state as the modifier bits the terminal decoder reads, so both meet the
// PC's one rule of which modifier wins.
Modifier ModifierOf(DWORD state) {
  unsigned bits = 0;
  if ((state & kAltKeys) != 0) {
    bits |= kAltBit;
  }
  if ((state & kCtrlKeys) != 0) {
    bits |= kCtrlBit;
  }
  if ((state & SHIFT_PRESSED) != 0) {
    bits |= kShiftBit;
  }
  return ModifierFromBits(bits);
}

bool IsAltGr(DWORD state) {
  return (state & kAltGr) == kAltGr;
}

std::optional<NamedKey> EditingKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_HOME:
      return NamedKey::kHomeKey;
    case VK_UP:
      return NamedKey::kCursorUp;
    case VK_PRIOR:
      return NamedKey::kPageUpKey;
    case VK_LEFT:
      return NamedKey::kCursorLeft;
    case VK_RIGHT:
      return NamedKey::kCursorRight;
    case VK_END:
      return NamedKey::kEndKey;
    case VK_DOWN:
      return NamedKey::kCursorDown;
    case VK_NEXT:
      return NamedKey::kPageDownKey;
    case VK_INSERT:
      return NamedKey::kInsertKey;
    case VK_DELETE:
      return NamedKey::kDeleteKey;
    case VK_CLEAR:
      return NamedKey::kKeypadCentre;
    default:
      return std::nullopt;
  }
}

// Alt with a letter or digit key counts by the key, whatever it types; with another key by the
// ASCII character it types, as Alt rules go on the terminal.
std::optional<Key> AltKeyOf(const KEY_EVENT_RECORD& event) {
  const WORD virtualKey = event.wVirtualKeyCode;
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    return AltKey(static_cast<std::uint8_t>(virtualKey));
  }
  const char32_t character = event.uChar.UnicodeChar;
  if (character == 0 || character >= 0x80) {
    return std::nullopt;
  }
  return AltKey(static_cast<std::uint8_t>(character));
}

std::optional<Key> ExtendedKey(const KEY_EVENT_RECORD& event) {
  const WORD virtualKey = event.wVirtualKeyCode;
  const Modifier modifier = ModifierOf(event.dwControlKeyState);
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    return PcKey(FunctionKeyNamed(virtualKey - VK_F1 + 1), modifier);
  }
  if (const auto editing = EditingKey(virtualKey)) {
    return PcKey(*editing, modifier);
  }
  if (virtualKey == VK_TAB && modifier != Modifier::kNone) {
    return PcKey(NamedKey::kTab, modifier);
  }
  if (modifier != Modifier::kAlt || IsAltGr(event.dwControlKeyState)) {
    return std::nullopt;
  }
  return AltKeyOf(event);
}

std::optional<KeyEvent> CharacterKey(char32_t character) {
  if (character >= kFirstSurrogate && character <= kLastSurrogate) {
    return std::nullopt;  // half of a character beyond code page 437 anyway
  }
  if (character == kCtrlC) {
    return KeyEvent::Break();
  }
  if (character < kFirstPrintable || character == kDelete) {
    return KeyEvent::Pressed(Key{static_cast<std::uint8_t>(character), 0});
  }
  if (const auto byte = Cp437FromUnicode(character)) {
    return KeyEvent::Pressed(Key{*byte, 0});
  }
  return std::nullopt;
}

std::optional<KeyEvent> KeyOf(const KEY_EVENT_RECORD& event) {
  const char32_t character = event.uChar.UnicodeChar;
  if (!event.bKeyDown) {
    // A character typed as Alt plus keypad digits arrives when Alt is let go.
    if (event.wVirtualKeyCode == VK_MENU && character != 0) {
      return CharacterKey(character);
    }
    return std::nullopt;
  }
  if (const auto extended = ExtendedKey(event)) {
    return KeyEvent::Pressed(*extended);
  }
  if (character == 0) {
    // Ctrl-2 (Ctrl-@) types NUL, which the PC gives as an extended key; other keys with no
    // character (Shift, Ctrl, Caps Lock, Ctrl-Break) are no PC key.
    if (event.wVirtualKeyCode == '2' && ModifierOf(event.dwControlKeyState) == Modifier::kCtrl) {
      return KeyEvent::Pressed(Key{0, kCtrl2});
    }
    return std::nullopt;
  }
  return CharacterKey(character);
}

}  // namespace

void DecodeKeyEvent(const KEY_EVENT_RECORD& event, std::vector<KeyEvent>& events) {
  const auto key = KeyOf(event);
  if (!key) {
    return;
  }
  const WORD repeats = event.bKeyDown && event.wRepeatCount > 1 ? event.wRepeatCount : 1;
  events.insert(events.end(), repeats, *key);
}

}  // namespace tavix
