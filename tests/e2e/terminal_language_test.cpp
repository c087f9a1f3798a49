// The terminal's own language: what TERM's terminfo entry and the locale's charset let the
// display send. Whatever the terminal, the files are the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"

namespace tavix {
namespace {

struct Outcome {
  // Stays -1 until the run has been waited for, so an unfilled outcome cannot pass for success.
  int exitCode = -1;
  std::string output;  // every byte the terminal was sent
  FolderFiles files;
};

// A second run of the sample site, answering the three CDs, in a terminal that has
// `environment`.
Outcome AnswerThreeCds(const std::vector<std::string>& environment) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(), {.environment = environment});
  // Each CD gets a different key, so one run covers three different answers.
  for (const char* answer : {"1", "2", "3"}) {
    EXPECT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
    session.Send(answer);
    EXPECT_TRUE(session.WaitForText("You picked")) << session.Output();
  }
  Outcome run;
  // The exit is waited for before the output and the folder are read, so that both hold the whole
  // run.
  run.exitCode = session.WaitForExit();
  run.output = session.Output();
  run.files = FilesIn(scratch.Path());
  return run;
}

bool HasByte(const std::string& bytes, unsigned char low, unsigned char high) {
  return std::any_of(bytes.begin(), bytes.end(), [&](char c) {
    // A plain char may be signed, where 0x9B reads as -101 and would fall below a bound of 0x80;
    // the cast makes it 155. Both bounds are inclusive.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
  });
}

// Finds REP, the sequence that repeats the character before it: ESC [, an optional count, then b.
// A count of 12 matches, while two parameters such as 1;2 do not.
bool HasRepeat(const std::string& bytes) {
  return std::regex_search(bytes, std::regex("\x1b\\[[0-9]*b"));
}

// One case: a terminal's environment and a check that returns true when the output holds what that
// terminal must not be sent.
struct Terminal {
  std::string name;
  std::vector<std::string> environment;
  // What the output must not hold.
  bool (*forbidden)(const std::string& output);
  std::string forbiddenText;

  // GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
  // as raw bytes.
  friend void PrintTo(const Terminal& terminal, std::ostream* out) { *out << terminal.name; }
};

class TerminalLanguage : public testing::TestWithParam<Terminal> {};

TEST_P(TerminalLanguage, SpeaksOnlyWhatTheTerminalUnderstandsAndWritesTheSameFiles) {
  const Outcome reference = AnswerThreeCds({"LC_ALL=C.UTF-8"});
  ASSERT_EQ(reference.exitCode, 0);
  // Without a REP here, its absence in the Screen case would prove nothing: the program might
  // simply not send one in this run.
  ASSERT_TRUE(HasRepeat(reference.output)) << "the reference terminal takes REP";

  const Outcome run = AnswerThreeCds(GetParam().environment);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.files, reference.files);
  EXPECT_FALSE(GetParam().forbidden(run.output)) << GetParam().forbiddenText;
}

// The checks are a plain function or lambdas without captures, which convert to the function
// pointer in Terminal. The Latin-1 case forbids just 0x80 to 0x9F because that charset's printable
// characters start again at 0xA0, while the C locale's case forbids the whole upper half. The
// names become part of the test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalLanguage,
    testing::Values(Terminal{"Dumb",
                             {"TERM=dumb", "LC_ALL=C.UTF-8"},
                             [](const std::string& out) {
                               return out.find('\x1b') != std::string::npos;
                             },
                             "an escape byte"},
                    Terminal{"Screen", {"TERM=screen", "LC_ALL=C.UTF-8"}, HasRepeat, "a REP"},
                    Terminal{"CLocale",
                             {"LC_ALL=C"},
                             [](const std::string& out) { return HasByte(out, 0x80, 0xFF); },
                             "a byte from 0x80 up"},
                    Terminal{"Latin1",
                             {"LC_ALL=fr_FR.ISO-8859-1"},
                             [](const std::string& out) { return HasByte(out, 0x80, 0x9F); },
                             "a C1 control byte"}),
    [](const auto& test) { return test.param.name; });

// A terminal that cannot place its cursor is a glass teletype: typing shows as it is typed and
// Backspace takes the character off the screen, before any Enter.
TEST(TerminalLanguageSetting, OnADumbTerminalTypingAndBackspaceShowAtOnce) {
  ScratchDirectory scratch;
  PtySession session(scratch.Path(), {.environment = {"TERM=dumb", "LC_ALL=C.UTF-8"}});
  ASSERT_TRUE(session.WaitForText("Would you like to create one now?")) << session.Output();
  session.Send("y");
  ASSERT_TRUE(session.WaitForText("What is the name of your BBS?")) << session.Output();
  // The last letter is a slip to be erased, and no Enter follows, so seeing the text proves that
  // typing shows before the line is ended.
  session.Send("Nighx");
  EXPECT_TRUE(session.WaitForText("Nighx")) << session.Output();
  // 0x7f is DEL, the byte the Backspace key sends on many terminals.
  session.Send("\x7f");
  EXPECT_TRUE(session.WaitUntil([&] { return !session.ScreenContains("Nighx"); }))
      << session.Output();
  // Added to the "Nigh" left after the Backspace, this makes "Night Owl"; \r is Enter.
  session.Send("t Owl\r");
  ASSERT_TRUE(session.WaitForText("How many CD's do you have?")) << session.Output();
  EXPECT_TRUE(session.ScreenContains("Night Owl"));
  // Ctrl-C ends the wizard before it is complete, and the run is then expected to exit with 255.
  session.Send("\x03");
  EXPECT_EQ(session.WaitForExit(), 255);
  // Not one escape byte is allowed in the whole run, so the erasing above has to be done with
  // plain control characters.
  EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << session.Output();
}

TEST(TerminalLanguageSetting, TheTitleIsFramedInStandInsUnderTheCLocale) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  PtySession session(scratch.Path(), {.environment = {"LC_ALL=C"}});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  // The C locale has no line-drawing characters, so the frame's corner and edge come out as + and
  // -.
  EXPECT_TRUE(session.ScreenContains("+-----")) << session.Output();
  EXPECT_TRUE(session.ScreenContains("TAVIX CD-ROM door menu tool"));
}

// Taken for a conservative ANSI terminal: no REP, which not every ANSI terminal has.
TEST(TerminalLanguageSetting, AMissingOrUnknownTermIsAnAnsiTerminal) {
  const Outcome reference = AnswerThreeCds({"LC_ALL=C.UTF-8"});
  // A bare name without a value stands for the variable being unset; the second entry is a name
  // terminfo does not know.
  for (const char* term : {"TERM", "TERM=no-such-terminal"}) {
    const Outcome run = AnswerThreeCds({term, "LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exitCode, 0) << term;
    EXPECT_EQ(run.files, reference.files) << term;
    EXPECT_FALSE(HasRepeat(run.output)) << term;
  }
}

}  // namespace
}  // namespace tavix
