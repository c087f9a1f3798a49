#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/keys/pc_keys.h"

namespace tavix {

// What a key sequence means: a named key with the modifier bits the sequence itself stands for
// (dialects with one sequence per modified key), or a typed character (the keypad in
// application mode).
struct SequenceMeaning {
  NamedKey key = NamedKey::kF1;
  unsigned modifierBits = 0;
  std::uint8_t character = 0;  // not 0: the sequence types this character

  friend constexpr bool operator==(const SequenceMeaning&, const SequenceMeaning&) = default;
};

constexpr SequenceMeaning Named(NamedKey key, unsigned modifierBits = 0) {
  return {key, modifierBits, 0};
}
constexpr SequenceMeaning Typed(char character) {
  return {NamedKey::kF1, 0, static_cast<std::uint8_t>(character)};
}

// One row per sequence and key. A pattern is literal bytes with these stand-ins for the
// modifier forms, m being xterm's modifier parameter (1 to 16, 1 plus the bits):
//   *  nothing, "1;m" or "m" (before the final letter of a cursor or F1-F4 key)
//   +  "1;m" or "m", but not nothing
//   #  (last) the end of a numbered key: "~", ";m~", or rxvt's "$" (Shift), "^" (Ctrl), "@" (both)
struct SequenceRow {
  std::string_view pattern;
  SequenceMeaning meaning;
};

inline constexpr char kModifierAnyForm = '*';
inline constexpr char kModifierParameter = '+';
inline constexpr char kNumberedKeyEnd = '#';

inline constexpr auto kKeySequences = std::to_array<SequenceRow>({
    // xterm, VTE, Windows Terminal, tmux and screen: CSI or SS3 with xterm's modifier.
    {"\x1b[*A", Named(NamedKey::kCursorUp)},
    {"\x1b[*B", Named(NamedKey::kCursorDown)},
    {"\x1b[*C", Named(NamedKey::kCursorRight)},
    {"\x1b[*D", Named(NamedKey::kCursorLeft)},
    {"\x1b[*H", Named(NamedKey::kHomeKey)},
    {"\x1b[*F", Named(NamedKey::kEndKey)},
    {"\x1b[*E", Named(NamedKey::kKeypadCentre)},
    {"\x1bO*A", Named(NamedKey::kCursorUp)},
    {"\x1bO*B", Named(NamedKey::kCursorDown)},
    {"\x1bO*C", Named(NamedKey::kCursorRight)},
    {"\x1bO*D", Named(NamedKey::kCursorLeft)},
    {"\x1bO*H", Named(NamedKey::kHomeKey)},
    {"\x1bO*F", Named(NamedKey::kEndKey)},
    {"\x1bO*E", Named(NamedKey::kKeypadCentre)},
    {"\x1bO*P", Named(NamedKey::kF1)},
    {"\x1bO*Q", Named(NamedKey::kF2)},
    {"\x1bO*R", Named(NamedKey::kF3)},
    {"\x1bO*S", Named(NamedKey::kF4)},
    {"\x1b[+P", Named(NamedKey::kF1)},
    {"\x1b[+Q", Named(NamedKey::kF2)},
    {"\x1b[+R", Named(NamedKey::kF3)},
    {"\x1b[+S", Named(NamedKey::kF4)},
    {"\x1b[Z", Named(NamedKey::kTab, kShiftBit)},

    // VT220 numbers, as everyone sends the editing keys and rxvt, PuTTY and the Linux console
    // the F keys; with xterm's or rxvt's modifier.
    {"\x1b[1#", Named(NamedKey::kHomeKey)},
    {"\x1b[2#", Named(NamedKey::kInsertKey)},
    {"\x1b[3#", Named(NamedKey::kDeleteKey)},
    {"\x1b[4#", Named(NamedKey::kEndKey)},
    {"\x1b[5#", Named(NamedKey::kPageUpKey)},
    {"\x1b[6#", Named(NamedKey::kPageDownKey)},
    {"\x1b[7#", Named(NamedKey::kHomeKey)},
    {"\x1b[8#", Named(NamedKey::kEndKey)},
    {"\x1b[11#", Named(NamedKey::kF1)},
    {"\x1b[12#", Named(NamedKey::kF2)},
    {"\x1b[13#", Named(NamedKey::kF3)},
    {"\x1b[14#", Named(NamedKey::kF4)},
    {"\x1b[15#", Named(NamedKey::kF5)},
    {"\x1b[17#", Named(NamedKey::kF6)},
    {"\x1b[18#", Named(NamedKey::kF7)},
    {"\x1b[19#", Named(NamedKey::kF8)},
    {"\x1b[20#", Named(NamedKey::kF9)},
    {"\x1b[21#", Named(NamedKey::kF10)},
    {"\x1b[23#", Named(NamedKey::kF11)},
    {"\x1b[24#", Named(NamedKey::kF12)},
    // Their F13-F20 are Shift-F3 to Shift-F10 (F11 and F12 doubling as Shift-F1 and Shift-F2).
    // xterm's Menu key sends the number of Shift-F6.
    {"\x1b[25#", Named(NamedKey::kF3, kShiftBit)},
    {"\x1b[26#", Named(NamedKey::kF4, kShiftBit)},
    {"\x1b[28#", Named(NamedKey::kF5, kShiftBit)},
    {"\x1b[29#", Named(NamedKey::kF6, kShiftBit)},
    {"\x1b[31#", Named(NamedKey::kF7, kShiftBit)},
    {"\x1b[32#", Named(NamedKey::kF8, kShiftBit)},
    {"\x1b[33#", Named(NamedKey::kF9, kShiftBit)},
    {"\x1b[34#", Named(NamedKey::kF10, kShiftBit)},

    // rxvt: Shift- and Ctrl-cursor keys by a lower-case final.
    {"\x1b[a", Named(NamedKey::kCursorUp, kShiftBit)},
    {"\x1b[b", Named(NamedKey::kCursorDown, kShiftBit)},
    {"\x1b[c", Named(NamedKey::kCursorRight, kShiftBit)},
    {"\x1b[d", Named(NamedKey::kCursorLeft, kShiftBit)},
    {"\x1bOa", Named(NamedKey::kCursorUp, kCtrlBit)},
    {"\x1bOb", Named(NamedKey::kCursorDown, kCtrlBit)},
    {"\x1bOc", Named(NamedKey::kCursorRight, kCtrlBit)},
    {"\x1bOd", Named(NamedKey::kCursorLeft, kCtrlBit)},

    // The Linux console's F1-F5.
    {"\x1b[[A", Named(NamedKey::kF1)},
    {"\x1b[[B", Named(NamedKey::kF2)},
    {"\x1b[[C", Named(NamedKey::kF3)},
    {"\x1b[[D", Named(NamedKey::kF4)},
    {"\x1b[[E", Named(NamedKey::kF5)},

    // PuTTY in SCO mode: one final byte per F key, in runs of twelve for none, Shift, Ctrl and
    // Ctrl-Shift. Its Shift-F2 is Shift-Tab's sequence and its Shift-F3 to Shift-F6 are rxvt's
    // Shift-cursor keys, which keep their meaning.
    {"\x1b[M", Named(NamedKey::kF1)},
    {"\x1b[N", Named(NamedKey::kF2)},
    {"\x1b[O", Named(NamedKey::kF3)},
    {"\x1b[P", Named(NamedKey::kF4)},
    {"\x1b[Q", Named(NamedKey::kF5)},
    {"\x1b[R", Named(NamedKey::kF6)},
    {"\x1b[S", Named(NamedKey::kF7)},
    {"\x1b[T", Named(NamedKey::kF8)},
    {"\x1b[U", Named(NamedKey::kF9)},
    {"\x1b[V", Named(NamedKey::kF10)},
    {"\x1b[W", Named(NamedKey::kF11)},
    {"\x1b[X", Named(NamedKey::kF12)},
    {"\x1b[Y", Named(NamedKey::kF1, kShiftBit)},
    {"\x1b[e", Named(NamedKey::kF7, kShiftBit)},
    {"\x1b[f", Named(NamedKey::kF8, kShiftBit)},
    {"\x1b[g", Named(NamedKey::kF9, kShiftBit)},
    {"\x1b[h", Named(NamedKey::kF10, kShiftBit)},
    {"\x1b[i", Named(NamedKey::kF11, kShiftBit)},
    {"\x1b[j", Named(NamedKey::kF12, kShiftBit)},
    {"\x1b[k", Named(NamedKey::kF1, kCtrlBit)},
    {"\x1b[l", Named(NamedKey::kF2, kCtrlBit)},
    {"\x1b[m", Named(NamedKey::kF3, kCtrlBit)},
    {"\x1b[n", Named(NamedKey::kF4, kCtrlBit)},
    {"\x1b[o", Named(NamedKey::kF5, kCtrlBit)},
    {"\x1b[p", Named(NamedKey::kF6, kCtrlBit)},
    {"\x1b[q", Named(NamedKey::kF7, kCtrlBit)},
    {"\x1b[r", Named(NamedKey::kF8, kCtrlBit)},
    {"\x1b[s", Named(NamedKey::kF9, kCtrlBit)},
    {"\x1b[t", Named(NamedKey::kF10, kCtrlBit)},
    {"\x1b[u", Named(NamedKey::kF11, kCtrlBit)},
    {"\x1b[v", Named(NamedKey::kF12, kCtrlBit)},
    {"\x1b[w", Named(NamedKey::kF1, kCtrlBit | kShiftBit)},
    {"\x1b[x", Named(NamedKey::kF2, kCtrlBit | kShiftBit)},
    {"\x1b[y", Named(NamedKey::kF3, kCtrlBit | kShiftBit)},
    {"\x1b[z", Named(NamedKey::kF4, kCtrlBit | kShiftBit)},
    {"\x1b[@", Named(NamedKey::kF5, kCtrlBit | kShiftBit)},
    {"\x1b[[", Named(NamedKey::kF6, kCtrlBit | kShiftBit)},
    {"\x1b[\\", Named(NamedKey::kF7, kCtrlBit | kShiftBit)},
    {"\x1b[]", Named(NamedKey::kF8, kCtrlBit | kShiftBit)},
    {"\x1b[^", Named(NamedKey::kF9, kCtrlBit | kShiftBit)},
    {"\x1b[_", Named(NamedKey::kF10, kCtrlBit | kShiftBit)},
    {"\x1b[`", Named(NamedKey::kF11, kCtrlBit | kShiftBit)},
    {"\x1b[{", Named(NamedKey::kF12, kCtrlBit | kShiftBit)},
    {"\x1b[G", Named(NamedKey::kPageDownKey)},
    {"\x1b[I", Named(NamedKey::kPageUpKey)},
    {"\x1b[L", Named(NamedKey::kInsertKey)},

    // The keypad in application mode types what its keys show.
    {"\x1bOp", Typed('0')},
    {"\x1bOq", Typed('1')},
    {"\x1bOr", Typed('2')},
    {"\x1bOs", Typed('3')},
    {"\x1bOt", Typed('4')},
    {"\x1bOu", Typed('5')},
    {"\x1bOv", Typed('6')},
    {"\x1bOw", Typed('7')},
    {"\x1bOx", Typed('8')},
    {"\x1bOy", Typed('9')},
    {"\x1bOM", Typed('\r')},
    {"\x1bOj", Typed('*')},
    {"\x1bOk", Typed('+')},
    {"\x1bOl", Typed(',')},
    {"\x1bOm", Typed('-')},
    {"\x1bOn", Typed('.')},
    {"\x1bOo", Typed('/')},
    {"\x1bOX", Typed('=')},
});

}  // namespace tavix
