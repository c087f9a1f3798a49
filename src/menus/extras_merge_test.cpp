/*
 * Checks how MergeExtras copies TAVIX.ADD to the end of the master list, using a fake platform.
 * Each test starts with a master list of one line, then sets up the extras file, a typed key or a
 * missing list as its case needs. The outcome is read back from the files, the display and the
 * number of keys taken. Where the run is meant to end, StopOf catches that and hands over the exit
 * code and the report.
 */
#include "menus/extras_merge.h"

#include <gtest/gtest.h>

#include "menus/master_list.h"
#include "menus/testing/run_stop.h"
#include "platform/fakes/fake_platform.h"

namespace tavix {
namespace {

constexpr char kDefaultExtras[] =
    "DISKS\r\n;Add any more options here.\r\n;Thank You for using TAVIX!\r\n";

struct ExtrasMerge : testing::Test {
  FakePlatform fake;

  // MergeExtras only appends to the master list and ends the run without one, so it has to exist
  // beforehand.
  void SetUp() override { fake.files.WriteFile(kMasterListFile, "DISKS\r\n"); }

  // The attribute the console wrote the first byte of `text` in.
  std::uint8_t AttributeOf(const std::string& text) const {
    const std::size_t at = fake.display.text.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    // A failed EXPECT does not stop the function, so a missing text must not be used as an index.
    return at == std::string::npos ? 0 : fake.display.attributes[at];
  }
};

TEST_F(ExtrasMerge, LinesAreCopiedUnderTheTextReadingRules) {
  const std::string line100 = std::string(80, 'a') + std::string(20, 'b');
  // Without a CR this is all one line, cut at 80 characters: 13 for the first two words with their
  // line feeds, then 67 of the x's.
  const std::string lfOnly = "first\nsecond\n" + std::string(80, 'x') + "\n";
  struct Case {
    const char* what;
    std::string extras;
    std::string copied;
  };
  const Case cases[] = {
      {"empty file", "", ""},
      {"empty lines", "\r\n\r\nX\r\n", "\r\n\r\nX\r\n"},
      {"long line", line100 + "\r\nnext\r\n", std::string(80, 'a') + "\r\nnext\r\n"},
      {"no last line end", "one\r\nlast", "one\r\nlast\r\n"},
      {"Ctrl-Z on a line",
       "before\r\nhalf\x1A"
       "after\r\nmore\r\n",
       "before\r\nhalf\r\n"},
      {"Ctrl-Z at a line start",
       "before\r\n\x1A"
       "after\r\n",
       "before\r\n"},
      {"CR alone", "one\rtwo\r", "one\r\ntwo\r\n"},
      {"LF-only lines", lfOnly, lfOnly.substr(0, 80) + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The merge appends, so the list is reset to keep the lines of earlier cases out of the
    // comparison.
    fake.files.WriteFile(kMasterListFile, "DISKS\r\n");
    fake.files.WriteFile(kExtrasFile, c.extras);
    MergeExtras(fake.platform);
    EXPECT_EQ(fake.files.ReadFile(kMasterListFile), "DISKS\r\n" + c.copied);
    EXPECT_EQ(fake.files.ReadFile(kExtrasFile), c.extras);
  }
  // The extras file existed in each case, so there was no warning and no key wait.
  EXPECT_EQ(fake.display.text, "");
  EXPECT_EQ(fake.keyboard.KeysRead(), 0u);
}

TEST_F(ExtrasMerge, AMissingFileIsMadeWithItsDefaultsAfterAWarning) {
  // The key is typed in advance because MergeExtras waits for one after the warning.
  fake.keyboard.Type("x");
  MergeExtras(fake.platform);

  EXPECT_EQ(fake.files.ReadFile(kExtrasFile), kDefaultExtras);
  // With their line ends the three default lines are 7 + 29 + 29 = 65 bytes.
  EXPECT_EQ(fake.files.ReadFile(kExtrasFile).size(), 65u);
  EXPECT_EQ(fake.files.ReadFile(kMasterListFile), std::string("DISKS\r\n") + kDefaultExtras);
  EXPECT_EQ(fake.display.text,
            "**WARNING** You need a TAVIX.ADD File!\r\nTavix just made one!\r\nPress a key...\r\n"
            "\r\n");
  EXPECT_EQ(AttributeOf("**WARNING**"), 0x8C);  // blinking light red on the normal black
  EXPECT_EQ(AttributeOf("Tavix just"), 0x0F);
  EXPECT_EQ(AttributeOf("Press a key"), 0x0F);
  // The last bytes are written after RestoreNormalColours, which shows that white does not stay
  // on.
  EXPECT_EQ(fake.display.attributes.back(), 0x07);
  EXPECT_EQ(fake.keyboard.KeysRead(), 1u);
  EXPECT_EQ(fake.display.clears, 1);
  EXPECT_EQ(fake.console.Screen(), ScreenBuffer());
}

TEST_F(ExtrasMerge, AnUnreadableFileIsLeftUntouchedAndTheRunEnds) {
  fake.files.WriteFile(kExtrasFile, "secret\r\n");
  // The file exists but cannot be opened for reading, so it must be neither copied nor replaced by
  // the defaults.
  fake.files.SetAccess(kExtrasFile, InMemoryFileSystem::Access::kWriteOnly);
  fake.keyboard.Type("x");
  const auto stop = StopOf([&] { MergeExtras(fake.platform); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->exitCode, 5);
  // Only the start of the place is compared, so any of the merge's own 07xx places will do.
  EXPECT_TRUE(stop->report.starts_with("Runtime error 005 at 0000:07")) << stop->report;
  EXPECT_EQ(fake.files.ReadFile(kExtrasFile), "secret\r\n");
  EXPECT_EQ(fake.files.ReadFile(kMasterListFile), "DISKS\r\n");
  // The run ends before the key wait, which leaves the typed key unread.
  EXPECT_EQ(fake.keyboard.KeysRead(), 0u);
}

TEST_F(ExtrasMerge, AMasterListRemovedBeforehandEndsTheRunAndIsNotMadeAgain) {
  fake.files.WriteFile(kExtrasFile, "DISKS\r\n");
  fake.files.Remove(kMasterListFile);
  // CopyExtras opens the master list for reading before it opens it for appending, so a missing
  // list stops the run with error 2, file not found.
  const auto stop = StopOf([&] { MergeExtras(fake.platform); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->exitCode, 2);
  EXPECT_TRUE(stop->report.starts_with("Runtime error 002 at 0000:07")) << stop->report;
  EXPECT_FALSE(fake.files.Exists(kMasterListFile));
}

}  // namespace
}  // namespace tavix
