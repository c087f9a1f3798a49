/*
 * Feeds hand-built console key records to DecodeKeyEvent and compares the events it appends with
 * the PC key codes expected. Record turns a Pressed row into the Windows structure, Decode runs it
 * into a fresh vector, and Char and Extended spell the answers. One table covers presses; the
 * later tests cover releases, repeat counts and a vector already in use.
 */
#include "platform/windows/windows_key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// What the console reports for a key and what must come out. Tests that compare with a value of
// their own leave `name` and `expected` empty.
struct Pressed {
  std::string name;
  WORD virtualKey;
  WORD scanCode;  // of the physical key, as the console reports it
  wchar_t character;
  DWORD state;
  std::vector<KeyEvent> expected;
};

KEY_EVENT_RECORD Record(const Pressed& key, BOOL down = TRUE, WORD repeats = 1) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = down;
  record.wRepeatCount = repeats;
  record.wVirtualKeyCode = key.virtualKey;
  record.wVirtualScanCode = key.scanCode;
  record.uChar.UnicodeChar = key.character;
  record.dwControlKeyState = key.state;
  return record;
}

KeyEvent Char(std::uint8_t code) {
  return KeyEvent::Pressed(Key{code, 0});
}
// A key without a character: code 0, then the extended code. For plain F1 that equals the scan
// code (0x3B is 59), but for Shift-F1 it is 84.
KeyEvent Extended(std::uint8_t scanCode) {
  return KeyEvent::Pressed(Key{0, scanCode});
}

std::vector<KeyEvent> Decode(const KEY_EVENT_RECORD& record) {
  std::vector<KeyEvent> events;
  DecodeKeyEvent(record, events);
  return events;
}

constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
// AltGr arrives as right Alt plus left Ctrl and must not be taken for kCtrl | kAlt: the '@' row
// expects a plain character, the Ctrl-Alt-Delete row an Alt key.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
constexpr DWORD kNumLock = NUMLOCK_ON;  // lock states change nothing

TEST(WindowsKeyEvents, KeyPressesBecomePcKeys) {
  // Modifiers move the function keys by group: Shift-F1 is 59 + 25 = 84, Ctrl-F5 is 63 + 35 = 98
  // and Alt-F10 is 68 + 45 = 113. Alt with the digit row adds 118 to the scan code, so Alt-1 is 2
  // + 118 = 120, while Alt-A keeps its scan code, 30. An empty list means the press must yield
  // nothing, as for the euro sign, which code page 437 lacks.
  const std::vector<Pressed> cases = {
      {"letter", 'A', 0x1E, L'a', 0, {Char('a')}},
      {"shifted letter", 'A', 0x1E, L'A', kShift, {Char('A')}},
      {"digit with NumLock", VK_NUMPAD7, 0x47, L'7', kNumLock, {Char('7')}},
      {"Enter", VK_RETURN, 0x1C, L'\r', 0, {Char(13)}},
      {"Backspace", VK_BACK, 0x0E, L'\b', 0, {Char(8)}},
      {"Esc, at once", VK_ESCAPE, 0x01, L'\x1b', 0, {Char(27)}},
      {"Ctrl-Backspace", VK_BACK, 0x0E, 127, kCtrl, {Char(127)}},
      {"Ctrl-D", 'D', 0x20, 4, kCtrl, {Char(4)}},
      {"Ctrl-2 types NUL", '2', 0x03, 0, kCtrl, {Extended(3)}},
      {"Ctrl-C breaks", 'C', 0x2E, 3, kCtrl, {KeyEvent::Break()}},
      {"e acute", 0xDE, 0x28, L'\u00E9', 0, {Char(0x82)}},
      {"pound sign", '3', 0x04, L'\u00A3', kShift, {Char(0x9C)}},
      {"AltGr character is plain", 'Q', 0x10, L'@', kAltGr, {Char('@')}},
      {"beyond code page 437", 'E', 0x12, L'\u20AC', kAltGr, {}},
      {"F1", VK_F1, 0x3B, 0, 0, {Extended(59)}},
      {"F10", VK_F10, 0x44, 0, 0, {Extended(68)}},
      {"F11", VK_F11, 0x57, 0, 0, {Extended(133)}},
      {"F12", VK_F12, 0x58, 0, 0, {Extended(134)}},
      {"Shift-F1", VK_F1, 0x3B, 0, kShift, {Extended(84)}},
      {"Ctrl-F5", VK_F5, 0x3F, 0, kCtrl, {Extended(98)}},
      {"Alt-F10", VK_F10, 0x44, 0, kAlt, {Extended(113)}},
      {"Alt-F12", VK_F12, 0x58, 0, kAlt, {Extended(140)}},
      {"Up", VK_UP, 0x48, 0, ENHANCED_KEY, {Extended(72)}},
      {"Left", VK_LEFT, 0x4B, 0, ENHANCED_KEY, {Extended(75)}},
      {"Right", VK_RIGHT, 0x4D, 0, ENHANCED_KEY, {Extended(77)}},
      {"Down", VK_DOWN, 0x50, 0, ENHANCED_KEY, {Extended(80)}},
      {"Home", VK_HOME, 0x47, 0, ENHANCED_KEY, {Extended(71)}},
      {"End", VK_END, 0x4F, 0, ENHANCED_KEY, {Extended(79)}},
      {"Page Up", VK_PRIOR, 0x49, 0, ENHANCED_KEY, {Extended(73)}},
      {"Page Down", VK_NEXT, 0x51, 0, ENHANCED_KEY, {Extended(81)}},
      {"Insert", VK_INSERT, 0x52, 0, ENHANCED_KEY, {Extended(82)}},
      {"Delete", VK_DELETE, 0x53, 0, ENHANCED_KEY, {Extended(83)}},
      {"Ctrl-Left", VK_LEFT, 0x4B, 0, kCtrl | ENHANCED_KEY, {Extended(115)}},
      {"Shift-Left is Left", VK_LEFT, 0x4B, 0, kShift | ENHANCED_KEY, {Extended(75)}},
      {"Alt-Up", VK_UP, 0x48, 0, kAlt | ENHANCED_KEY, {Extended(152)}},
      {"Ctrl-Alt-Delete counts as Alt", VK_DELETE, 0x53, 0, kCtrl | kAlt, {Extended(163)}},
      {"Tab", VK_TAB, 0x0F, L'\t', 0, {Char(9)}},
      {"Shift-Tab", VK_TAB, 0x0F, L'\t', kShift, {Extended(15)}},
      {"keypad 5 without NumLock", VK_CLEAR, 0x4C, 0, 0, {Extended(76)}},
      {"Alt-Enter", VK_RETURN, 0x1C, L'\r', kAlt, {Extended(28)}},
      {"Alt-Backspace", VK_BACK, 0x0E, L'\b', kAlt, {Extended(14)}},
      {"Alt-minus", VK_OEM_MINUS, 0x0C, L'-', kAlt, {Extended(130)}},
      {"keypad Delete without NumLock", VK_DELETE, 0x53, 0, 0, {Extended(83)}},
      {"Alt-A", 'A', 0x1E, L'a', kAlt, {Extended(30)}},
      {"Alt-M", 'M', 0x32, L'm', kAlt, {Extended(50)}},
      {"Alt-Z", 'Z', 0x2C, L'z', kAlt, {Extended(44)}},
      {"Alt-1", '1', 0x02, L'1', kAlt, {Extended(120)}},
      {"Alt-9", '9', 0x0A, L'9', kAlt, {Extended(128)}},
      {"Alt-0", '0', 0x0B, L'0', kAlt, {Extended(129)}},
      {"Shift alone", VK_SHIFT, 0x2A, 0, kShift, {}},
      {"Ctrl alone", VK_CONTROL, 0x1D, 0, kCtrl, {}},
      {"Caps Lock", VK_CAPITAL, 0x3A, 0, CAPSLOCK_ON, {}},
      {"Ctrl-Break comes through the control handler", VK_CANCEL, 0x46, 0, kCtrl, {}},
  };
  for (const Pressed& key : cases) {
    EXPECT_EQ(Decode(Record(key)), key.expected) << key.name;
  }
}

TEST(WindowsKeyEvents, OnlyPressesCountButAnAltKeypadCharacterComesWithAltLetGo) {
  const Pressed letter{"", 'A', 0x1E, L'a', 0, {}};
  // A release adds nothing, although its record still carries the 'a'.
  EXPECT_TRUE(Decode(Record(letter, FALSE)).empty());
  // Alt held, 1 3 0 on the keypad, Alt let go: the console puts the character on the Alt release.
  const Pressed altUp{"", VK_MENU, 0x38, L'\u00E9', 0, {}};
  // The 130 typed is 0x82, the code page 437 byte of U+00E9, so the number typed is the code that
  // comes out.
  EXPECT_EQ(Decode(Record(altUp, FALSE)), std::vector{Char(0x82)});
  const Pressed altUpBare{"", VK_MENU, 0x38, 0, 0, {}};
  EXPECT_TRUE(Decode(Record(altUpBare, FALSE)).empty());
}

TEST(WindowsKeyEvents, AKeyHeldDownCountsOncePerRepeat) {
  const Pressed right{"", VK_RIGHT, 0x4D, 0, ENHANCED_KEY, {}};
  EXPECT_EQ(Decode(Record(right, TRUE, 3)), std::vector<KeyEvent>(3, Extended(77)));
  const Pressed x{"", 'X', 0x2D, L'x', 0, {}};
  // A press with a repeat count of 0 still counts as one key.
  EXPECT_EQ(Decode(Record(x, TRUE, 0)), std::vector{Char('x')});
}

TEST(WindowsKeyEvents, EventsAreAppended) {
  std::vector<KeyEvent> events = {Char('q')};
  // The new event must land behind 'q': WindowsKeyboard decodes a batch of records into one vector
  // and relies on it for the typing order.
  DecodeKeyEvent(Record({"", 'W', 0x11, L'w', 0, {}}), events);
  EXPECT_EQ(events, (std::vector{Char('q'), Char('w')}));
}

}  // namespace
}  // namespace tavix
