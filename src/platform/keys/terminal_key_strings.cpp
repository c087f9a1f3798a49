/*
 * Turns a terminal's terminfo key capabilities into a list of byte strings with the key each
 * means. TerminalKeyStrings first finds the highest function key the entry has, because that
 * decides how F13 and up are read, then goes through KeyCapabilityNames in order, looks each name
 * up in the entry and asks MeaningOf what it stands for. The order of the name tables is thus also
 * the order of precedence when two capabilities share a string.
 */
#include "platform/keys/terminal_key_strings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/text/control_codes.h"

namespace tavix {

namespace {

constexpr int kMostFunctionKeys = 63;
constexpr int kFunctionKeysOfAVt220 = 20;
constexpr int kKeysPerModifier = 12;

// In kModifiedCapabilities only the key of the meaning is used; the modifier bits come from the
// name's suffix.
struct NamedCapability {
  std::string_view name;
  SequenceMeaning meaning;
};

// Shift-Tab first: PuTTY's SCO mode lists its sequence as Shift-F2 as well.
constexpr auto kPlainCapabilities = std::to_array<NamedCapability>({
    {"kcbt", Named(NamedKey::kTab, kShiftBit)},
    {"kcuu1", Named(NamedKey::kCursorUp)},
    {"kcud1", Named(NamedKey::kCursorDown)},
    {"kcuf1", Named(NamedKey::kCursorRight)},
    {"kcub1", Named(NamedKey::kCursorLeft)},
    {"khome", Named(NamedKey::kHomeKey)},
    {"kend", Named(NamedKey::kEndKey)},
    {"kpp", Named(NamedKey::kPageUpKey)},
    {"knp", Named(NamedKey::kPageDownKey)},
    {"kich1", Named(NamedKey::kInsertKey)},
    {"kdch1", Named(NamedKey::kDeleteKey)},
    {"kb2", Named(NamedKey::kKeypadCentre)},
    {"kbeg", Named(NamedKey::kKeypadCentre)},
    {"kri", Named(NamedKey::kCursorUp, kShiftBit)},
    {"kind", Named(NamedKey::kCursorDown, kShiftBit)},
    {"kent", Typed('\r')},
    {"kpZRO", Typed('0')},
    {"kp1", Typed('1')},
    {"kp2", Typed('2')},
    {"kp3", Typed('3')},
    {"kp4", Typed('4')},
    {"kp5", Typed('5')},
    {"kp6", Typed('6')},
    {"kp7", Typed('7')},
    {"kp8", Typed('8')},
    {"kp9", Typed('9')},
    {"kpADD", Typed('+')},
    {"kpSUB", Typed('-')},
    {"kpMUL", Typed('*')},
    {"kpDIV", Typed('/')},
    {"kpDOT", Typed('.')},
    {"kpCMA", Typed(',')},
});

// xterm's modified keys: the bare name is Shift, a digit suffix is its modifier parameter.
constexpr auto kModifiedCapabilities = std::to_array<NamedCapability>({
    {"kUP", Named(NamedKey::kCursorUp)},
    {"kDN", Named(NamedKey::kCursorDown)},
    {"kRIT", Named(NamedKey::kCursorRight)},
    {"kLFT", Named(NamedKey::kCursorLeft)},
    {"kHOM", Named(NamedKey::kHomeKey)},
    {"kEND", Named(NamedKey::kEndKey)},
    {"kPRV", Named(NamedKey::kPageUpKey)},
    {"kNXT", Named(NamedKey::kPageDownKey)},
    {"kIC", Named(NamedKey::kInsertKey)},
    {"kDC", Named(NamedKey::kDeleteKey)},
});
// Suffixes are xterm parameters, 1 plus the modifier bits: 3 is Alt, 5 Ctrl, 7 Ctrl-Alt. There is
// no suffix 2, as the bare name already means Shift.
constexpr int kFirstModifierSuffix = 3;
constexpr int kLastModifierSuffix = 7;

// Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift: the order of xterm's runs of twelve.
constexpr std::array<unsigned, 6> kFunctionKeyRuns = {
    0, kShiftBit, kCtrlBit, kCtrlBit | kShiftBit, kAltBit, kAltBit | kShiftBit};

std::string FunctionKeyName(int number) {
  return "kf" + std::to_string(number);
}

// Accepts "kf" followed by decimal digits alone; kf0 and numbers above 63 give nothing, so callers
// can count on 1 to 63.
std::optional<int> FunctionKeyNumber(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "kf") {
    return std::nullopt;
  }
  int number = 0;
  for (const char c : name.substr(2)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= kMostFunctionKeys ? std::optional(number) : std::nullopt;
}

std::optional<SequenceMeaning> FunctionKeyMeaning(int number, int highest) {
  // In an entry that ends at F20, kf13 becomes Shift-F3 and kf20 Shift-F10; kf11 and kf12 stay
  // plain keys.
  if (highest <= kFunctionKeysOfAVt220 && number > kKeysPerModifier) {
    return Named(FunctionKeyNamed(number - 10), kShiftBit);
  }
  // Counting from 0 makes kf12 the last of its run: kf25 gives 24 / 12 = 2, Ctrl, and 24 % 12 + 1
  // = 1, so Ctrl-F1.
  const auto run = static_cast<std::size_t>((number - 1) / kKeysPerModifier);
  // Six runs cover 72 keys, so kf63 falls in the last one; the check matters if kMostFunctionKeys
  // grows past that.
  if (run >= kFunctionKeyRuns.size()) {
    return std::nullopt;
  }
  return Named(FunctionKeyNamed((number - 1) % kKeysPerModifier + 1), kFunctionKeyRuns[run]);
}

std::optional<SequenceMeaning> ModifiedKeyMeaning(std::string_view name) {
  for (const NamedCapability& capability : kModifiedCapabilities) {
    if (name == capability.name) {
      return Named(capability.meaning.key, kShiftBit);
    }
    // substr throws when its start lies past the end, so the start is held to the name's length
    // for names shorter than the capability's.
    const std::string_view suffix = name.substr(std::min(name.size(), capability.name.size()));
    if (name.starts_with(capability.name) && suffix.size() == 1 &&
        suffix[0] >= '0' + kFirstModifierSuffix && suffix[0] <= '0' + kLastModifierSuffix) {
      // Takes 1 off the parameter to get the bits: kUP5 gives 4, which is kCtrlBit.
      return Named(capability.meaning.key, static_cast<unsigned>(suffix[0] - '0' - 1));
    }
  }
  return std::nullopt;
}

std::optional<SequenceMeaning> MeaningOf(std::string_view name, int highestFunctionKey) {
  for (const NamedCapability& capability : kPlainCapabilities) {
    if (name == capability.name) {
      return capability.meaning;
    }
  }
  if (const auto number = FunctionKeyNumber(name)) {
    return FunctionKeyMeaning(*number, highestFunctionKey);
  }
  return ModifiedKeyMeaning(name);
}

int HighestFunctionKey(const std::vector<KeyCapability>& entry) {
  int highest = 0;
  for (const KeyCapability& capability : entry) {
    // Names that are no function key count as 0, so an entry without any gives 0.
    highest = std::max(highest, FunctionKeyNumber(capability.name).value_or(0));
  }
  return highest;
}

}  // namespace

std::vector<std::string> KeyCapabilityNames() {
  std::vector<std::string> names;
  for (const NamedCapability& capability : kPlainCapabilities) {
    names.emplace_back(capability.name);
  }
  for (const NamedCapability& capability : kModifiedCapabilities) {
    names.emplace_back(capability.name);
    for (int suffix = kFirstModifierSuffix; suffix <= kLastModifierSuffix; ++suffix) {
      names.push_back(std::string(capability.name) + std::to_string(suffix));
    }
  }
  for (int number = 1; number <= kMostFunctionKeys; ++number) {
    names.push_back(FunctionKeyName(number));
  }
  return names;
}

std::vector<TerminalKeyString> TerminalKeyStrings(const std::vector<KeyCapability>& entry) {
  const int highest = HighestFunctionKey(entry);
  std::vector<TerminalKeyString> strings;
  // In the order of KeyCapabilityNames, so the earlier name wins a shared string.
  for (const std::string& name : KeyCapabilityNames()) {
    const auto capability = std::find_if(
        entry.begin(), entry.end(), [&name](const KeyCapability& c) { return c.name == name; });
    // An Escape alone is left out as well, and the size test has to come before value[0] is read,
    // since a value may be empty.
    if (capability == entry.end() || capability->value.size() < 2 ||
        capability->value[0] != static_cast<char>(kEscape)) {
      continue;
    }
    const auto meaning = MeaningOf(name, highest);
    // Looks at the bytes already taken, whatever name brought them, so each string appears once in
    // the result.
    const bool known = std::any_of(strings.begin(), strings.end(), [&](const TerminalKeyString& s) {
      return s.bytes == capability->value;
    });
    if (meaning && !known) {
      strings.push_back({capability->value, *meaning});
    }
  }
  return strings;
}

}  // namespace tavix
