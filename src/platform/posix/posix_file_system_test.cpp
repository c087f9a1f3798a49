#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"
#include "platform/posix/testing/failing_system_calls.h"
#include "platform/posix/testing/lease_holder.h"
#include "platform/testing/file_steps.h"
#include "platform/testing/standard_input_closed.h"

namespace tavix {
namespace {

struct PosixFiles : testing::Test {
  ScratchDirectory scratch;
  PosixFileSystem files;
};

TEST_F(PosixFiles, AFullDiskGivesTheDiskWriteError) {
  std::filesystem::create_symlink("/dev/full", "full.txt");

  OpenedFile full = files.Create("full.txt");
  ASSERT_EQ(full.error, IoError::kNone);
  EXPECT_EQ(full.file->Write("DISKS\r\n"), IoError{101});
  EXPECT_EQ(AppendText(files, "full.txt", "x\r\n"), IoError{101});
}

// No open waits for a FIFO's other end; devices keep working as devices, and wait as they do.
TEST_F(PosixFiles, AFifoIsRefusedWithoutWaitingAndADeviceStaysOne) {
  ASSERT_EQ(::mkfifo("fifo", 0666), 0);
  std::filesystem::create_symlink("/dev/null", "null.txt");

  EXPECT_EQ(files.OpenForReading("fifo").error, IoError{5});
  EXPECT_EQ(files.Create("fifo").error, IoError{5});
  EXPECT_EQ(files.OpenForAppending("fifo").error, IoError{5});
  EXPECT_EQ(ReadLines(files, "null.txt", 2), (std::vector<std::string>{"", ""}));
  OpenedFile null = files.OpenForReading("null.txt");
  ASSERT_EQ(null.error, IoError::kNone);
  bool atEnd = false;
  EXPECT_EQ(null.file->AtEnd(atEnd), IoError::kNone);
  EXPECT_TRUE(atEnd);
}

using Call = FailingSystemCalls::Call;

// More than a reading buffer holds, so a rewind goes back to the disk.
std::string BigText() {
  std::string text;
  while (text.size() < 70000) {
    text += "line\r\n";
  }
  return text;
}

// One file operation from start to end on prepared files; its first error.
using Step = std::function<IoError(FileSystem&)>;

// Opens, reads a line and closes: the first error of the three.
IoError ReadALine(FileSystem& files, const std::string& name) {
  OpenedFile opened = files.OpenForReading(name);
  if (opened.error != IoError::kNone) {
    return opened.error;
  }
  std::string line;
  const IoError read = opened.file->ReadLine(80, line);
  const IoError closed = opened.file->Close();
  return read != IoError::kNone ? read : closed;
}

IoError ReadAFile(FileSystem& files) {
  return ReadALine(files, "in.txt");
}

IoError RewindABigFile(FileSystem& files) {
  OpenedFile opened = files.OpenForReading("big.txt");
  if (opened.error != IoError::kNone) {
    return opened.error;
  }
  std::string line;
  IoError error = opened.file->SkipLines(11000);
  if (error == IoError::kNone) {
    error = opened.file->Rewind();
  }
  if (error == IoError::kNone) {
    error = opened.file->ReadLine(80, line);
  }
  const IoError closed = opened.file->Close();
  return error != IoError::kNone ? error : closed;
}

IoError TestTheEnd(FileSystem& files) {
  OpenedFile opened = files.OpenForReading("in.txt");
  if (opened.error != IoError::kNone) {
    return opened.error;
  }
  bool atEnd = true;
  const IoError error = opened.file->AtEnd(atEnd);
  const IoError closed = opened.file->Close();
  return error != IoError::kNone ? error : closed;
}

IoError CreateAFile(FileSystem& files) {
  OpenedFile opened = files.Create("out.txt");
  if (opened.error != IoError::kNone) {
    return opened.error;
  }
  const IoError written = opened.file->Write("DISKS\r\n");
  const IoError closed = opened.file->Close();
  return written != IoError::kNone ? written : closed;
}

IoError CreateANewFileThroughADanglingLink(FileSystem& files) {
  OpenedFile opened = files.CreateNew("dangling.txt");
  return opened.error != IoError::kNone ? opened.error : opened.file->Close();
}

IoError AppendAfterTheCtrlZ(FileSystem& files) {
  return AppendText(files, "marked.txt", "new\r\n");
}

IoError ReadADevice(FileSystem& files) {
  return ReadALine(files, "null.txt");
}

struct PosixFilesUnderFaults : PosixFiles {
  PosixFilesUnderFaults() : files([this] { ++interruptions; }) {
    ScratchDirectory::WriteFile("big.txt", BigText());
    std::filesystem::create_symlink("/dev/null", "null.txt");
  }
  ~PosixFilesUnderFaults() override { FailingSystemCalls::Reset(); }

  // The files every step starts from, and no failure pending.
  void Prepare() {
    interruptions = 0;
    ScratchDirectory::WriteFile("in.txt", "line\r\n");
    ScratchDirectory::WriteFile("marked.txt", "old\r\n\x1A");
    std::filesystem::remove("made.txt");
    std::filesystem::remove("dangling.txt");
    std::filesystem::create_symlink("made.txt", "dangling.txt");
    FailingSystemCalls::Reset();  // the calls above are not counted
  }

  // How often the file system gives the hook its turn in a step that nothing disturbs.
  int UndisturbedTurns(Step run) {
    Prepare();
    EXPECT_EQ(run(files), IoError::kNone);
    const int turns = interruptions;
    Prepare();
    return turns;
  }

  int interruptions = 0;
  PosixFileSystem files;
};

struct FaultCase {
  const char* step;
  Step run;
  Call call;
};

const FaultCase kEveryKindOfCall[] = {
    {"open for reading", ReadAFile, Call::kOpen},
    {"status of the open file", ReadAFile, Call::kStatus},
    {"read", ReadAFile, Call::kRead},
    {"rewind", RewindABigFile, Call::kSeek},
    {"create: status by name", CreateAFile, Call::kStatus},
    {"create", CreateAFile, Call::kOpen},
    {"write", CreateAFile, Call::kWrite},
    {"dangling link", CreateANewFileThroughADanglingLink, Call::kReadLink},
    {"end-of-file mark", AppendAfterTheCtrlZ, Call::kReadAt},
    {"cut at the mark", AppendAfterTheCtrlZ, Call::kTruncate},
    {"blocking a device again", ReadADevice, Call::kControl},
};

// A signal that cuts into any call, over and over, is waited out; before each new try the hook
// has its turn (a break would end the run there).
TEST_F(PosixFilesUnderFaults, EveryKindOfCallIsMadeAgainWhenASignalInterruptsIt) {
  for (const FaultCase& c : kEveryKindOfCall) {
    SCOPED_TRACE(c.step);
    const int undisturbed = UndisturbedTurns(c.run);
    FailingSystemCalls::FailNext(c.call, EINTR, 3);
    EXPECT_EQ(c.run(files), IoError::kNone);
    EXPECT_EQ(interruptions, undisturbed + 3);
    EXPECT_GE(FailingSystemCalls::Made(c.call), 4);
  }
  EXPECT_EQ(ScratchDirectory::ReadFile("out.txt"), "DISKS\r\n");
}

// Not yet: a lease being broken (open), or a transfer a network file system asks to repeat.
TEST_F(PosixFilesUnderFaults, AnOpenOrATransferToldNotYetIsMadeAgain) {
  const FaultCase cases[] = {
      {"open", ReadAFile, Call::kOpen},
      {"read", ReadAFile, Call::kRead},
      {"write", CreateAFile, Call::kWrite},
      {"end-of-file mark", AppendAfterTheCtrlZ, Call::kReadAt},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.step);
    const int undisturbed = UndisturbedTurns(c.run);
    FailingSystemCalls::FailNext(c.call, EAGAIN, 3);
    EXPECT_EQ(c.run(files), IoError::kNone);
    EXPECT_EQ(FailingSystemCalls::Made(c.call), 4);
    EXPECT_EQ(interruptions, undisturbed + 3);
  }
}

// A close that a signal interrupts has released the file all the same: it is not made again.
TEST_F(PosixFilesUnderFaults, AnInterruptedCloseCountsAsDone) {
  Prepare();
  OpenedFile opened = files.OpenForReading("in.txt");
  ASSERT_EQ(opened.error, IoError::kNone);
  interruptions = 0;
  FailingSystemCalls::FailNext(Call::kClose, EINTR);
  EXPECT_EQ(opened.file->Close(), IoError::kNone);
  EXPECT_EQ(FailingSystemCalls::Made(Call::kClose), 1);
  EXPECT_EQ(interruptions, 1);
}

// A device fault is a read fault (161) while reading, opening for reading, closing after
// reading and looking for the end-of-file mark, and a write fault (160) while writing.
TEST_F(PosixFilesUnderFaults, AnInputOutputErrorIsAReadOrAWriteFaultByItsDirection) {
  struct Case {
    const char* step;
    Step run;
    Call call;
    int expected;
  };
  const Case cases[] = {
      {"open for reading", ReadAFile, Call::kOpen, 161},
      {"status of a file opened for reading", ReadAFile, Call::kStatus, 161},
      {"read", ReadAFile, Call::kRead, 161},
      {"end-of-file test", TestTheEnd, Call::kRead, 161},
      {"close after reading", ReadAFile, Call::kClose, 161},
      {"rewind", RewindABigFile, Call::kSeek, 161},
      {"blocking a device opened for reading again", ReadADevice, Call::kControl, 161},
      {"create", CreateAFile, Call::kOpen, 160},
      {"status of a file created", CreateAFile, Call::kStatus, 160},
      {"write", CreateAFile, Call::kWrite, 160},
      {"close after writing", CreateAFile, Call::kClose, 160},
      {"create new", CreateANewFileThroughADanglingLink, Call::kOpen, 160},
      {"open for appending", AppendAfterTheCtrlZ, Call::kOpen, 160},
      {"end-of-file mark", AppendAfterTheCtrlZ, Call::kReadAt, 161},
      {"cut at the mark", AppendAfterTheCtrlZ, Call::kTruncate, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Prepare();
    // The status by name before a create is a look whose failure leaves the refusal to the
    // open: the second status call is the open file's.
    const int skipped = std::strcmp(c.step, "status of a file created") == 0 ? 1 : 0;
    FailingSystemCalls::FailNext(c.call, EIO, 1 + skipped);
    EXPECT_EQ(ErrorNumber(c.run(files)), c.expected);
  }
}

// An open that breaks another process's lease waits until it is let go, instead of failing.
TEST_F(PosixFiles, AnOpenWaitsForALeaseToBeLetGo) {
  using Clock = std::chrono::steady_clock;
  struct Case {
    const char* step;
    int lease;
    std::function<IoError()> run;
  };
  const Case cases[] = {
      {"open for reading", F_WRLCK, [&] { return files.OpenForReading("leased.txt").error; }},
      {"create", F_RDLCK, [&] { return files.Create("leased.txt").error; }},
      {"open for appending", F_RDLCK, [&] { return AppendText(files, "leased.txt", "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ScratchDirectory::WriteFile("leased.txt", "old\r\n");
    LeaseHolder holder("leased.txt", c.lease);
    if (!holder.Held()) {
      GTEST_SKIP() << "this file system takes no leases";
    }
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(c.run(), IoError::kNone);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  }
}

// Started with its input closed, the program gets descriptor 0 for the first file it opens.
TEST_F(PosixFiles, AFileOnDescriptorZeroIsAFileLikeAnyOther) {
  ScratchDirectory::WriteFile("TAVIX.CFG", "Board\r\n");
  {
    const StandardInputClosed closed;
    EXPECT_EQ(ReadLines(files, "TAVIX.CFG", 1), (std::vector<std::string>{"Board"}));
    EXPECT_EQ(AppendText(files, "TAVIX.CFG", "2\r\n"), IoError::kNone);
    OpenedFile created = files.Create("ezrom.mas");
    ASSERT_EQ(created.error, IoError::kNone);
    EXPECT_EQ(created.file->Write("DISKS\r\n"), IoError::kNone);
    EXPECT_EQ(created.file->Close(), IoError::kNone);
  }
  EXPECT_EQ(ScratchDirectory::ReadFile("TAVIX.CFG"), "Board\r\n2\r\n");
  EXPECT_EQ(ScratchDirectory::ReadFile("ezrom.mas"), "DISKS\r\n");
}

}  // namespace
}  // namespace tavix
