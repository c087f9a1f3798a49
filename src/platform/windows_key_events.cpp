#include "platform/windows_key_events.h"

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/scan_codes.h"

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

// Like the PC BIOS, Alt wins over Ctrl and Ctrl over Shift.
Modifier ModifierOf(DWORD state) {
  if ((state & kAltKeys) != 0) {
    return Modifier::kAlt;
  }
  if ((state & kCtrlKeys) != 0) {
    return Modifier::kCtrl;
  }
  return (state & SHIFT_PRESSED) != 0 ? Modifier::kShift : Modifier::kNone;
}

bool IsAltGr(DWORD state) {
  return (state & kAltGr) == kAltGr;
}

// With a modifier a cursor or editing key is still the plain key, as on the other systems.
std::optional<std::uint8_t> EditingKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_HOME:
      return kHome;
    case VK_UP:
      return kUp;
    case VK_PRIOR:
      return kPageUp;
    case VK_LEFT:
      return kLeft;
    case VK_RIGHT:
      return kRight;
    case VK_END:
      return kEnd;
    case VK_DOWN:
      return kDown;
    case VK_NEXT:
      return kPageDown;
    case VK_INSERT:
      return kInsert;
    case VK_DELETE:
      return kDel;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> ExtendedKey(const KEY_EVENT_RECORD& event) {
  const WORD virtualKey = event.wVirtualKeyCode;
  const Modifier modifier = ModifierOf(event.dwControlKeyState);
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    return FunctionKey(virtualKey - VK_F1 + 1, modifier);
  }
  if (const auto editing = EditingKey(virtualKey)) {
    return editing;
  }
  if (modifier != Modifier::kAlt || IsAltGr(event.dwControlKeyState)) {
    return std::nullopt;
  }
  // Alt plus a letter gives the letter key's own scan code, which the console passes on.
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return static_cast<std::uint8_t>(event.wVirtualScanCode);
  }
  if (virtualKey == '0') {
    return kAlt0;
  }
  if (virtualKey >= '1' && virtualKey <= '9') {
    return static_cast<std::uint8_t>(kAlt1 + (virtualKey - '1'));
  }
  return std::nullopt;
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
    return KeyEvent::Pressed(Key{0, *extended});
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
