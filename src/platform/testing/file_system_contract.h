#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fakes/in_memory_file_system.h"
#include "platform/fakes/scratch_directory.h"
#include "platform/files/file_system.h"
#include "platform/testing/file_steps.h"

namespace tavix {
namespace {

using namespace std::string_literals;
using Access = InMemoryFileSystem::Access;

// What every FileSystem promises, checked on each real one and on the in-memory fake alike. A
// test binary includes this header once and runs the cases on its folders:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FileSystemContract, PosixFolder);
// A folder holds `files`, the FileSystem under test, and makes the files a case starts from
// (Put, Contents, Exists, SetAccess, MakeFolder). It names the two places where a system's
// own rules differ: the error for a name in a missing folder (kMissingFolder), whether a
// file can be made write-only (kHasWriteOnlyFiles) and whether the folder makes links
// (kHasLinks, with MakeHardLink and MakeSymbolicLink).
// A system's file system in a scratch folder on disk, made current for the test. The system adds
// SetAccess and its two rules.
template <typename Files>
struct DiskFolder {
  ScratchDirectory scratch;
  Files files;

  void Put(const std::string& name, std::string_view bytes) {
    ScratchDirectory::WriteFile(name, bytes);
  }
  std::string Contents(const std::string& name) { return ScratchDirectory::ReadFile(name); }
  bool Exists(const std::string& name) { return ScratchDirectory::Exists(name); }
  void MakeFolder(const std::string& name) { std::filesystem::create_directory(name); }
};

template <typename Folder>
struct FileSystemContract : testing::Test {
  Folder folder;

  FileSystem& files() { return folder.files; }
};

TYPED_TEST_SUITE_P(FileSystemContract);

TYPED_TEST_P(FileSystemContract, LinesFollowTheTextReadingRules) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"A\r\n\nB\r\n", {"A", "\nB", ""}},                  // a lone LF is a character
      {"one\rtwo\r\nthree", {"one", "two", "three", ""}},  // CR alone ends a line; last line open
      {"a\nb\nc\n", {"a\nb\nc\n", ""}},                    // LF-only reads as one line
      {"x\r\ny\x1Az\r\nw\r\n", {"x", "y", "", ""}},        // Ctrl-Z ends the readable file
      {"", {"", ""}},
      {"tab\t and  blanks  \r\n", {"tab\t and  blanks  ", ""}},
  };
  for (const Case& c : cases) {
    this->folder.Put("t.txt", c.bytes);
    EXPECT_EQ(ReadLines(this->files(), "t.txt", c.lines.size()), c.lines)
        << testing::PrintToString(c.bytes);
  }
}

TYPED_TEST_P(FileSystemContract, LongLinesAreCutAndTheRestSkippedWithTheirLineEnd) {
  this->folder.Put("t.txt", std::string(100, 'x') + "\r\nnext\r\n");
  EXPECT_EQ(ReadLines(this->files(), "t.txt", 2, 80),
            (std::vector<std::string>{std::string(80, 'x'), "next"}));
}

TYPED_TEST_P(FileSystemContract, AtEndSeesThePhysicalEndAndCtrlZ) {
  this->folder.Put("t.txt", "a\r\n\x1A");
  OpenedFile opened = this->files().OpenForReading("t.txt");
  bool atEnd = true;
  EXPECT_EQ(opened.file->AtEnd(atEnd), IoError::kNone);
  EXPECT_FALSE(atEnd);
  std::string line;
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(opened.file->AtEnd(atEnd), IoError::kNone);
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(opened.file->Rewind(), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "a");
}

TYPED_TEST_P(FileSystemContract, RewindWorksPastTheBuffer) {
  // More than one buffer full, so the rewind has to go back to the disk.
  std::string content;
  for (int i = 0; i < 20000; ++i) {
    content += "line " + std::to_string(i) + "\r\n";
  }
  this->folder.Put("big.txt", content);
  OpenedFile opened = this->files().OpenForReading("big.txt");
  std::string line;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  }
  EXPECT_EQ(line, "line 19999");
  EXPECT_EQ(opened.file->Rewind(), IoError::kNone);
  ASSERT_EQ(opened.file->ReadLine(80, line), IoError::kNone);
  EXPECT_EQ(line, "line 0");
}

TYPED_TEST_P(FileSystemContract, AppendingCutsAtTheFirstCtrlZOfTheLast128Bytes) {
  this->folder.Put("a.txt", "keep\r\n\x1Agone\x1Atoo");
  EXPECT_EQ(AppendText(this->files(), "a.txt", "new\r\n"), IoError::kNone);
  EXPECT_EQ(this->folder.Contents("a.txt"), "keep\r\nnew\r\n");

  // A Ctrl-Z further back than 128 bytes from the end stays.
  const std::string early = "\x1A"s + std::string(200, 'x');
  this->folder.Put("b.txt", early);
  EXPECT_EQ(AppendText(this->files(), "b.txt", "y"), IoError::kNone);
  EXPECT_EQ(this->folder.Contents("b.txt"), early + "y");
}

TYPED_TEST_P(FileSystemContract, FailuresGiveTheErrorNumbers) {
  this->folder.Put("readonly.txt", "old\r\n");
  this->folder.SetAccess("readonly.txt", Access::kReadOnly);
  this->folder.Put("writeonly.txt", "secret\r\n");
  if (TypeParam::kHasWriteOnlyFiles) {
    this->folder.SetAccess("writeonly.txt", Access::kWriteOnly);
    EXPECT_EQ(this->files().OpenForReading("writeonly.txt").error, IoError{5});
  }
  this->folder.MakeFolder("folder");

  EXPECT_EQ(this->files().OpenForReading("missing.txt").error, IoError{2});
  EXPECT_EQ(this->files().OpenForAppending("missing.txt").error, IoError{2});
  EXPECT_EQ(this->files().OpenForReading("nowhere/x.txt").error, TypeParam::kMissingFolder);
  EXPECT_EQ(this->files().OpenForReading("readonly.txt/x").error, IoError{3});
  EXPECT_EQ(this->files().Create("readonly.txt").error, IoError{5});
  EXPECT_EQ(this->files().OpenForAppending("readonly.txt").error, IoError{5});
  EXPECT_EQ(this->files().OpenForReading("folder").error, IoError{5});
  EXPECT_EQ(this->files().Create("folder").error, IoError{5});
  EXPECT_EQ(this->files().CreateNew("writeonly.txt").error, IoError{5});
  EXPECT_EQ(this->folder.Contents("readonly.txt"), "old\r\n");
  this->folder.SetAccess("writeonly.txt", Access::kReadWrite);
  EXPECT_EQ(this->folder.Contents("writeonly.txt"), "secret\r\n");
}

TYPED_TEST_P(FileSystemContract, CreateTruncatesAndCreateNewOnlyMakesNewFiles) {
  this->folder.Put("x.txt", "old contents");
  OpenedFile created = this->files().Create("x.txt");
  ASSERT_EQ(created.error, IoError::kNone);
  EXPECT_EQ(created.file->Write("new"), IoError::kNone);
  EXPECT_EQ(created.file->Close(), IoError::kNone);
  EXPECT_EQ(this->folder.Contents("x.txt"), "new");

  OpenedFile fresh = this->files().CreateNew("y.txt");
  ASSERT_EQ(fresh.error, IoError::kNone);
  EXPECT_EQ(fresh.file->Close(), IoError::kNone);
  EXPECT_TRUE(this->folder.Exists("y.txt"));

  this->folder.Put("z.txt", "kept");
  EXPECT_EQ(this->files().CreateNew("z.txt").error, IoError::kAccessDenied);
  EXPECT_EQ(this->folder.Contents("z.txt"), "kept");
}

// A dangling link is a missing file that has a place to go: both creates make the file it names.
// A link to a file that exists is that file, which the create of a new file leaves alone.
TYPED_TEST_P(FileSystemContract, ADanglingLinkCreatesTheFileItNames) {
  if constexpr (!TypeParam::kHasLinks) {
    GTEST_SKIP() << "this system's folders make no links";
  } else {
    this->folder.MakeSymbolicLink("new.txt", "made.txt");
    OpenedFile fresh = this->files().CreateNew("new.txt");
    ASSERT_EQ(fresh.error, IoError::kNone);
    EXPECT_EQ(fresh.file->Write("fresh"), IoError::kNone);
    EXPECT_EQ(fresh.file->Close(), IoError::kNone);
    EXPECT_EQ(this->folder.Contents("made.txt"), "fresh");
    EXPECT_EQ(ReadLines(this->files(), "new.txt", 1), (std::vector<std::string>{"fresh"}));

    this->folder.MakeSymbolicLink("truncated.txt", "made too.txt");
    EXPECT_EQ(AppendText(this->files(), "truncated.txt", "x"), IoError::kFileNotFound);
    OpenedFile created = this->files().Create("truncated.txt");
    ASSERT_EQ(created.error, IoError::kNone);
    EXPECT_EQ(created.file->Close(), IoError::kNone);
    EXPECT_TRUE(this->folder.Exists("made too.txt"));

    this->folder.MakeSymbolicLink("again.txt", "made.txt");
    EXPECT_EQ(this->files().CreateNew("again.txt").error, IoError::kAccessDenied);
    EXPECT_EQ(this->folder.Contents("made.txt"), "fresh");
  }
}

enum class Alias { kSameName, kHardLink, kSymbolicLink };

// The name a case reads the master list by: its own, or a link the folder makes to it.
template <typename Folder>
std::string NameFor(Folder& folder, Alias alias, const std::string& master) {
  if (alias == Alias::kSameName) {
    return master;
  }
  if constexpr (Folder::kHasLinks) {
    const std::string link = master + ".add";
    if (alias == Alias::kHardLink) {
      folder.MakeHardLink(link, master);
    } else {
      folder.MakeSymbolicLink(link, master);
    }
    return link;
  }
  return master;
}

// A file read while it is appended to, under its own name or another (a link), yields what it
// held when it was opened, once: copying a file onto its own end ends.
TYPED_TEST_P(FileSystemContract, AReadingEndsWhereTheFileEndedWhenItWasOpened) {
  std::vector<Alias> aliases = {Alias::kSameName};
  if constexpr (TypeParam::kHasLinks) {
    aliases.push_back(Alias::kHardLink);
    aliases.push_back(Alias::kSymbolicLink);
  }
  for (const Alias alias : aliases) {
    const std::string master = "master" + std::to_string(static_cast<int>(alias));
    this->folder.Put(master, "A\r\nB\r\n");
    const std::string extras = NameFor(this->folder, alias, master);
    OpenedFile from = this->files().OpenForReading(extras);
    OpenedFile to = this->files().OpenForAppending(master);
    ASSERT_EQ(from.error, IoError::kNone);
    ASSERT_EQ(to.error, IoError::kNone);
    std::vector<std::string> copied;
    bool atEnd = false;
    // Bounded, so a reading that never ends fails here instead of filling the disk.
    while (copied.size() < 10 && from.file->AtEnd(atEnd) == IoError::kNone && !atEnd) {
      std::string line;
      ASSERT_EQ(from.file->ReadLine(80, line), IoError::kNone);
      ASSERT_EQ(to.file->Write(line + "\r\n"), IoError::kNone);
      copied.push_back(line);
    }
    EXPECT_EQ(from.file->Close(), IoError::kNone);
    EXPECT_EQ(to.file->Close(), IoError::kNone);
    EXPECT_EQ(copied, (std::vector<std::string>{"A", "B"})) << static_cast<int>(alias);
    EXPECT_EQ(this->folder.Contents(master), "A\r\nB\r\nA\r\nB\r\n");
  }
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemContract, LinesFollowTheTextReadingRules,
                            LongLinesAreCutAndTheRestSkippedWithTheirLineEnd,
                            AtEndSeesThePhysicalEndAndCtrlZ, RewindWorksPastTheBuffer,
                            AppendingCutsAtTheFirstCtrlZOfTheLast128Bytes,
                            FailuresGiveTheErrorNumbers,
                            CreateTruncatesAndCreateNewOnlyMakesNewFiles,
                            ADanglingLinkCreatesTheFileItNames,
                            AReadingEndsWhereTheFileEndedWhenItWasOpened);

}  // namespace
}  // namespace tavix
