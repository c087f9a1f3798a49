#include "platform/posix/terminfo_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace tavix {
namespace {

#if defined(TAVIX_HAVE_TERMINFO)

// Sets TERM for one test and puts it back.
class TermVariable : public testing::Test {
 protected:
  TermVariable() {
    if (const char* old = std::getenv("TERM")) {
      saved_ = old;
    }
  }
  ~TermVariable() override {
    if (saved_) {
      setenv("TERM", saved_->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  std::optional<std::string> saved_;
};

std::optional<SequenceMeaning> MeaningOf(const std::vector<TerminalKeyString>& strings,
                                         const std::string& bytes) {
  const auto found = std::find_if(strings.begin(), strings.end(),
                                  [&](const TerminalKeyString& s) { return s.bytes == bytes; });
  return found == strings.end() ? std::nullopt : std::optional(found->meaning);
}

TEST_F(TermVariable, TheEntryOfTermGivesItsKeyStrings) {
  setenv("TERM", "linux", 1);
  const std::vector<TerminalKeyString> console = ReadTerminfoEntry(std::getenv("TERM")).keyStrings;
  // The Linux console's Shift-Tab is ESC TAB, which elsewhere is Alt-Tab.
  EXPECT_EQ(MeaningOf(console, "\x1b\t"), Named(NamedKey::kTab, kShiftBit));
  EXPECT_EQ(MeaningOf(console, "\x1b[[A"), Named(NamedKey::kF1));

  setenv("TERM", "putty-sco", 1);
  EXPECT_EQ(MeaningOf(ReadTerminfoEntry(std::getenv("TERM")).keyStrings, "\x1b[a"),
            Named(NamedKey::kF3, kShiftBit));
}

TEST_F(TermVariable, AnUnknownOrMissingTermGivesNone) {
  setenv("TERM", "no-such-terminal-here", 1);
  EXPECT_TRUE(ReadTerminfoEntry(std::getenv("TERM")).keyStrings.empty());
  unsetenv("TERM");
  EXPECT_TRUE(ReadTerminfoEntry(std::getenv("TERM")).keyStrings.empty());
}

TEST(TerminfoEntryCapabilities, ReadsTheTerminalDatabase) {
  struct Case {
    const char* term;
    TerminalCapabilities expected;
  };
  const Case cases[] = {
      {"xterm-256color",
       {.addressesCursor = true,
        .repeatsCharacters = true,
        .brightColours = true,
        .erasesInCurrentColours = true}},
      {"xterm",
       {.addressesCursor = true,
        .repeatsCharacters = true,
        .brightColours = false,
        .erasesInCurrentColours = true}},
      {"screen", {.addressesCursor = true, .repeatsCharacters = false, .brightColours = false}},
      {"linux",
       {.addressesCursor = true,
        .repeatsCharacters = false,
        .brightColours = false,
        .erasesInCurrentColours = true}},
      {"dumb", {.addressesCursor = false, .repeatsCharacters = false, .brightColours = false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTerminfoEntry(c.term).capabilities, c.expected) << c.term;
  }
}
#endif

TEST(TerminfoEntryCapabilities, AnUnknownOrMissingTerminalIsAnsi) {
  EXPECT_EQ(ReadTerminfoEntry("no-such-terminal-anywhere").capabilities, TerminalCapabilities{});
  EXPECT_EQ(ReadTerminfoEntry("").capabilities, TerminalCapabilities{});
  EXPECT_EQ(ReadTerminfoEntry(nullptr).capabilities, TerminalCapabilities{});
}

}  // namespace
}  // namespace tavix
