#include "menus/master_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "menus/testing/run_stop.h"
#include "platform/fakes/in_memory_file_system.h"

namespace tavix {
namespace {

// The fields in the order the line shows them.
CdEntry Entry(std::string key, CdStatus status, std::string security, std::string path) {
  return CdEntry{"Some CD", std::move(key), std::move(path), std::move(security), "E", status};
}

struct MasterList : testing::Test {
  InMemoryFileSystem files;
};

TEST_F(MasterList, LinesAreThePiecesUnpaddedAndUncut) {
  struct Case {
    CdEntry entry;
    std::string line;
  };
  const Case cases[] = {
      {Entry("A", CdStatus::kOffline, ">25", "C:\\CDROM\\EZROM.CFG"),
       "A   OFF   >25   0   C:\\CDROM\\EZROM.CFG"},
      // "ON " ends in a blank, so four blanks stand before the security text.
      {Entry("A", CdStatus::kOnline, "10", "P"), "A   ON    10   0   P"},
      {Entry("", CdStatus::kRequest, "10", "P"), "   REQ   10   0   P"},
      {Entry("B", CdStatus::kOffline, "", "P"), "B   OFF      0   P"},
      {Entry("C", CdStatus::kOffline, "5", ""), "C   OFF   5   0   "},
      {Entry("ABCDEFGH", CdStatus::kOffline, "1234567", std::string(80, 'p')),
       "ABCDEFGH   OFF   1234567   0   " + std::string(80, 'p')},
  };
  StartMasterList(files);
  std::string expected = "DISKS\r\n";
  for (const Case& c : cases) {
    AppendMasterEntry(files, c.entry);
    expected += c.line + "\r\n";
  }
  EXPECT_EQ(files.ReadFile(kMasterListFile), expected);
}

TEST_F(MasterList, StartingReplacesTheListOfAnEarlierRun) {
  files.WriteFile(kMasterListFile, "DISKS\r\nA   ON    10   0   P\r\nDISKS\r\n");
  StartMasterList(files);
  EXPECT_EQ(files.ReadFile(kMasterListFile), "DISKS\r\n");
}

// A Ctrl-Z put into the list between two steps: one among the last 128 bytes ends the list there
// and the next line writes over it; one further back stays.
TEST_F(MasterList, ACtrlZAmongTheLast128BytesIsWrittenOver) {
  const std::string line = "K   OFF   S   0   P\r\n";
  const std::string head = "DISKS\r\nold";
  const std::string tail128 = std::string(127, 't');  // the Ctrl-Z is the 128th byte from the end
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"inside a line", head + "\x1A" + "after\r\n", head + line},
      {"two of them: the first counts", head + "\x1A" + "x\x1A" + "y", head + line},
      {"128th byte from the end", head + "\x1A" + tail128, head + line},
      {"129th byte from the end", head + "\x1A" + "t" + tail128,
       head + "\x1A" + "t" + tail128 + line},
      {"last byte", head + "\x1A", head + line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMasterList(files);
    files.WriteFile(kMasterListFile, c.before);
    AppendMasterEntry(files, Entry("K", CdStatus::kOffline, "S", "P"));
    EXPECT_EQ(files.ReadFile(kMasterListFile), c.after);
  }
}

TEST_F(MasterList, AListRemovedBetweenStepsEndsTheRunAndIsNotMadeAgain) {
  StartMasterList(files);
  files.Remove(kMasterListFile);
  const auto stop =
      StopOf([&] { AppendMasterEntry(files, Entry("K", CdStatus::kOffline, "", "")); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->exitCode, 2);
  EXPECT_EQ(stop->report.substr(0, 28), "Runtime error 002 at 0000:04");
  EXPECT_FALSE(files.Exists(kMasterListFile));
}

}  // namespace
}  // namespace tavix
