#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"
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
