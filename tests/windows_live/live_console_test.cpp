// tavix.exe on a live console: Wine gives the program a Windows console on the pseudo-terminal
// it starts in, and draws that console there. The suite reads the picture back twice: as the
// terminal shows it (libvterm) and as the console holds it, attributes included (the console
// driver's record). Keys go in through the terminal, as a typist's would. Whatever the run
// leaves must equal what the Linux build leaves on the same keys in a terminal of its own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console_record.h"
#include "platform/fakes/scratch_directory.h"
#include "platform/screen/terminal_size.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Wine's start-up on a loaded machine takes seconds, the first one after a prefix change more.
constexpr std::chrono::milliseconds kWinePatience = 90s;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    throw std::runtime_error(std::string(name) + " is not set (tools/windows-test.sh sets it)");
  }
  return value;
}

// Wine's drive Z: is the Unix root.
std::string WindowsPath(const fs::path& path) {
  std::string windows = "Z:" + fs::absolute(path).string();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

const ScriptStep kAnswerFirst{"What is the status of CD Shareware Breakthrough ?", "1"};
const ScriptStep kAnswerSecond{"What is the status of CD Games Galore ?", "2"};
const ScriptStep kAnswerThird{"What is the status of CD Clip Art ?", "3"};

struct Outcome {
  int exitCode = -1;
  int bells = 0;  // the terminal's
  FolderFiles files;
  std::vector<std::string> screenRows;  // as each step found it, then at the end
};

// A configured folder, as a second run finds it.
fs::path PrepareFolder(const fs::path& folder) {
  fs::create_directory(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  fs::current_path(previous);
  return folder;
}

std::vector<std::string> Rows(PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= session.Screen().Rows(); ++row) {
    rows.push_back(session.Row(row));
  }
  return rows;
}

// Whether the console driver has recorded a picture that shows `text`.
using RecordShows = std::function<bool(const std::string& text)>;

// Takes the steps in `session`; each prompt must become readable on the terminal first, and in
// the console's record where there is one.
Outcome Drive(PtySession& session, const fs::path& folder, const RunScript& steps,
              std::chrono::milliseconds patience, const RecordShows& recordShows = {}) {
  Outcome outcome;
  for (const ScriptStep& step : steps.Steps()) {
    EXPECT_TRUE(session.WaitForText(step.waitFor, patience))
        << "never readable: " << step.waitFor << "\n"
        << testing::PrintToString(Rows(session));
    if (recordShows) {
      EXPECT_TRUE(session.WaitUntil([&] { return recordShows(step.waitFor); }, patience))
          << "the console never held: " << step.waitFor;
    }
    const auto rows = Rows(session);
    outcome.screenRows.insert(outcome.screenRows.end(), rows.begin(), rows.end());
    session.Send(step.send);
  }
  outcome.exitCode = session.WaitForExit(patience);
  outcome.bells = session.Screen().Bells();
  const auto rows = Rows(session);
  outcome.screenRows.insert(outcome.screenRows.end(), rows.begin(), rows.end());
  outcome.files = FilesIn(folder);
  return outcome;
}

Outcome RunOnLinux(const RunScript& steps, std::vector<std::string> arguments = {}) {
  ScratchDirectory scratch;
  const fs::path folder = PrepareFolder(scratch.Path() / "linux");
  ::setenv("TAVIX_BINARY", Setting("TAVIX_LINUX_BINARY").c_str(), 1);
  PtySession session(folder, {.arguments = std::move(arguments)});
  return Drive(session, folder, steps, PtySession::kPatience);
}

struct WindowsOutcome {
  Outcome outcome;
  std::vector<ConsoleSnapshot> console;
};

// tavix.exe started by the console driver, which first gives the console `attribute` (two hex
// digits, or "-" for the console as Wine makes it).
WindowsOutcome RunOnWine(const RunScript& steps, const std::string& attribute,
                         const std::vector<std::string>& arguments = {}, TerminalSize size = {}) {
  ScratchDirectory scratch;
  const fs::path folder = PrepareFolder(scratch.Path() / "windows");
  const fs::path record = scratch.Path() / "console.txt";
  ::setenv("TAVIX_BINARY", Setting("TAVIX_WINE").c_str(), 1);
  std::vector<std::string> driverArguments = {Setting("TAVIX_CONSOLE_DRIVER"), WindowsPath(record),
                                              attribute, WindowsPath(Setting("TAVIX_EXE"))};
  driverArguments.insert(driverArguments.end(), arguments.begin(), arguments.end());
  PtySession session(
      folder,
      {.arguments = std::move(driverArguments), .columns = size.columns, .rows = size.rows});
  const RecordShows recordShows = [&](const std::string& text) {
    const auto snapshots = ReadConsoleRecord(record);
    const std::u32string wanted(text.begin(), text.end());  // the prompts are ASCII
    return std::any_of(snapshots.begin(), snapshots.end(),
                       [&](const ConsoleSnapshot& s) { return s.RowWith(wanted) >= 0; });
  };
  WindowsOutcome run{Drive(session, folder, steps, kWinePatience, recordShows), {}};
  run.console = ReadConsoleRecord(record);
  return run;
}

// The line the Linux build showed under the title.
std::string DateLine(const Outcome& run) {
  for (const std::string& row : run.screenRows) {
    if (row.rfind("Today is: ", 0) == 0) {
      return row;
    }
  }
  return {};
}

bool HoldsEscape(const std::vector<ConsoleSnapshot>& snapshots) {
  return std::any_of(snapshots.begin(), snapshots.end(), [](const ConsoleSnapshot& snapshot) {
    return snapshot.RowWith(U"\x1b") >= 0;
  });
}

// The snapshot in which the console first showed `text`.
const ConsoleSnapshot* FirstShowing(const std::vector<ConsoleSnapshot>& snapshots,
                                    std::u32string_view text) {
  const auto it = std::find_if(snapshots.begin(), snapshots.end(),
                               [&](const ConsoleSnapshot& s) { return s.RowWith(text) >= 0; });
  return it == snapshots.end() ? nullptr : &*it;
}

// The attributes of the cells of `row` that hold `text`, then of the cells after it.
std::vector<std::uint8_t> TextAttributes(const ConsoleSnapshot& snapshot, int row,
                                         std::u32string_view text) {
  const auto& cells = snapshot.attributes[static_cast<std::size_t>(row)];
  const std::size_t start = snapshot.rows[static_cast<std::size_t>(row)].find(text);
  return {cells.begin() + static_cast<std::ptrdiff_t>(start),
          cells.begin() + static_cast<std::ptrdiff_t>(start + text.size())};
}

std::vector<std::uint8_t> BlankAttributesAfter(const ConsoleSnapshot& snapshot, int row,
                                               std::u32string_view text) {
  const auto& cells = snapshot.attributes[static_cast<std::size_t>(row)];
  const std::size_t end = snapshot.rows[static_cast<std::size_t>(row)].find(text) + text.size();
  return {cells.begin() + static_cast<std::ptrdiff_t>(end), cells.end()};
}

bool AllAre(const std::vector<std::uint8_t>& attributes, std::uint8_t expected) {
  return !attributes.empty() && std::all_of(attributes.begin(), attributes.end(),
                                            [&](std::uint8_t a) { return a == expected; });
}

std::string Hex(std::uint8_t attribute) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", attribute);
  return hex;
}

struct ConsoleColours {
  std::string name;
  std::uint8_t painted;  // what the console holds when tavix.exe starts
  std::uint8_t normal;   // what it takes from that

  friend void PrintTo(const ConsoleColours& colours, std::ostream* out) { *out << colours.name; }
};

class SecondRun : public testing::TestWithParam<ConsoleColours> {};

TEST_P(SecondRun, AnsweringOneTwoThreeShowsEveryLineAndLeavesTheLinuxFiles) {
  const RunScript steps = {kAnswerFirst, kAnswerSecond, kAnswerThird};
  const Outcome onLinux = RunOnLinux(steps);
  const WindowsOutcome onWine = RunOnWine(steps, Hex(GetParam().painted));

  EXPECT_EQ(onWine.outcome.exitCode, onLinux.exitCode);
  EXPECT_EQ(onWine.outcome.files, onLinux.files);
  const std::string dateLine = DateLine(onLinux);
  ASSERT_FALSE(dateLine.empty());
  EXPECT_NE(std::find(onWine.outcome.screenRows.begin(), onWine.outcome.screenRows.end(), dateLine),
            onWine.outcome.screenRows.end())
      << "the terminal never showed: " << dateLine;
  EXPECT_FALSE(HoldsEscape(onWine.console)) << "escape sequences stored as text";

  // As the first question comes, with the date line still above it.
  const std::u32string question = U"What is the status of CD Shareware Breakthrough ?";
  const ConsoleSnapshot* asking = FirstShowing(onWine.console, question);
  ASSERT_NE(asking, nullptr);
  const std::uint8_t background = GetParam().normal & 0x70;
  const int dateRow = asking->RowWith(U"Today is: ");
  ASSERT_GE(dateRow, 0);
  const std::u32string dateText(dateLine.begin(), dateLine.end());  // ASCII
  EXPECT_TRUE(AllAre(TextAttributes(*asking, dateRow, dateText), background | 0x0F));
  EXPECT_TRUE(AllAre(BlankAttributesAfter(*asking, dateRow, dateText), GetParam().normal));
  EXPECT_TRUE(
      AllAre(TextAttributes(*asking, asking->RowWith(question), question), background | 0x0E));
  for (int row = 0; row < dateRow; ++row) {
    if (asking->RowIsBlank(row)) {
      EXPECT_TRUE(AllAre(asking->attributes[static_cast<std::size_t>(row)], GetParam().normal))
          << "blank row " << row + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Consoles, SecondRun,
                         testing::Values(ConsoleColours{"GreyOnBlack", 0x07, 0x07},
                                         ConsoleColours{"WhiteOnBlue", 0x1F, 0x1F},
                                         // the PC's blink bit: a bright background here
                                         ConsoleColours{"WhiteOnBrightBlue", 0x9F, 0x1F}),
                         [](const auto& test) { return test.param.name; });

struct KeyAtPrompt {
  std::string name;
  RunScript steps;

  friend void PrintTo(const KeyAtPrompt& key, std::ostream* out) { *out << key.name; }
};

class KeysAtThePrompts : public testing::TestWithParam<KeyAtPrompt> {};

TEST_P(KeysAtThePrompts, EndTheRunAsOnLinux) {
  const Outcome onLinux = RunOnLinux(GetParam().steps);
  const WindowsOutcome onWine = RunOnWine(GetParam().steps, "-");
  EXPECT_EQ(onWine.outcome.exitCode, onLinux.exitCode);
  EXPECT_EQ(onWine.outcome.files, onLinux.files);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysAtThePrompts,
    testing::Values(KeyAtPrompt{"F1", {kAnswerFirst, {kAnswerSecond.waitFor, "\x1bOP"}}},
                    KeyAtPrompt{"AltN", {{kAnswerFirst.waitFor, "\x1bn"}}},
                    KeyAtPrompt{"CtrlC",
                                {kAnswerFirst, kAnswerSecond, {kAnswerThird.waitFor, "\x03"}}}),
    [](const auto& test) { return test.param.name; });

struct Rejection {
  std::string name;
  std::vector<std::string> arguments;
  RunScript steps;
  std::u32string message;

  friend void PrintTo(const Rejection& rejection, std::ostream* out) { *out << rejection.name; }
};

class Rejections : public testing::TestWithParam<Rejection> {};

// Under Wine Beep returns at once and rings the console's bell: once per alarm, not per slice.
TEST_P(Rejections, ShowTheMessageInTheNormalColoursAndRingOnce) {
  constexpr std::uint8_t kWhiteOnBlue = 0x1F;
  const Outcome onLinux = RunOnLinux(GetParam().steps, GetParam().arguments);
  const WindowsOutcome onWine =
      RunOnWine(GetParam().steps, Hex(kWhiteOnBlue), GetParam().arguments);
  EXPECT_EQ(onWine.outcome.exitCode, onLinux.exitCode);
  EXPECT_EQ(onWine.outcome.files, onLinux.files);
  EXPECT_EQ(onWine.outcome.bells, 1);
  ASSERT_FALSE(onWine.console.empty());
  const ConsoleSnapshot& last = onWine.console.back();
  const int row = last.RowWith(GetParam().message);
  ASSERT_GE(row, 0);
  EXPECT_TRUE(AllAre(TextAttributes(last, row, GetParam().message), kWhiteOnBlue));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, Rejections,
    testing::Values(Rejection{"RefusedParameter", {"-x"}, {}, U"Bad Parameter! Try Again!"},
                    Rejection{"RejectedAnswer", {}, {{kAnswerFirst.waitFor, "x"}}, U"Try Again!"}),
    [](const auto& test) { return test.param.name; });

// A console window smaller than the screen shows the part around the cursor, as a small terminal
// does: each question is readable when it is asked.
TEST(SmallConsole, EveryQuestionIsInSightAndTheFilesAreLinuxs) {
  const RunScript steps = {kAnswerFirst, kAnswerSecond, kAnswerThird};
  const Outcome onLinux = RunOnLinux(steps);
  const WindowsOutcome onWine = RunOnWine(steps, "-", {}, TerminalSize{60, 20});
  EXPECT_EQ(onWine.outcome.exitCode, onLinux.exitCode);
  EXPECT_EQ(onWine.outcome.files, onLinux.files);
}

}  // namespace
}  // namespace tavix
