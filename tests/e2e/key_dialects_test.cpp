// Keys as terminals of every kind send them, and typed bytes as the locale reads them: the real
// binary in a pseudo-terminal, or with its keys piped in.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"

namespace tavix {
namespace {

// Types the BBS name as these pieces, with the pause before each, and finishes the wizard.
std::string BbsNameStored(
    const std::vector<std::pair<std::chrono::milliseconds, std::string>>& pieces) {
  ScratchDirectory scratch;
  PtySession session(scratch.Path(), {});
  EXPECT_TRUE(session.WaitForText("Would you like to create one now?")) << session.Output();
  session.Send("y");
  EXPECT_TRUE(session.WaitForText("What is the name of your BBS?")) << session.Output();
  for (const auto& [pause, bytes] : pieces) {
    std::this_thread::sleep_for(pause);
    session.Send(bytes);
  }
  if (!Play(session, FirstRunOfOneCd().After("What is the name of your BBS?"))) {
    ADD_FAILURE() << session.Output();
    return {};
  }
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  const std::string config = ScratchDirectory::ReadFile("TAVIX.CFG");
  return config.substr(0, config.find("\r\n"));
}

using std::chrono::milliseconds;
constexpr milliseconds kAtOnce{0};

TEST(KeyDialects, AltWithBackspaceOrEnterIsAnAltKeyThatLeavesTheLineAlone) {
  EXPECT_EQ(BbsNameStored({{kAtOnce, "ab"},
                           {kAtOnce, "\x1b\x7f"},
                           {kAtOnce, "c"},
                           {kAtOnce, "\x1b\r"},
                           {kAtOnce, "d"},
                           {kAtOnce, "\r"}}),
            "abcd");
}

// A slow link splits the cursor key; the Esc must not wipe the line, nor "[A" reach the file.
TEST(KeyDialects, ASequenceSplitAcrossReadsIsOneKey) {
  EXPECT_EQ(BbsNameStored(
                {{kAtOnce, "ab"}, {kAtOnce, "\x1b"}, {milliseconds(80), "[A"}, {kAtOnce, "cd\r"}}),
            "abcd");
}

// The keypad's Enter sends LF under tmux (numeric keypad) and in Alacritty; so does Ctrl-J.
TEST(KeyDialects, LfIsEnterAndCrLfOneEnter) {
  EXPECT_EQ(BbsNameStored({{kAtOnce, "Night Owl\n"}}), "Night Owl");
  EXPECT_EQ(BbsNameStored({{kAtOnce, "Night Owl\r\n"}}), "Night Owl");
}

// A script written the Unix way, or a keys file written on DOS, runs as one ended by CR.
TEST(KeyDialects, APipedScriptWithLfOrCrLfLinesMakesTheFilesOfCrLines) {
  const std::string keys = "yMy BBS\r1\rDisc\rD\rC:\\D\\EZROM.CFG\r>5\rF\ry 1x";
  const auto filesFrom = [](const std::string& script) {
    ScratchDirectory scratch;
    const PipedOutcome outcome = RunPiped(scratch.Path(), {}, script);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    return FilesIn(scratch.Path());
  };
  const FolderFiles expected = filesFrom(keys);
  ASSERT_EQ(expected.count("TAVIX.CFG"), 1u);
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    std::string script;
    for (const char c : keys) {
      script += c == '\r' ? lineEnd : std::string(1, c);
    }
    EXPECT_EQ(filesFrom(script), expected) << testing::PrintToString(lineEnd);
  }
}

struct StatusKey {
  std::string name;
  std::string bytes;
  int exitCode;
  std::string answer;

  friend void PrintTo(const StatusKey& key, std::ostream* out) { *out << key.name; }
};

class StatusKeys : public testing::TestWithParam<StatusKey> {};

TEST_P(StatusKeys, AnswerTheStatusPrompt) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  session.Send(GetParam().bytes);
  ASSERT_TRUE(session.WaitForText(GetParam().answer)) << session.Output();
  if (GetParam().exitCode == 0) {
    ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?"));
    session.Send("23");
  }
  EXPECT_EQ(session.WaitForExit(), GetParam().exitCode) << session.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, StatusKeys,
    testing::Values(StatusKey{"ShiftTab", "\x1b[Z", 1, "Try Again!"},
                    StatusKey{"ShiftF3OfTheLinuxConsole", "\x1b[25~", 1, "Try Again!"},
                    StatusKey{"ASequenceNothingNames", "\x1b[?1;2c", 1, "Try Again!"},
                    StatusKey{"KeypadOneInApplicationMode", "\x1bOq", 0, "You picked ON !"}),
    [](const testing::TestParamInfo<StatusKey>& keyInfo) { return keyInfo.param.name; });

// Sets a locale variable for the runs of one test, and puts it back.
class LocaleVariable {
 public:
  LocaleVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      saved_ = old;
    }
    setenv(name, value, 1);
  }
  ~LocaleVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

std::string PipedBbsName(const std::string& typedName) {
  ScratchDirectory scratch;
  RunPiped(scratch.Path(), {}, FirstRunOfOneCd(typedName).PipedKeys());
  const std::string config = ScratchDirectory::ReadFile("TAVIX.CFG");
  return config.substr(0, config.find("\r\n"));
}

TEST(TypedCharset, AByteThatIsNoUtf8IsItsCodePage437Character) {
  const LocaleVariable locale("LC_ALL", "C.UTF-8");
  EXPECT_EQ(PipedBbsName("\x82x"), "\x82x");
  EXPECT_EQ(PipedBbsName("\xc3\xa9t\xc3\xa9"), "\x82t\x82");
}

// The locale need not be installed here: its name tells the charset.
TEST(TypedCharset, Latin1IsReadAsLatin1) {
  const LocaleVariable locale("LC_ALL", "fr_FR.ISO-8859-1");
  EXPECT_EQ(PipedBbsName("\xe9t\xe9"), "\x82t\x82");
}

}  // namespace
}  // namespace tavix
