/*
 * Checks what ReadTerminfoEntry makes of a terminal's name: the key strings for names put in TERM,
 * the capabilities for a table of terminals, and the fallback for a name that is unknown, empty or
 * null. Expected capabilities are written as a line of terminfo names, which Named turns into a
 * TerminalCapabilities to compare whole. The tests of real entries read the database installed on
 * the machine and are built only with TAVIX_HAVE_TERMINFO.
 */
#include "platform/posix/terminfo_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {
namespace {

#if defined(TAVIX_HAVE_TERMINFO)

// Sets TERM for one test and puts it back.
class TermVariable : public testing::Test {
 protected:
  TermVariable() {
    if (const char* old = std::getenv("TERM")) {
      // A copy, as the pointer from getenv may not outlive the setenv calls of the test.
      saved_ = old;
    }
  }
  ~TermVariable() override {
    // Empty only where TERM was not set at all, which is put back by removing it, not by setting
    // it to "".
    if (saved_) {
      setenv("TERM", saved_->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// The first entry with exactly these bytes; nothing when there is none, so a missing string fails
// the comparison and is not read past the end.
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

  // A second terminal in the same process: the answer must follow the new name, not the entry read
  // before.
  setenv("TERM", "putty-sco", 1);
  EXPECT_EQ(MeaningOf(ReadTerminfoEntry(std::getenv("TERM")).keyStrings, "\x1b[a"),
            Named(NamedKey::kF3, kShiftBit));
}

TEST_F(TermVariable, AnUnknownOrMissingTermGivesNone) {
  setenv("TERM", "no-such-terminal-here", 1);
  EXPECT_TRUE(ReadTerminfoEntry(std::getenv("TERM")).keyStrings.empty());
  // getenv now gives null, which ReadTerminfoEntry answers before it loads the library.
  unsetenv("TERM");
  EXPECT_TRUE(ReadTerminfoEntry(std::getenv("TERM")).keyStrings.empty());
}

// The capabilities named in `names`, by their terminfo names ("colors#16" for bright colours,
// "rmam" for autowrap control, "xenl" for the delayed wrap, "bce" for erasing in the current
// colours); all others absent.
TerminalCapabilities Named(std::string_view names) {
  // Spaces around both sides make it match whole names, the first and last included: "cup rep"
  // becomes " cup rep ", which holds " rep " but not " re ".
  const auto has = [names](std::string_view name) {
    return (" " + std::string(names) + " ").find(" " + std::string(name) + " ") !=
           std::string::npos;
  };
  // colors#16 sets both colour fields and stands for any count from 16 up, so xterm-256color is
  // listed with it too.
  return {.addressesCursor = has("cup"),
          .repeatsCharacters = has("rep"),
          .brightColours = has("colors#16"),
          .colours = has("colors#8") || has("colors#16"),
          .bold = has("bold"),
          .blink = has("blink"),
          .insertsLines = has("il"),
          .movesToColumn = has("hpa"),
          .showsCursor = has("cnorm"),
          .controlsAutowrap = has("rmam"),
          .delaysWrap = has("xenl"),
          .erasesInCurrentColours = has("bce")};
}

TEST(TerminfoEntryCapabilities, ReadsTheTerminalDatabase) {
  struct Case {
    const char* term;
    std::string_view names;
  };
  const Case cases[] = {
      {"vt100", "cup bold blink rmam xenl"},
      {"vt220", "cup bold blink il cnorm rmam xenl"},
      {"ansi", "cup rep colors#8 bold blink il hpa"},
      {"linux", "cup colors#8 bold blink il hpa cnorm rmam xenl bce"},
      {"screen", "cup colors#8 bold blink il hpa cnorm xenl"},
      {"tmux-256color", "cup colors#16 bold blink il hpa cnorm xenl"},
      {"xterm", "cup rep colors#8 bold blink il hpa cnorm rmam xenl bce"},
      {"xterm-256color", "cup rep colors#16 bold blink il hpa cnorm rmam xenl bce"},
      {"rxvt-unicode", "cup colors#16 bold blink il hpa cnorm rmam xenl bce"},
      {"putty", "cup rep colors#8 bold blink il hpa cnorm rmam xenl bce"},
      {"dumb", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTerminfoEntry(c.term).capabilities, Named(c.names)) << c.term;
  }
  // bce is left out of the list, as erasing in the current colours is off by default.
  EXPECT_EQ(Named("cup rep colors#16 bold blink il hpa cnorm rmam xenl"), TerminalCapabilities{})
      << "the defaults are everything";
}
#endif

// Built without the database too, where every name gets this answer.
TEST(TerminfoEntryCapabilities, AnUnknownOrMissingTerminalIsAConservativeAnsiTerminal) {
  const TerminalCapabilities ansi = TerminalCapabilities::ConservativeAnsi();
  EXPECT_EQ(ReadTerminfoEntry("no-such-terminal-anywhere").capabilities, ansi);
  EXPECT_EQ(ReadTerminfoEntry("").capabilities, ansi);
  EXPECT_EQ(ReadTerminfoEntry(nullptr).capabilities, ansi);
}

}  // namespace
}  // namespace tavix
