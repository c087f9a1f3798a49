// Files on shared and slow folders (leases, links) and terminals that push back: the run waits
// them out and ends as it would on a local disk and an ordinary terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "platform/posix/testing/lease_holder.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAnswers = "123";
constexpr const char* kFirstQuestion = "3 = REQUEST";

// The files of a run of the sample site answered 1, 2, 3, in a folder of its own.
FolderFiles UnhinderedFiles() {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  EXPECT_EQ(RunPiped(scratch.Path(), {}, kAnswers).exitCode, 0);
  return FilesIn(scratch.Path());
}

struct LeaseCase {
  const char* file;
  int lease;
};

void PrintTo(const LeaseCase& c, std::ostream* out) {
  *out << c.file << (c.lease == F_RDLCK ? " under a read lease" : " under a write lease");
}

class LeasedFile : public testing::TestWithParam<LeaseCase> {};

// Whichever file another machine's client holds a lease on (Samba's oplocks), the run waits
// until it is let go and writes the usual files.
TEST_P(LeasedFile, IsWaitedForAndTheRunEndsNormally) {
  const FolderFiles expected = UnhinderedFiles();
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  if (!fs::exists(GetParam().file)) {
    ScratchDirectory::WriteFile(GetParam().file, "from the last run\r\n");
  }
  LeaseHolder holder(GetParam().file, GetParam().lease);
  if (!holder.Held()) {
    GTEST_SKIP() << "this file system takes no leases";
  }
  const PipedOutcome outcome = RunPiped(scratch.Path(), {}, kAnswers);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_EQ(FilesIn(scratch.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, LeasedFile,
    testing::Values(LeaseCase{"TAVIX.CFG", F_RDLCK}, LeaseCase{"TAVIX.CFG", F_WRLCK},
                    LeaseCase{"TAVIX.ADD", F_RDLCK}, LeaseCase{"TAVIX.ADD", F_WRLCK},
                    LeaseCase{"ezrom.mas", F_RDLCK}, LeaseCase{"ezrom.mas", F_WRLCK},
                    LeaseCase{"main.clr", F_RDLCK}, LeaseCase{"main.clr", F_WRLCK},
                    LeaseCase{"main.bbs", F_RDLCK}, LeaseCase{"main.bbs", F_WRLCK}));

// A dangling link is a missing file with a place to go: the wizard's site configuration and
// the default extras are made where the link points, and the link stays.
TEST(DanglingLink, AsTheSiteConfigurationGetsTheWizardsFile) {
  ScratchDirectory scratch;
  fs::create_symlink("SITE.CFG", "TAVIX.CFG");
  const PipedOutcome outcome = RunPiped(scratch.Path(), {}, FirstRunOfOneCd("Board").PipedKeys());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_TRUE(fs::is_symlink("TAVIX.CFG"));
  EXPECT_EQ(FirstLines(ScratchDirectory::ReadFile("SITE.CFG"), 3), "Board\r\n1\r\n\r\n");
}

TEST(DanglingLink, AsTheExtrasGetsTheDefaultExtras) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  fs::create_symlink("extras/TAVIX.TXT", "TAVIX.ADD");
  fs::create_directory("extras");
  const PipedOutcome outcome = RunPiped(scratch.Path(), {}, "123x");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_TRUE(fs::is_symlink("TAVIX.ADD"));
  EXPECT_EQ(ScratchDirectory::ReadFile("extras/TAVIX.TXT"),
            "DISKS\r\n;Add any more options here.\r\n;Thank You for using TAVIX!\r\n");
}

enum class Link { kHard, kSymbolic };

class ExtrasThatAreTheMasterList : public testing::TestWithParam<Link> {};

// The master list merged into itself: what it held when the merge began, once. The file size
// limit turns a merge that never ends into a failed run instead of a full disk.
TEST_P(ExtrasThatAreTheMasterList, MergeWhatTheyHeldOnceAndTheRunEnds) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("ezrom.mas", "");
  if (GetParam() == Link::kHard) {
    fs::create_hard_link("ezrom.mas", "TAVIX.ADD");
  } else {
    fs::create_symlink("ezrom.mas", "TAVIX.ADD");
  }
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  const rlimit limit{64 * 1024, previous.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
  const PipedOutcome outcome = RunPiped(scratch.Path(), {}, kAnswers);  // the limit goes along
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  const std::string master = ScratchDirectory::ReadFile("ezrom.mas");
  const std::string before = master.substr(0, master.size() / 2);
  EXPECT_EQ(LineCount(before), 4u) << master;  // the header and the three CDs
  EXPECT_EQ(master, before + before);
}

INSTANTIATE_TEST_SUITE_P(HardAndSymbolic, ExtrasThatAreTheMasterList,
                         testing::Values(Link::kHard, Link::kSymbolic),
                         [](const testing::TestParamInfo<Link>& param) {
                           return param.param == Link::kHard ? "HardLink" : "SymbolicLink";
                         });

// The screen at the first question, once it has settled.
std::vector<std::string> ScreenAtTheFirstQuestion(PtySession& session) {
  EXPECT_TRUE(session.WaitForText(kFirstQuestion)) << session.Output();
  session.WaitUntil([] { return false; }, std::chrono::milliseconds(300));
  std::vector<std::string> rows;
  for (int row = 1; row <= session.Screen().Rows(); ++row) {
    rows.push_back(session.Row(row));
  }
  return rows;
}

std::string HeldTerminalLauncher() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "tavix_held_terminal").string();
}

// A terminal left non-blocking and held by XOFF takes nothing for a while: the output waits for
// it, and after XON the screen is the one an ordinary terminal shows, title and question.
TEST(HeldTerminal, ShowsEveryByteOnceItGoesOn) {
  std::vector<std::string> unhindered;
  {
    ScratchDirectory scratch;
    ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
    ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
    PtySession session(scratch.Path(), {});
    unhindered = ScreenAtTheFirstQuestion(session);
    session.Send("\x03");
    session.WaitForExit();
  }
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  // The launcher execs the program it is given; the session runs the launcher.
  const std::string binary = PtySession::Binary();
  const std::string launcher = HeldTerminalLauncher();
  ::setenv("TAVIX_BINARY", launcher.c_str(), 1);
  PtySession session(scratch.Path(), {.arguments = {binary}});
  ::setenv("TAVIX_BINARY", binary.c_str(), 1);
  EXPECT_FALSE(session.WaitForText(kFirstQuestion, std::chrono::milliseconds(500)));
  const int terminal =
      ::open(("/proc/" + std::to_string(session.Pid()) + "/fd/1").c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::tcflow(terminal, TCOON), 0);
  ::close(terminal);
  EXPECT_EQ(ScreenAtTheFirstQuestion(session), unhindered);
  session.Send(kAnswers);
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

}  // namespace
}  // namespace tavix
