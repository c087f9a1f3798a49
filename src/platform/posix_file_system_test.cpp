/*
 * Runs the POSIX file calls against real files in a scratch directory and compares the lines,
 * bytes and error numbers that come back. Test files are laid out and read back through
 * ScratchDirectory, so the code under test is not used to check itself. ReadLines and AppendLine
 * each open, use and close one file, which keeps most cases to a single expectation. Tests that
 * depend on state between calls, such as rewinding, hold the opened file themselves. Modes,
 * symbolic links and a FIFO bring about the failures that plain files cannot.
 */
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"

namespace tavix {
namespace {

using namespace std::string_literals;

struct PosixFiles : testing::Test {
  ScratchDirectory scratch;
  PosixFileSystem files;

  // Reads exactly `count` lines and expects each read to succeed. A read past the end also
  // succeeds and gives an empty line, so callers can ask for more lines than the file has to see
  // how the end behaves.
  std::vector<std::string> ReadLines(const std::string& name, std::size_t count,
                                     std::size_t maxLength = 80) {
    OpenedFile opened = files.OpenForReading(name);
    EXPECT_EQ(opened.error, IoError::kNone);
    std::vector<std::string> lines(count);
    for (std::string& line : lines) {
      EXPECT_EQ(opened.file->ReadLine(maxLength, line), IoError::kNone);
    }
    EXPECT_EQ(opened.file->Close(), IoError::kNone);
    return lines;
  }

  // Gives the first error of open, write and close. The file is closed even after a failed write,
  // and the write's error then wins over the close's.
  IoError AppendLine(const std::string& name, const std::string& text) {
    OpenedFile opened = files.OpenForAppending(name);
    if (opened.error != IoError::kNone) {
      return opened.error;
    }
    const IoError written = opened.file->Write(text);
    const IoError closed = opened.file->Close();
    return written != IoError::kNone ? written : closed;
  }
};

TEST_F(PosixFiles, LinesFollowTheTextReadingRules) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Every list ends with at least one read past the last text, which must give "". In the Ctrl-Z
  // case two such reads follow "y", so a reader that stepped over the Ctrl-Z would show "z" or
  // "w".
  const std::vector<Case> cases = {
      {"A\r\n\nB\r\n", {"A", "\nB", ""}},                  // a lone LF is a character
      {"one\rtwo\r\nthree", {"one", "two", "three", ""}},  // CR alone ends a line; last line open
      {"a\nb\nc\n", {"a\nb\nc\n", ""}},                    // LF-only reads as one line
      {"x\r\ny\x1Az\r\nw\r\n", {"x", "y", "", ""}},        // Ctrl-Z ends the readable file
      {"", {"", ""}},
      {"tab\t and  blanks  \r\n", {"tab\t and  blanks  ", ""}},
  };
  for (const Case& c : cases) {
    ScratchDirectory::WriteFile("t.txt", c.bytes);
    // PrintToString escapes the control bytes, so a failure message shows which case it was.
    EXPECT_EQ(ReadLines("t.txt", c.lines.size()), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(PosixFiles, LongLinesAreCutAndTheRestSkippedWithTheirLineEnd) {
  ScratchDirectory::WriteFile("t.txt", std::string(100, 'x') + "\r\nnext\r\n");
  // The first read keeps 80 of the 100 characters and drops the other 20 with their CR LF.
  // Otherwise the second read would give 20 x's or an empty line instead of "next".
  EXPECT_EQ(ReadLines("t.txt", 2, 80), (std::vector<std::string>{std::string(80, 'x'), "next"}));
}

TEST_F(PosixFiles, AtEndSeesThePhysicalEndAndCtrlZ) {
  ScratchDirectory::WriteFile("t.txt", "a\r\n\x1A");
  OpenedFile opened = files.OpenForReading("t.txt");
  // Starts as the opposite of the expected answer, so a call that leaves it unset fails the test.
  bool atEnd = true;
  EXPECT_EQ(opened.file->AtEnd(atEnd), IoError::kNone);
  EXPECT_FALSE(atEnd);
  std::string line;
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(opened.file->AtEnd(atEnd), IoError::kNone);
  // One byte is still unread here, the Ctrl-Z, and it alone makes this the end.
  EXPECT_TRUE(atEnd);
  // Having met the end must not stick: after the rewind the first line reads again.
  EXPECT_EQ(opened.file->Rewind(), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "a");
}

TEST_F(PosixFiles, RewindWorksPastTheBuffer) {
  // More than one buffer full, so the rewind has to go back to the disk.
  std::string content;
  // The lines add up to 228,890 bytes: 7 for "line " and CR LF in each, and 88,890 digits.
  for (int i = 0; i < 20000; ++i) {
    content += "line " + std::to_string(i) + "\r\n";
  }
  ScratchDirectory::WriteFile("big.txt", content);
  OpenedFile opened = files.OpenForReading("big.txt");
  std::string line;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  }
  EXPECT_EQ(line, "line 19999");
  EXPECT_EQ(opened.file->Rewind(), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "line 0");
}

TEST_F(PosixFiles, AppendingCutsAtTheFirstCtrlZOfTheLast128Bytes) {
  // The file has 15 bytes, so all of it lies within the last 128. The cut falls at offset 6, the
  // first Ctrl-Z, and not at offset 11, the second; "new" then follows "keep" directly.
  ScratchDirectory::WriteFile("a.txt", "keep\r\n\x1Agone\x1Atoo");
  EXPECT_EQ(AppendLine("a.txt", "new\r\n"), IoError::kNone);
  EXPECT_EQ(ScratchDirectory::ReadFile("a.txt"), "keep\r\nnew\r\n");

  // A Ctrl-Z further back than 128 bytes from the end stays.
  const std::string early = "\x1A"s + std::string(200, 'x');
  // The file has 201 bytes, so the last 128 start at offset 73 and hold only x's. The Ctrl-Z at
  // offset 0 is out of reach and the new byte lands behind everything.
  ScratchDirectory::WriteFile("b.txt", early);
  EXPECT_EQ(AppendLine("b.txt", "y"), IoError::kNone);
  EXPECT_EQ(ScratchDirectory::ReadFile("b.txt"), early + "y");
}

// The permission cases need an ordinary user, because root may open files whatever their mode
// says.
TEST_F(PosixFiles, FailuresGiveTheErrorNumbers) {
  ScratchDirectory::WriteFile("readonly.txt", "old\r\n");
  ::chmod("readonly.txt", 0444);
  ScratchDirectory::WriteFile("writeonly.txt", "secret\r\n");
  ::chmod("writeonly.txt", 0200);
  std::filesystem::create_directory("folder");
  // The link gives the device a plain name in the scratch directory. Opening /dev/full works, but
  // each write to it fails as on a full disk.
  std::filesystem::create_symlink("/dev/full", "full.txt");

  EXPECT_EQ(files.OpenForReading("missing.txt").error, IoError{2});
  EXPECT_EQ(files.OpenForAppending("missing.txt").error, IoError{2});
  EXPECT_EQ(files.OpenForReading("nowhere/x.txt").error, IoError{2});
  // A path that runs through a plain file gives 3, while a missing directory, just above, gives 2
  // like a missing file.
  EXPECT_EQ(files.OpenForReading("readonly.txt/x").error, IoError{3});
  EXPECT_EQ(files.Create("readonly.txt").error, IoError{5});
  EXPECT_EQ(files.OpenForAppending("readonly.txt").error, IoError{5});
  EXPECT_EQ(files.OpenForReading("writeonly.txt").error, IoError{5});
  EXPECT_EQ(files.OpenForReading("folder").error, IoError{5});
  EXPECT_EQ(files.Create("folder").error, IoError{5});
  // The file could be opened for writing, so it is its existence that makes CreateNew refuse.
  EXPECT_EQ(files.CreateNew("writeonly.txt").error, IoError{5});
  // A refused Create must not have emptied the file first.
  EXPECT_EQ(ScratchDirectory::ReadFile("readonly.txt"), "old\r\n");
  ::chmod("writeonly.txt", 0600);
  // Readable only since the mode change just above; the refused CreateNew has left the contents
  // alone.
  EXPECT_EQ(ScratchDirectory::ReadFile("writeonly.txt"), "secret\r\n");

  OpenedFile full = files.Create("full.txt");
  ASSERT_EQ(full.error, IoError::kNone);
  // The error has to come from the write itself, not first from the close.
  EXPECT_EQ(full.file->Write("DISKS\r\n"), IoError{101});
  EXPECT_EQ(AppendLine("full.txt", "x\r\n"), IoError{101});
}

// No open waits for a FIFO's other end; devices keep working as devices, and wait as they do.
TEST_F(PosixFiles, AFifoIsRefusedWithoutWaitingAndADeviceStaysOne) {
  ASSERT_EQ(::mkfifo("fifo", 0666), 0);
  std::filesystem::create_symlink("/dev/null", "null.txt");

  // Nothing ever opens the other end, so an open that waited for it would hang the test rather
  // than fail it.
  EXPECT_EQ(files.OpenForReading("fifo").error, IoError{5});
  EXPECT_EQ(files.Create("fifo").error, IoError{5});
  EXPECT_EQ(files.OpenForAppending("fifo").error, IoError{5});
  // The null device reads like an empty file: no error, and empty lines for as long as they are
  // asked for.
  EXPECT_EQ(ReadLines("null.txt", 2), (std::vector<std::string>{"", ""}));
  OpenedFile null = files.OpenForReading("null.txt");
  ASSERT_EQ(null.error, IoError::kNone);
  bool atEnd = false;
  EXPECT_EQ(null.file->AtEnd(atEnd), IoError::kNone);
  EXPECT_TRUE(atEnd);
}

TEST_F(PosixFiles, CreateTruncatesAndCreateNewOnlyMakesNewFiles) {
  // Longer than the "new" written below, so bytes left over from a missing truncation would show.
  ScratchDirectory::WriteFile("x.txt", "old contents");
  OpenedFile created = files.Create("x.txt");
  ASSERT_EQ(created.error, IoError::kNone);
  EXPECT_EQ(created.file->Write("new"), IoError::kNone);
  EXPECT_EQ(created.file->Close(), IoError::kNone);
  EXPECT_EQ(ScratchDirectory::ReadFile("x.txt"), "new");

  OpenedFile fresh = files.CreateNew("y.txt");
  ASSERT_EQ(fresh.error, IoError::kNone);
  EXPECT_EQ(fresh.file->Close(), IoError::kNone);
  // Nothing was written, so opening and closing alone must have made the file.
  EXPECT_TRUE(ScratchDirectory::Exists("y.txt"));
}

}  // namespace
}  // namespace tavix
