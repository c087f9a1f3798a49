// Files that are no plain files, a file size limit and a break that cuts into a file operation:
// the run ends at the right place with the right number, and never hangs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

// The failure report in the output, or an empty text.
std::string Report(const std::string& output) {
  const std::size_t at = output.find("Runtime error ");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('.', at) - at);
}

enum class StandIn { kFifo, kDirectory };

void PutInPlace(const std::string& name, StandIn standIn) {
  fs::remove(name);
  if (standIn == StandIn::kFifo) {
    ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
  } else {
    fs::create_directory(name);
  }
}

struct StandInCase {
  const char* file;
  bool duringTheRun;    // at the first status prompt, else before the run
  const char* waitFor;  // before the keys go: typed ahead of the raw mode, they would be cooked
  const char* keys;
};

void PrintTo(const StandInCase& c, std::ostream* out) {
  *out << c.file << (c.duringTheRun ? " swapped in during the run" : " before the run");
}

struct Ending {
  int exitCode = -1;  // -1: still running when the patience ran out
  std::string report;
};

Ending RunWithStandIn(const StandInCase& c, StandIn standIn) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  if (!c.duringTheRun) {
    PutInPlace(c.file, standIn);
  }
  PtySession session(scratch.Path(), {});
  EXPECT_TRUE(session.WaitForText(c.waitFor)) << session.Output();
  if (c.duringTheRun) {
    PutInPlace(c.file, standIn);
  }
  session.Send(c.keys);
  const int exitCode = session.WaitForExit(std::chrono::seconds(10));
  return Ending{exitCode, Report(session.Output())};
}

constexpr const char* kPrompt = "3 = REQUEST";

class FifoStandIn : public testing::TestWithParam<StandInCase> {};

// A FIFO is refused at its open like a directory: error 5 at the same place, no wait.
TEST_P(FifoStandIn, IsRefusedAtItsOpenLikeADirectory) {
  const Ending fifo = RunWithStandIn(GetParam(), StandIn::kFifo);
  const Ending directory = RunWithStandIn(GetParam(), StandIn::kDirectory);
  EXPECT_EQ(fifo.exitCode, 5);
  EXPECT_EQ(fifo.report.substr(0, 17), "Runtime error 005");
  EXPECT_EQ(fifo.report, directory.report);
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, FifoStandIn,
    testing::Values(StandInCase{"TAVIX.CFG", false, "create one now?", "yBoard\r1\r"},
                    StandInCase{"TAVIX.ADD", false, kPrompt, "123x"},
                    StandInCase{"ezrom.mas", false, "", ""}, StandInCase{"main.clr", false, "", ""},
                    StandInCase{"main.bbs", false, "", ""},
                    StandInCase{"TAVIX.CFG", true, kPrompt, "123"},
                    StandInCase{"TAVIX.ADD", true, kPrompt, "123x"},
                    StandInCase{"ezrom.mas", true, kPrompt, "1"},
                    StandInCase{"main.clr", true, kPrompt, "1"},
                    StandInCase{"main.bbs", true, kPrompt, "1"}));

// A socket cannot be opened at all; it is refused like a directory, not as a failure of its own.
TEST(Sockets, AreRefusedLikeADirectory) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "ezrom.mas");
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const PipedOutcome outcome = RunPiped(scratch.Path(), {}, "123x");
  close(listener);
  EXPECT_EQ(outcome.exitCode, 5) << outcome.output;
  EXPECT_NE(Report(outcome.output).find("Runtime error 005"), std::string::npos);
}

const char* const kGeneratedFiles[] = {"ezrom.mas", "main.clr", "main.bbs"};

// A file size limit is a full disk: the write fails at its place, and the run does not die of
// the signal the limit raises.
TEST(FileSizeLimit, FailsTheFirstAppendThatPassesItWithErrorOneHundredAndOne) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  // A rejected first answer leaves the headers alone; the largest of them sets the limit, so
  // its file's first append is the first write past it.
  RunPiped(scratch.Path(), {}, "x");
  const FolderFiles headers = FilesIn(scratch.Path());
  const auto largest = std::max_element(
      std::begin(kGeneratedFiles), std::end(kGeneratedFiles),
      [&](const char* a, const char* b) { return headers.at(a).size() < headers.at(b).size(); });
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  const rlimit limit{headers.at(*largest).size(), previous.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
  PtySession session(scratch.Path(), {});  // the limit goes with the child
  setrlimit(RLIMIT_FSIZE, &previous);
  ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Output();
  session.Send("123");
  EXPECT_EQ(session.WaitForExit(), 101) << session.Output();
  EXPECT_EQ(Report(session.Output()).substr(0, 17), "Runtime error 101") << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
  // The files of a stop in the generation phase: the headers and what came before the failure.
  const FolderFiles files = FilesIn(scratch.Path());
  EXPECT_EQ(files.at(*largest), headers.at(*largest));
  for (const char* name : kGeneratedFiles) {
    EXPECT_EQ(files.at(name).substr(0, headers.at(name).size()), headers.at(name)) << name;
  }
  EXPECT_EQ(files.at("TAVIX.CFG"), kSampleSiteConfig);
}

// Whether the process waits in a read system call.
bool WaitsInRead(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  syscall >> number;
  return number == "0";
}

// TAVIX.ADD a terminal nobody types into: its read waits until a SIGINT comes, which is a break.
TEST(BreakDuringAFileOperation, EndsTheRunWithCtrlCNotAFailure) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  int master = -1;
  int slave = -1;
  char slaveName[64] = {};
  ASSERT_EQ(openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
  fs::create_symlink(slaveName, "TAVIX.ADD");
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Output();
  session.Send("123");
  EXPECT_TRUE(session.WaitUntil([&] { return WaitsInRead(session.Pid()); })) << session.Output();
  session.Signal(SIGINT);
  EXPECT_EQ(session.WaitForExit(), 255) << session.Output();
  EXPECT_EQ(Report(session.Output()), "");
  EXPECT_TRUE(session.ScreenContains("^C")) << session.Output();
  close(slave);
  close(master);
}

}  // namespace
}  // namespace tavix
