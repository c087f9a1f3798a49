/*
 * Runs WindowsFileSystem against real files, once through the typed suite shared by file systems
 * and once through tests of what is particular to Windows. WindowsFolder adapts the disk folder to
 * that suite, and the WindowsFiles fixture owns one and reaches the file system through it. The
 * tests put bytes on disk, act through the file system and then compare error numbers, lines read
 * or the bytes left behind.
 */
#include "platform/windows/windows_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/file_system_contract.h"

namespace tavix {
namespace {

// The tests run in a fresh directory of their own, as the program runs in the board's folder.
struct WindowsFolder : DiskFolder<WindowsFileSystem> {
  // ERROR_PATH_NOT_FOUND is 3 and passes through the error mapping unchanged.
  static constexpr IoError kMissingFolder{3};
  // Windows has a read-only attribute but no write-only one.
  static constexpr bool kHasWriteOnlyFiles = false;
  // Links need a privilege most Windows accounts lack; a board's folder has none.
  static constexpr bool kHasLinks = false;

  // The call replaces the file's attributes, so an access other than kReadOnly also lifts an
  // earlier read-only mark.
  void SetAccess(const std::string& name, Access access) {
    SetFileAttributesA(name.c_str(), access == Access::kReadOnly ? FILE_ATTRIBUTE_READONLY
                                                                 : FILE_ATTRIBUTE_NORMAL);
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Windows, FileSystemContract, WindowsFolder);

struct WindowsFiles : testing::Test {
  WindowsFolder folder;
  // Bound to a member of folder, so folder must stay declared before it.
  WindowsFileSystem& files = folder.files;

  void WriteFile(const std::string& name, const std::string& bytes) { folder.Put(name, bytes); }
  std::string Contents(const std::string& name) { return folder.Contents(name); }

  // Returns void because ASSERT_TRUE needs that; a failure leaves only this helper, and the
  // calling test runs on.
  static void MakeReadOnly(const std::string& name) {
    ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY));
  }

  IoError Append(const std::string& name, const std::string& text) {
    return AppendText(files, name, text);
  }
};

TEST_F(WindowsFiles, FailuresCarryTheDosNumbers) {
  WriteFile("LOCKED.TXT", "x\r\n");
  MakeReadOnly("LOCKED.TXT");
  std::filesystem::create_directory("SUB");
  struct Case {
    std::string what;
    IoError error;
    int expected;  // the DOS number
  };
  // The opens run while the array is being built, so the files and the folder must be set up
  // above. The invalid name fails as ERROR_INVALID_NAME, which maps to 3.
  const Case cases[] = {
      {"reading a missing file", files.OpenForReading("NONE.TXT").error, 2},
      {"reading in a missing folder", files.OpenForReading("NODIR\\A.TXT").error, 3},
      {"creating in a missing folder", files.Create("NODIR\\A.TXT").error, 3},
      {"appending to a missing file", files.OpenForAppending("NONE.TXT").error, 2},
      {"reading a folder", files.OpenForReading("SUB").error, 5},
      {"creating over a folder", files.Create("SUB").error, 5},
      {"creating over a read-only file", files.Create("LOCKED.TXT").error, 5},
      {"creating anew over a read-only file", files.CreateNew("LOCKED.TXT").error, 5},
      {"appending to a read-only file", files.OpenForAppending("LOCKED.TXT").error, 5},
      {"a name Windows cannot have", files.Create("A?B.TXT").error, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumber(c.error), c.expected) << c.what;
  }
  // A refused open must neither truncate the file nor cut it.
  EXPECT_EQ(Contents("LOCKED.TXT"), "x\r\n");
}

TEST_F(WindowsFiles, AReadOnlyFileCanStillBeRead) {
  WriteFile("MAIN.BBS", "one\r\ntwo\r\n");
  MakeReadOnly("MAIN.BBS");
  OpenedFile opened = files.OpenForReading("MAIN.BBS");
  ASSERT_EQ(opened.error, IoError::kNone);
  std::string line;
  ASSERT_EQ(opened.file->SkipLines(1), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(opened.file->Close(), IoError::kNone);
}

TEST_F(WindowsFiles, CreateTruncatesAndCreateNewLeavesAnExistingFileAlone) {
  WriteFile("EZROM.MAS", "old contents\r\n");
  // Windows reports that the file exists, and the mapping turns this into access denied.
  EXPECT_EQ(files.CreateNew("EZROM.MAS").error, IoError::kAccessDenied);
  EXPECT_EQ(Contents("EZROM.MAS"), "old contents\r\n");

  OpenedFile created = files.Create("EZROM.MAS");
  ASSERT_EQ(created.error, IoError::kNone);
  ASSERT_EQ(created.file->Write("new\r\n"), IoError::kNone);
  ASSERT_EQ(created.file->Close(), IoError::kNone);
  EXPECT_EQ(Contents("EZROM.MAS"), "new\r\n");

  OpenedFile fresh = files.CreateNew("FRESH.TXT");
  ASSERT_EQ(fresh.error, IoError::kNone);
  // The s suffix keeps all three bytes; as a plain C string the text would end at the NUL. Write
  // passes Ctrl-Z through like any other byte.
  ASSERT_EQ(fresh.file->Write("\x1A\x00\xFF"s), IoError::kNone);
  ASSERT_EQ(fresh.file->Close(), IoError::kNone);
  EXPECT_EQ(Contents("FRESH.TXT"), "\x1A\x00\xFF"s);
}

TEST_F(WindowsFiles, AppendingStartsAtTheFirstCtrlZOfTheLast128Bytes) {
  // Longer than the 128-byte window, so the search for Ctrl-Z no longer starts at the beginning of
  // the file.
  const std::string early(200, 'e');
  struct Case {
    std::string before;
    std::string after;
  };
  // In the fifth case the file has 201 bytes, the search starts at 73 and misses the Ctrl-Z at 0.
  // In the sixth it has 328, the search starts at 200 and finds the Ctrl-Z on the window's first
  // byte. The literal with two Ctrl-Zs is split because a hex escape would swallow the c and d
  // after it.
  const Case cases[] = {
      {"", "+"},
      {"text\r\n", "text\r\n+"},
      {"text\r\n\x1A", "text\r\n+"},
      {"ab\x1A"
       "cd\x1A"
       "ef",
       "ab+"},
      {"\x1A" + early, "\x1A" + early + "+"},  // a Ctrl-Z before the last 128 bytes stays
      {early + "\x1A" + std::string(127, 'z'), early + "+"},
  };
  for (const Case& c : cases) {
    WriteFile("MAIN.CLR", c.before);
    EXPECT_EQ(Append("MAIN.CLR", "+"), IoError::kNone);
    EXPECT_EQ(Contents("MAIN.CLR"), c.after) << testing::PrintToString(c.before);
  }
}

TEST_F(WindowsFiles, AFileLargerThanTheReadBufferReadsAndRewinds) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
  }
  WriteFile("BIG.TXT", bytes + "\x1Atail\r\n");
  OpenedFile opened = files.OpenForReading("BIG.TXT");
  ASSERT_EQ(opened.error, IoError::kNone);
  std::string line;
  // The lines count from 0, so skipping 19999 leaves the last one before the Ctrl-Z.
  ASSERT_EQ(opened.file->SkipLines(19999), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "line 19999");
  bool atEnd = false;
  ASSERT_EQ(opened.file->AtEnd(atEnd), IoError::kNone);
  EXPECT_TRUE(atEnd);  // the Ctrl-Z ends the readable file
  // Going back to the start must also zero the reader's position, which limits reads to the size
  // the file had when opened; a stale position near the end would leave next to nothing to read.
  ASSERT_EQ(opened.file->Rewind(), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(4, line), IoError::kNone);
  EXPECT_EQ(line, "line");
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "line 1");
  EXPECT_EQ(opened.file->Close(), IoError::kNone);
}

}  // namespace
}  // namespace tavix
