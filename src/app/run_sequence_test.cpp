/*
 * Drives RunTavix from start to end on in-memory files, a scripted keyboard and a display that
 * records each byte with its colour attribute. A test first writes the site and extras files and
 * queues the keys, since the call returns only when the run is over, and then compares the exit
 * code, the screen and the generated files. The last part builds its own console and display, to
 * start from other colours or to raise a break in the middle of a line.
 */
#include "app/run_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fakes/fake_platform.h"

namespace tavix {
namespace {

using Parameters = std::vector<std::string>;

// Builds a site file of three opening lines and six lines for each record; record 2 is "CD 2",
// "K2", "C:\CD2\EZROM.CFG", ">12", "E" and an empty line. The count is text and independent of the
// number of records, so a test can make the two disagree or give a count that is no number.
std::string SiteConfigOf(const std::string& count, int records) {
  std::string file = "The Board\r\n" + count + "\r\n\r\n";
  for (int i = 1; i <= records; ++i) {
    const std::string n = std::to_string(i);
    file += "CD " + n + "\r\nK" + n + "\r\nC:\\CD" + n + "\\EZROM.CFG\r\n>1" + n + "\r\nE\r\n\r\n";
  }
  return file;
}

// With TAVIX.CFG in place the run skips the wizard. The two lines of TAVIX.ADD are the ones a
// complete run puts at the end of ezrom.mas.
void WriteSetup(InMemoryFileSystem& files, const std::string& config) {
  files.WriteFile("TAVIX.CFG", config);
  files.WriteFile("TAVIX.ADD", "DISKS\r\n;extra\r\n");
}

struct Run : testing::Test {
  FakePlatform fake;

  RunOutcome RunWith(const std::string& keys, const Parameters& parameters = {}) {
    fake.keyboard.Type(keys);
    return RunTavix(fake.platform, parameters);
  }
  std::vector<std::string> Lines() const { return fake.display.Lines(); }
  int CountLines(const std::string& text) const {
    const auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  // A search by rfind from position 0 can match only at the start of a line, so this counts the
  // questions whatever CD name follows.
  int StatusQuestions() const {
    const auto lines = Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("What is the status of CD ", 0) == 0;
    }));
  }
  // Splits a file at CR LF and drops a tail that has no line end. For "a\r\nb\r\n" the start moves
  // from 0 to 3 to 6 and the result is "a" and "b"; an empty file gives no lines.
  std::vector<std::string> FileLines(const std::string& name) const {
    std::vector<std::string> lines;
    const std::string bytes = fake.files.ReadFile(name);
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
  }
};

// The keys 1, 2 and 3 answer the three CDs in turn, giving ON, OFF and REQ in ezrom.mas. Only the
// first answer brings up the notice to insert a disc.
TEST_F(Run, ACompleteRunAsksEveryCdAndEndsWithTheClosingScreen) {
  WriteSetup(fake.files, SiteConfigOf("3", 3));
  const RunOutcome outcome = RunWith("123");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.report, "");
  EXPECT_EQ(StatusQuestions(), 3);
  EXPECT_EQ(CountLines("Please put CD CD 1 in the E drive..."), 1);
  EXPECT_EQ(
      FileLines("ezrom.mas"),
      (std::vector<std::string>{"DISKS", "K1   ON    >11   0   C:\\CD1\\EZROM.CFG",
                                "K2   OFF   >12   0   C:\\CD2\\EZROM.CFG",
                                "K3   REQ   >13   0   C:\\CD3\\EZROM.CFG", "DISKS", ";extra"}));
  // Three header lines, one line for each CD and two footer lines.
  EXPECT_EQ(FileLines("main.bbs").size(), 3u + 3u + 2u);

  // The closing screen, word for word, is the end of what the run wrote.
  const std::vector<std::string> closingScreen = {
      "",
      "",
      "TAVIX VERSION 3.1b",
      "Dedicated to every sysop who keeps a board online.",
      "Comments and ideas are always welcome:",
      "tell the TAVIX project what you think.",
      "",
      "Written by the TAVIX project.",
      "It has no postal address: it lives in its source",
      "repository, with the README beside the program.",
      "",
      "Report a fault in the project's issue tracker,",
      "ask a question there, or send a change against",
      "the repository; the README says how.",
      "",
      "The latest version is in the project repository.",
      "Want custom menus for your board? Describe them",
      "in an issue and we will see what we can do.",
      "Try the -RED parameter!",
      "Don't forget to put your CD's in the correct drives!",
      " ",
      "",  // the cursor waits at the start of the next line
  };
  const auto lines = Lines();
  // Stops the test here if the screen is too short, because the iterator arithmetic below would
  // otherwise go back past the first line.
  ASSERT_GE(lines.size(), closingScreen.size());
  EXPECT_EQ(std::vector<std::string>(
                lines.end() - static_cast<std::ptrdiff_t>(closingScreen.size()), lines.end()),
            closingScreen);
  EXPECT_EQ(fake.console.Screen().TextAttribute(), 0x07);
}

// The title is drawn before the date is shown, yet the date is the first recorded line, so the
// title must not appear in the recorded text. The attribute 0x0F is the white that RunSequence
// sets just before ShowToday.
TEST_F(Run, TheTitleAndTheDateLineComeFirstOnAClearedScreen) {
  WriteSetup(fake.files, SiteConfigOf("1", 1));
  fake.clock.today = CalendarDate{2025, 1, 1, 3};
  RunWith("2");
  EXPECT_EQ(fake.display.clears, 1);
  EXPECT_EQ(Lines().front(), "Today is: Wednesday, 1/1/2025");
  EXPECT_EQ(fake.display.attributes.front(), 0x0F);
}

TEST_F(Run, ThePassCountFollowsTheCountLine) {
  struct Case {
    std::string countLine;
    int records;
    int passes;
  };
  // A count that is zero, negative or not a number still gives one pass. A count above the number
  // of records is followed in full: "5" with two records asks five times.
  const Case cases[] = {{"3", 3, 3}, {"0", 2, 1}, {"-4", 2, 1}, {"x", 2, 1}, {"5", 2, 5}};
  for (const Case& c : cases) {
    // Each case gets its own platform, so no files, keys or screen text carry over from the case
    // before.
    FakePlatform fresh;
    WriteSetup(fresh.files, SiteConfigOf(c.countLine, c.records));
    // Queues exactly one key for each expected pass. A pass too few would leave a key over, which
    // the KeysLeft check at the end of the loop reports.
    fresh.keyboard.Type(std::string(static_cast<std::size_t>(c.passes), '2'));
    EXPECT_EQ(RunTavix(fresh.platform, {}).exitCode, 0) << c.countLine;
    const auto lines = fresh.display.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("What is the", 0) == 0; }),
              c.passes)
        << c.countLine;
    // Passes beyond the last record have an empty CD name, which leaves two blanks before the
    // question mark.
    if (c.passes > c.records) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "What is the status of CD  ?"), lines.end());
    }
    EXPECT_EQ(fresh.keyboard.KeysLeft(), 0u);
  }
}

// The first CD is answered with 1 and the second with a key that is refused. Each generated file
// then holds its header and the line of the first CD, for example 3 + 1 lines in main.bbs, and the
// site file is unchanged.
TEST_F(Run, ARejectedKeyLeavesHeadersAndAnsweredLinesWithoutFootersOrExtras) {
  WriteSetup(fake.files, SiteConfigOf("3", 3));
  const std::string config = fake.files.ReadFile("TAVIX.CFG");
  const RunOutcome outcome = RunWith("1x");
  EXPECT_EQ(outcome.exitCode, 1);
  // The last element is the empty line where the cursor waits, so the last written line is the one
  // before it.
  EXPECT_EQ(Lines().end()[-2], "Try Again!");
  EXPECT_EQ(FileLines("ezrom.mas").size(), 2u);
  EXPECT_EQ(FileLines("main.clr").size(), 4u + 1u);
  EXPECT_EQ(FileLines("main.bbs").size(), 3u + 1u);
  EXPECT_EQ(fake.files.ReadFile("TAVIX.CFG"), config);
}

// By the time main.bbs refuses to be written, ezrom.mas and main.clr already hold their headers,
// but no question has been asked. The old content of main.bbs must survive, and only the start of
// the report is compared, up to the colon of the address.
TEST_F(Run, AReadOnlyGeneratedFileEndsTheRunWithError005) {
  WriteSetup(fake.files, SiteConfigOf("1", 1));
  fake.files.WriteFile("main.bbs", "old");
  fake.files.SetAccess("main.bbs", InMemoryFileSystem::Access::kReadOnly);
  const RunOutcome outcome = RunWith("1");
  EXPECT_EQ(outcome.exitCode, 5);
  EXPECT_EQ(outcome.report.rfind("Runtime error 005 at 0000:", 0), 0u) << outcome.report;
  EXPECT_EQ(FileLines("ezrom.mas"), (std::vector<std::string>{"DISKS"}));
  EXPECT_EQ(FileLines("main.clr").size(), 4u);
  EXPECT_EQ(fake.files.ReadFile("main.bbs"), "old");
  EXPECT_EQ(StatusQuestions(), 0);
}

// FileExists cannot open a write-only file for reading, so the run goes to the wizard, and the
// keys below are meant for it. The run must end with code 5 and leave the bytes of the file as
// they were.
TEST_F(Run, AnUnreadableSiteConfigurationIsLeftAloneAndTheRunEndsWith005) {
  fake.files.WriteFile("TAVIX.CFG", "secret\r\n");
  fake.files.SetAccess("TAVIX.CFG", InMemoryFileSystem::Access::kWriteOnly);
  const RunOutcome outcome = RunWith(
      "y"
      "Board\r"
      "1\r");
  EXPECT_EQ(outcome.exitCode, 5);
  EXPECT_EQ(fake.files.ReadFile("TAVIX.CFG"), "secret\r\n");
}

TEST_F(Run, AFirstRunInAnEmptyFolderGoesThroughTheWizardToTheEnd) {
  // The wizard, then Alt-N (scan code 49, the character '1') at its last key answers the
  // first status prompt, as on the PC.
  fake.keyboard.Type(
      "y"
      "My BBS\r"
      "1\r"
      "Disc\r"
      "D\r"
      "C:\\D\\EZROM.CFG\r"
      ">5\r"
      "F\r"
      "y");
  fake.keyboard.Press(Key{0, 49});
  fake.keyboard.Type("x");  // the key that ends the extras warning
  const RunOutcome outcome = RunTavix(fake.platform, {});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
  // The three opening lines and the six lines of one record, the same layout that SiteConfigOf
  // builds.
  EXPECT_EQ(FileLines("TAVIX.CFG").size(), 9u);
  EXPECT_EQ(CountLines("You picked ON !"), 1);
  // No TAVIX.ADD was written beforehand, so the closing DISKS and the two lines that start with a
  // semicolon come from the run itself.
  EXPECT_EQ(
      FileLines("ezrom.mas"),
      (std::vector<std::string>{"DISKS", "D   ON    >5   0   C:\\D\\EZROM.CFG", "DISKS",
                                ";Add any more options here.", ";Thank You for using TAVIX!"}));
  EXPECT_EQ(fake.keyboard.KeysLeft(), 0u);
}

// The queued key is there to show that it stays unread: the run ends before the screen is cleared,
// a question is asked or ezrom.mas is made.
TEST_F(Run, ARefusedParameterTouchesNothing) {
  WriteSetup(fake.files, SiteConfigOf("1", 1));
  const RunOutcome outcome = RunWith("1", {"/red"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(fake.display.clears, 0);
  EXPECT_EQ(fake.display.text, "Bad Parameter! Try Again!\r\n");
  EXPECT_FALSE(fake.files.Exists("ezrom.mas"));
  EXPECT_EQ(fake.keyboard.KeysLeft(), 1u);
}

// The attribute of each byte of `line` and its line end, where the console first wrote them.
std::vector<std::uint8_t> AttributesOfLine(const RecordingDisplay& display, std::string_view line) {
  // The line end is part of the search, so text that merely begins with the line does not match.
  // The display keeps one attribute for each byte of text, which lets the offset found in the text
  // serve for the attributes too.
  const std::string written = std::string(line) + "\r\n";
  const std::size_t at = display.text.find(written);
  if (at == std::string::npos) {
    ADD_FAILURE() << "never written: " << line;
    // An empty result makes the caller's comparison fail as well, instead of reading attributes
    // from an offset that does not exist.
    return {};
  }
  const auto first = display.attributes.begin() + static_cast<std::ptrdiff_t>(at);
  return {first, first + static_cast<std::ptrdiff_t>(written.size())};
}

// The two extra entries stand for the CR and LF that AttributesOfLine includes.
std::vector<std::uint8_t> Uniform(std::string_view line, std::uint8_t attribute) {
  return std::vector<std::uint8_t>(line.size() + 2, attribute);
}

struct ColourCase {
  const char* name;
  std::vector<std::string> parameters;
  std::uint8_t normal;  // the colours under the cursor at start

  // Lets googletest print a failing case by its name.
  friend void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }
};

// Holds the parts of a platform without the console, because the test must build the console with
// the starting colours of its case.
struct ClosingColours : testing::TestWithParam<ColourCase> {
  FakeKeyboard keyboard;
  RecordingDisplay display;
  FakeClock clock;
  RecordingTone tone{clock};
  InMemoryFileSystem files;
};

// The count message follows the date line, after the normal colours are back; the closing screen
// sets its own colours whatever the theme, and each keeps the normal background.
TEST_P(ClosingColours, TheCountMessageAndTheClosingScreenShowInTheirColours) {
  const ColourCase& c = GetParam();
  Console console{display, keyboard, c.normal};
  Platform platform{console, tone, clock, files};
  // The count "x" is no number, which brings up the count message and leaves a single pass, so one
  // key is enough.
  WriteSetup(files, SiteConfigOf("x", 1));
  keyboard.Type("2");
  ASSERT_EQ(RunTavix(platform, c.parameters).exitCode, 0);

  // The mask 0x70 keeps the background bits and drops the foreground. From 0x17 it leaves 0x10, so
  // white becomes 0x1F and light blue 0x19; from 0x07 it leaves 0, giving 0x0F and 0x09.
  const std::uint8_t background = c.normal & 0x70;
  const std::uint8_t white = background | 0x0F;
  const std::uint8_t lightBlue = background | 0x09;
  const std::string_view countMessage = "Error retrieving number of cd's in TAVIX.CFG";
  EXPECT_EQ(AttributesOfLine(display, countMessage), Uniform(countMessage, c.normal));

  const std::vector<std::string> lines = display.Lines();
  const auto closing = std::find(lines.begin(), lines.end(), "TAVIX VERSION 3.1b");
  ASSERT_NE(closing, lines.end());
  // Covers the version line, the 15 credit lines taken over by the loop and the three lines added
  // after it, so the loop cannot run past the end.
  ASSERT_GE(lines.end() - closing, 19);
  std::vector<std::pair<std::string, std::uint8_t>> expected = {{*closing, white}};
  for (auto credit = closing + 1; credit != closing + 16; ++credit) {
    expected.emplace_back(*credit, lightBlue);
  }
  expected.emplace_back("Try the -RED parameter!", lightBlue);
  expected.emplace_back("Don't forget to put your CD's in the correct drives!", white);
  expected.emplace_back(" ", c.normal);
  // The closing screen is the end of what the console wrote, line by line in these colours.
  std::size_t at = display.text.rfind("TAVIX VERSION 3.1b\r\n");
  // Each round moves past one line and its CR LF, so the lines must follow one another without a
  // gap. After the last one the offset must equal the size of the whole text.
  for (const auto& [line, attribute] : expected) {
    const std::size_t length = line.size() + 2;
    ASSERT_EQ(display.text.substr(at, length), line + "\r\n");
    const auto first = display.attributes.begin() + static_cast<std::ptrdiff_t>(at);
    EXPECT_EQ(std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(length)),
              Uniform(line, attribute))
        << '"' << line << '"';
    at += length;
  }
  EXPECT_EQ(at, display.text.size()) << "nothing after the closing screen";
}

INSTANTIATE_TEST_SUITE_P(Themes, ClosingColours,
                         testing::Values(ColourCase{"Standard", {}, 0x07},
                                         ColourCase{"RedOnBlue", {"-red"}, 0x17}),
                         [](const testing::TestParamInfo<ColourCase>& instance) {
                           return std::string(instance.param.name);
                         });

// A keyboard whose Ctrl-Break comes while the console writes a given line: the flag goes up as
// the line reaches the display, between two checks, as the keyboard interrupt would raise it.
class BreakDuringLine : public FakeKeyboard {
 public:
  void Raise() { raised_ = true; }
  // Reading the flag also clears it, so one Raise is reported once. Breaks that the base class
  // knows of are still passed on.
  bool TakeBreak() override { return std::exchange(raised_, false) || FakeKeyboard::TakeBreak(); }

 private:
  bool raised_ = false;
};

// Keeps a reference to the keyboard, so the keyboard must outlive the display.
class BreakingDisplay : public RecordingDisplay {
 public:
  BreakingDisplay(BreakDuringLine& keyboard, std::string line)
      : keyboard_(keyboard), line_(std::move(line)) {}
  void Wrote(std::string_view bytes, std::uint8_t attribute) override {
    RecordingDisplay::Wrote(bytes, attribute);
    // Matches only when a single call carries the text of the line alone, without its line end.
    // The line is recorded before the break is raised, so it is always in the output.
    if (bytes == line_) {
      keyboard_.Raise();
    }
  }

 private:
  BreakDuringLine& keyboard_;
  std::string line_;
};

// The chosen lines reach from the first question to the very last line of the closing screen,
// where a break must still turn the exit code into 255.
TEST(BreakDuringAConsoleLine, EndsTheRunRightAfterThatLine) {
  const std::string lines[] = {
      "What is the status of CD CD 1 ?",
      "You picked OFF!",
      "TAVIX VERSION 3.1b",
      "Don't forget to put your CD's in the correct drives!",
      " ",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    InMemoryFileSystem files;
    WriteSetup(files, SiteConfigOf("2", 2));
    BreakDuringLine keyboard;
    BreakingDisplay display(keyboard, line);
    Console console{display, keyboard};
    FakeClock clock;
    RecordingTone tone{clock};
    Platform platform{console, tone, clock, files};
    keyboard.Type("22");
    const RunOutcome outcome = RunTavix(platform, {});
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_EQ(outcome.report, "");
    // The line end still comes out after the break is raised; then ^C follows and nothing of the
    // later steps.
    const std::string ending = line + "\r\n^C\r\n";
    ASSERT_GE(display.text.size(), ending.size());
    EXPECT_EQ(display.text.substr(display.text.size() - ending.size()), ending);
  }
}

}  // namespace
}  // namespace tavix
