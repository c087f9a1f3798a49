/*
 * Runs real terminfo entries through TerminalKeyStrings and KeyDecoder and compares the keys with
 * PC codes written out separately here. KeyCapabilitiesOf reads an entry from infocmp, with
 * Unescaped turning its notation back into bytes; each string then goes to a decoder built from
 * the whole entry and must yield exactly one event. The entries come from the machine's own
 * terminfo database, so infocmp and the listed terminals must be installed. A separate test checks
 * shared and plain strings on an entry made up by hand.
 */
#include "platform/keys/terminal_key_strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"

namespace tavix {
namespace {

// A terminfo string as infocmp writes it, back to its bytes.
std::string Unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      const char next = text[++i];
      // Keeps the low five bits, so ^[ (0x5b) gives Escape (0x1b) and ^H gives 8; ^? is the
      // exception and means DEL.
      bytes.push_back(next == '?' ? '\x7f' : static_cast<char>(next & 0x1f));
    } else if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      if (next == 'E' || next == 'e') {
        bytes.push_back('\x1b');
      } else if (next >= '0' && next <= '7') {
        int value = 0;
        for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
             ++digits) {
          value = value * 8 + (text[i++] - '0');
        }
        // The digit loop stops one past the last digit and the outer loop steps on again, so
        // without this the next character would be lost.
        --i;
        // terminfo writes \0 for byte 0x80, as a NUL would end its strings.
        bytes.push_back(value == 0 ? '\x80' : static_cast<char>(value));
      } else {
        const std::map<char, char> kNamed = {{'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                             {'b', '\b'}, {'f', '\f'}, {'s', ' '}};
        const auto named = kNamed.find(next);
        // Any other escaped character stands for itself, such as \, for a comma.
        bytes.push_back(named != kNamed.end() ? named->second : next);
      }
    } else {
      bytes.push_back(c);
    }
  }
  return bytes;
}

struct PipeCloser {
  void operator()(std::FILE* pipe) const { pclose(pipe); }
};

// The key string capabilities of a terminfo entry, through `infocmp -x -1`.
std::vector<KeyCapability> KeyCapabilitiesOf(const std::string& entry) {
  // -x adds the extended names such as kUP5, and -1 puts one capability on each line, which the
  // loop below counts on. Error output is dropped, so an unknown entry gives an empty list.
  const std::unique_ptr<std::FILE, PipeCloser> pipe(
      popen(("infocmp -x -1 " + entry + " 2>/dev/null").c_str(), "r"));
  std::vector<KeyCapability> capabilities;
  if (!pipe) {
    return capabilities;
  }
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string_view text(line);
    while (!text.empty() && (text.front() == '\t' || text.front() == ' ')) {
      text.remove_prefix(1);
    }
    const std::size_t equals = text.find('=');
    // The last comma ends the capability; an earlier one may be an escaped comma inside the value.
    const std::size_t end = text.rfind(',');
    if (text.empty() || text.front() != 'k' || equals == std::string_view::npos ||
        end == std::string_view::npos || end < equals) {
      continue;
    }
    capabilities.push_back({std::string(text.substr(0, equals)),
                            Unescaped(text.substr(equals + 1, end - equals - 1))});
  }
  return capabilities;
}

// The PC's F-key codes: F1-F10 and F11-F12 in runs of their own for none, Shift, Ctrl and Alt.
std::uint8_t PcFunctionKey(int number, int variant) {
  constexpr int kFirstOfTen[] = {59, 84, 94, 104};
  constexpr int kFirstOfTwo[] = {133, 135, 137, 139};
  // Shift-F3 is 84 + 3 - 1 = 86, and Alt-F12 is 139 + 12 - 11 = 140.
  return static_cast<std::uint8_t>(number <= 10 ? kFirstOfTen[variant] + number - 1
                                                : kFirstOfTwo[variant] + number - 11);
}

// What the PC gives for a capability, where the PC has that key.
std::optional<Key> PcKeyOf(const std::string& name, bool vt220Numbering) {
  // Literal codes, not calls to PcKey, so that a mistake there shows. A name found neither here
  // nor among the function keys below gives nothing, and its key is then not compared.
  static const std::map<std::string, Key> kFixed = {
      {"kcuu1", {0, 72}},  {"kcud1", {0, 80}},  {"kcuf1", {0, 77}},  {"kcub1", {0, 75}},
      {"khome", {0, 71}},  {"kend", {0, 79}},   {"kpp", {0, 73}},    {"knp", {0, 81}},
      {"kich1", {0, 82}},  {"kdch1", {0, 83}},  {"kcbt", {0, 15}},   {"kent", {13, 0}},
      {"kri", {0, 72}},    {"kind", {0, 80}},   {"kLFT", {0, 75}},   {"kRIT", {0, 77}},
      {"kUP5", {0, 141}},  {"kDN5", {0, 145}},  {"kLFT5", {0, 115}}, {"kRIT5", {0, 116}},
      {"kHOM5", {0, 119}}, {"kEND5", {0, 117}}, {"kPRV5", {0, 132}}, {"kNXT5", {0, 118}},
      {"kDC5", {0, 147}},  {"kIC5", {0, 146}},  {"kUP3", {0, 152}},  {"kLFT3", {0, 155}},
      {"kDC3", {0, 163}},  {"kpZRO", {'0', 0}}, {"kp1", {'1', 0}},   {"kp5", {'5', 0}},
      {"kp9", {'9', 0}},   {"kpADD", {'+', 0}}, {"kpSUB", {'-', 0}}, {"kpMUL", {'*', 0}},
      {"kpDIV", {'/', 0}}, {"kpDOT", {'.', 0}}, {"kpCMA", {',', 0}},
  };
  if (const auto fixed = kFixed.find(name); fixed != kFixed.end()) {
    return fixed->second;
  }
  if (name.size() < 3 || name.substr(0, 2) != "kf" ||
      name.find_first_not_of("0123456789", 2) != std::string::npos) {
    return std::nullopt;
  }
  const int number = std::stoi(name.substr(2));
  if (number == 0) {
    return std::nullopt;
  }
  if (vt220Numbering && number > 12) {
    return Key{0, PcFunctionKey(number - 10, 1)};
  }
  // xterm: none, Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift, twelve each.
  constexpr int kVariantOfRun[] = {0, 1, 2, 2, 3, 3};
  // kf25 gives index 24: run 2 is Ctrl and the key is F1, so the code is 94.
  return Key{0, PcFunctionKey((number - 1) % 12 + 1, kVariantOfRun[(number - 1) / 12])};
}

struct Entry {
  std::string name;
  bool vt220Numbering;  // F13-F20 are Shift-F3 to Shift-F10
};

class TerminfoEntries : public testing::TestWithParam<Entry> {};

TEST_P(TerminfoEntries, EveryKeyStringDecodesToOneKeyAndThePcsKeysGiveItsCodes) {
  const std::vector<KeyCapability> entry = KeyCapabilitiesOf(GetParam().name);
  // An empty entry would let the loops below pass without checking anything.
  ASSERT_GT(entry.size(), 10u) << "no terminfo entry (is ncurses-term installed?)";
  std::map<std::string, int> sharers;
  for (const KeyCapability& capability : entry) {
    // A string shared by several capabilities can decode to just one of their keys, so only
    // strings with a count of 1 are compared with PcKeyOf.
    ++sharers[capability.value];
  }
  for (const KeyCapability& capability : entry) {
    // The mouse report's start is no key.
    if (capability.name == "kmous") {
      continue;
    }
    KeyDecoder decoder(TypedCharset::Utf8(), TerminalKeyStrings(entry));
    std::vector<KeyEvent> events;
    decoder.Feed(capability.value, events);
    decoder.Quiet(events);
    ASSERT_EQ(events.size(), 1u) << capability.name << "="
                                 << testing::PrintToString(capability.value);
    EXPECT_FALSE(events[0].isBreak) << capability.name;
    const auto expected = PcKeyOf(capability.name, GetParam().vt220Numbering);
    if (expected && sharers[capability.value] == 1) {
      EXPECT_EQ(events[0].key, *expected)
          << capability.name << "=" << testing::PrintToString(capability.value) << " gave "
          << int{events[0].key.code} << "," << int{events[0].key.scanCode};
    }
  }
}

// The flag is set by hand, while TerminalKeyStrings works the numbering out from the highest
// function key, so the two must agree for entries with keys above F12.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminfoEntries,
                         testing::Values(Entry{"xterm", false}, Entry{"xterm-256color", false},
                                         Entry{"linux", true}, Entry{"rxvt-unicode", true},
                                         Entry{"screen", false}, Entry{"tmux", false},
                                         Entry{"putty", true}, Entry{"putty-sco", false}),
                         [](const testing::TestParamInfo<Entry>& entryInfo) {
                           std::string name = entryInfo.param.name;
                           for (char& c : name) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so xterm-256color becomes xterm_256color.
                             c = (c == '-') ? '_' : c;
                           }
                           return name;
                         });

// kf14 comes first in the entry, yet kcbt wins because KeyCapabilityNames lists it earlier. kbs is
// not among those names, and kdch1 is dropped because its value does not start with Escape.
TEST(TerminalKeyStrings, KeepTheFirstMeaningOfASharedStringAndLeavePlainBytesAlone) {
  const std::vector<KeyCapability> entry = {{"kf14", "\x1b[Z"},
                                            {"kcbt", "\x1b[Z"},
                                            {"kbs", "\x7f"},
                                            {"kdch1", "\x7f"},
                                            {"kf1", "\x1b[M"}};
  const std::vector<TerminalKeyString> strings = TerminalKeyStrings(entry);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].bytes, "\x1b[Z");
  EXPECT_EQ(strings[0].meaning, Named(NamedKey::kTab, kShiftBit));
  EXPECT_EQ(strings[1].bytes, "\x1b[M");
  EXPECT_EQ(strings[1].meaning, Named(NamedKey::kF1));
}

}  // namespace
}  // namespace tavix
