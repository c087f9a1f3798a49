/*
 * Checks the key sequence table by working out its expected results a second way. Expand turns a
 * row's pattern into concrete byte strings, each with the modifier it carries; the first test
 * feeds these to a new KeyDecoder and compares the events with what PcKey gives, and the second
 * collects the same strings in a map to show that none occurs twice. The last test holds PcKey and
 * AltKey to literal codes, since the first takes PcKey's answers as given.
 */
#include "platform/keys/key_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"

namespace tavix {
namespace {

// xterm's modifier parameters and the PC modifier each stands for (Alt before Ctrl before Shift).
struct ModifierForm {
  int parameter;
  Modifier modifier;
};
// A parameter is 1 plus the modifier bits: 6 is 1 + Shift 1 + Ctrl 4, so Ctrl wins, and 9 is 1 +
// Meta 8, which counts as Alt.
constexpr ModifierForm kModifierForms[] = {
    {2, Modifier::kShift}, {3, Modifier::kAlt}, {5, Modifier::kCtrl},
    {6, Modifier::kCtrl},  {8, Modifier::kAlt}, {9, Modifier::kAlt},
};

// Relies on the enumerators of Modifier rising in strength: none, Shift, Ctrl, Alt.
Modifier Stronger(Modifier a, Modifier b) {
  return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

struct Concrete {
  std::string bytes;
  Modifier modifier;
};

// Every byte string a pattern's stand-ins allow, written out here on their own.
std::vector<Concrete> Expand(std::string_view pattern) {
  // Starts with one empty string, not an empty list, because each piece is appended to the strings
  // so far and there must be one to extend.
  std::vector<Concrete> strings = {{"", Modifier::kNone}};
  for (const char c : pattern) {
    std::vector<Concrete> next;
    for (const Concrete& start : strings) {
      const auto add = [&](const std::string& piece, Modifier modifier) {
        next.push_back({start.bytes + piece, Stronger(start.modifier, modifier)});
      };
      if (c == kModifierAnyForm || c == kModifierParameter) {
        if (c == kModifierAnyForm) {
          add("", Modifier::kNone);
        }
        for (const ModifierForm& form : kModifierForms) {
          // The parameter may follow a leading 1 or stand alone, so each form adds two strings,
          // such as "1;5" and "5" for Ctrl.
          add("1;" + std::to_string(form.parameter), form.modifier);
          add(std::to_string(form.parameter), form.modifier);
        }
      } else if (c == kNumberedKeyEnd) {
        add("~", Modifier::kNone);
        add("$", Modifier::kShift);
        add("^", Modifier::kCtrl);
        add("@", Modifier::kCtrl);
        for (const ModifierForm& form : kModifierForms) {
          add(";" + std::to_string(form.parameter) + "~", form.modifier);
        }
      } else {
        add(std::string(1, c), Modifier::kNone);
      }
    }
    strings = std::move(next);
  }
  return strings;
}

Modifier FixedModifier(unsigned bits) {
  if ((bits & kCtrlBit) != 0) {
    return Modifier::kCtrl;
  }
  return (bits & kShiftBit) != 0 ? Modifier::kShift : Modifier::kNone;
}

std::vector<KeyEvent> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  decoder.Feed(bytes, events);
  decoder.Quiet(events);
  return events;
}

TEST(KeyTable, EveryRowDecodesToItsKeyInEveryModifierForm) {
  for (const SequenceRow& row : kKeySequences) {
    for (const Concrete& form : Expand(row.pattern)) {
      // A row that types a character expects it whatever the modifier. For the others the stronger
      // of the pattern's and the row's own modifier counts, so parameter 2 in a row fixed to Ctrl
      // still expects Ctrl.
      const Key expected =
          row.meaning.character != 0
              ? Key{row.meaning.character, 0}
              : PcKey(row.meaning.key,
                      Stronger(form.modifier, FixedModifier(row.meaning.modifierBits)));
      EXPECT_EQ(Decode(form.bytes), std::vector{KeyEvent::Pressed(expected)})
          << testing::PrintToString(form.bytes) << " of " << testing::PrintToString(row.pattern);
    }
  }
}

TEST(KeyTable, NoTwoRowsShareASequence) {
  std::map<std::string, std::string_view> owner;
  for (const SequenceRow& row : kKeySequences) {
    for (const Concrete& form : Expand(row.pattern)) {
      // On a repeat, emplace keeps the first entry, so at->second names the row that already had
      // the string. A pattern that yields one string twice fails here too.
      const auto [at, added] = owner.emplace(form.bytes, row.pattern);
      EXPECT_TRUE(added) << testing::PrintToString(form.bytes) << " in "
                         << testing::PrintToString(row.pattern) << " and "
                         << testing::PrintToString(at->second);
    }
  }
}

// The PC's own codes, from its keyboard BIOS.
TEST(PcKeys, GiveThePcsCodes) {
  const struct {
    NamedKey key;
    Modifier modifier;
    Key expected;
  } kCases[] = {
      {NamedKey::kCursorLeft, Modifier::kCtrl, {0, 115}},
      {NamedKey::kCursorRight, Modifier::kCtrl, {0, 116}},
      {NamedKey::kCursorUp, Modifier::kAlt, {0, 152}},
      {NamedKey::kCursorUp, Modifier::kShift, {0, 72}},
      {NamedKey::kPageUpKey, Modifier::kCtrl, {0, 132}},
      {NamedKey::kDeleteKey, Modifier::kAlt, {0, 163}},
      {NamedKey::kTab, Modifier::kNone, {9, 0}},
      {NamedKey::kTab, Modifier::kShift, {0, 15}},
      {NamedKey::kF1, Modifier::kShift, {0, 84}},
      {NamedKey::kF12, Modifier::kAlt, {0, 140}},
      {NamedKey::kKeypadCentre, Modifier::kAlt, {0, kNoPcKey}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PcKey(c.key, c.modifier), c.expected) << static_cast<int>(c.key);
  }
  // Return is in none of the character tables and reaches AltControlKey; 0x82 is not ASCII and
  // matches nothing.
  EXPECT_EQ(AltKey('q'), (Key{0, 16}));
  EXPECT_EQ(AltKey('-'), (Key{0, 130}));
  EXPECT_EQ(AltKey('\r'), (Key{0, 28}));
  EXPECT_EQ(AltKey(0x82), std::nullopt);
}

}  // namespace
}  // namespace tavix
