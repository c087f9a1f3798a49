#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys/keyboard.h"
#include "platform/keys/scan_codes.h"

namespace tavix {

// The keys that terminals and consoles name, before the PC's codes for them are looked up.
enum class NamedKey : std::uint8_t {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCursorUp,
  kCursorDown,
  kCursorRight,
  kCursorLeft,
  kHomeKey,
  kEndKey,
  kPageUpKey,
  kPageDownKey,
  kInsertKey,
  kDeleteKey,
  kKeypadCentre,  // keypad 5 with NumLock off
  kTab,
};

constexpr NamedKey FunctionKeyNamed(int number) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + number - 1);
}

// Modifier bits as xterm counts them (its parameter is 1 plus the bits); the Windows console's
// key states are turned into the same bits, so both meet one rule.
inline constexpr unsigned kShiftBit = 1;
inline constexpr unsigned kAltBit = 2;
inline constexpr unsigned kCtrlBit = 4;
inline constexpr unsigned kMetaBit = 8;

// Like the PC BIOS, Alt wins over Ctrl and Ctrl over Shift; Meta counts as Alt.
constexpr Modifier ModifierFromBits(unsigned bits) {
  if ((bits & (kAltBit | kMetaBit)) != 0) {
    return Modifier::kAlt;
  }
  if ((bits & kCtrlBit) != 0) {
    return Modifier::kCtrl;
  }
  return (bits & kShiftBit) != 0 ? Modifier::kShift : Modifier::kNone;
}

// The second code of an extended key the PC has no code for (Alt-keypad 5, a sequence no table
// names): it does nothing in the line editor, and as a pending code it is no answer key.
inline constexpr std::uint8_t kNoPcKey = 0xFF;

// What the PC gives for the key with that modifier.
Key PcKey(NamedKey key, Modifier modifier);
// What the PC gives for Alt held with the key that types this ASCII character on a US keyboard
// (shifted or not, as the BIOS does not tell them apart); nothing for other bytes.
std::optional<Key> AltKey(std::uint8_t character);

}  // namespace tavix
