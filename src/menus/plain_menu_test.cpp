/*
 * Checks the plain menu byte for byte against an in-memory file system. Expected text is put
 * together by hand with its own indents, so a changed constant in the menu code shows up here.
 */
#include "menus/plain_menu.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/fakes/in_memory_file_system.h"

namespace tavix {
namespace {

// The path, the security and the drive letter are fixed, because a plain menu line shows none of
// them.
CdEntry Entry(std::string key, std::string name, CdStatus status) {
  return CdEntry{std::move(name), std::move(key), "C:\\EZ.CFG", "10", "E", status};
}

struct PlainMenu : testing::Test {
  InMemoryFileSystem files;
};

TEST_F(PlainMenu, LinesAreBracketedKeyNameAndStatusUnpadded) {
  struct Case {
    CdEntry entry;
    std::string line;
  };
  const std::string indent(17, ' ');
  const Case cases[] = {
      {Entry("A", "Shareware 1", CdStatus::kOffline), indent + "[A]    Shareware 1   OFF"},
      {Entry("", "N", CdStatus::kRequest), indent + "[]    N   REQ"},
      {Entry("K", "", CdStatus::kOffline), indent + "[K]       OFF"},
      // The longest line: 59 bytes, the last of them the blank of "ON ".
      {Entry("ABCDEFGH", std::string(22, 'n'), CdStatus::kOnline),
       indent + "[ABCDEFGH]    " + std::string(22, 'n') + "   ON "},
  };
  // All cases go into one file, which also checks that each append keeps the lines before it and
  // that the prompt comes last.
  StartPlainMenu(files, "The Board");
  std::string expected = std::string(19, ' ') + "The Board\r\n\r\n\r\n";
  for (const Case& c : cases) {
    AppendPlainMenuEntry(files, c.entry);
    expected += c.line + "\r\n";
  }
  FinishPlainMenu(files);
  expected += "\r\n" + std::string(22, ' ') + "Please Pick A CD!\r\n";
  EXPECT_EQ(files.ReadFile(kPlainMenuFile), expected);
}

TEST_F(PlainMenu, AnEmptyBbsNameLeavesTheIndentAlone) {
  // Older content that must be gone after the start.
  files.WriteFile(kPlainMenuFile, "an earlier menu\r\n");
  StartPlainMenu(files, "");
  EXPECT_EQ(files.ReadFile(kPlainMenuFile), std::string(19, ' ') + "\r\n\r\n\r\n");
}

}  // namespace
}  // namespace tavix
