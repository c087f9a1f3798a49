/*
 * Checks how SiteConfigFile writes and reads TAVIX.CFG, using a fake file system and console. The
 * site header takes three lines and a CD record six, the last line of each being a separator.
 * Reading runs forward: ReadHeader starts again at the top of the file and each ReadEntry takes
 * the next record, so the tests call them in that order. File errors arrive as a RunEnded
 * exception, while a bad count line only prints a message and reads as zero.
 */
#include "config/site_config_file.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_platform.h"
#include "platform/run_ended.h"

namespace tavix {
namespace {

using namespace std::string_literals;

struct SiteFile : testing::Test {
  // Must stay above siteFile: members are initialised in declaration order, and siteFile is built
  // from this fake's files and console.
  FakePlatform fake;
  SiteConfigFile siteFile{fake.files, fake.console};

  SiteConfig ReadHeader() { return siteFile.ReadSiteHeader(); }
  CdEntry ReadEntry() { return siteFile.ReadCdEntry(); }
  // The display text piles up during a test, so the answer covers all output since the text was
  // last cleared.
  bool CountMessageShown() const {
    return fake.display.text.find("Error retrieving number of cd's in TAVIX.CFG\r\n") !=
           std::string::npos;
  }
};

TEST_F(SiteFile, WrittenFileHasTheLineLayoutAndReadsBack) {
  siteFile.WriteSiteHeader(SiteConfig{"The Board", 2});
  siteFile.AppendCdRecord(CdEntry{"Shareware 1", "A", "C:\\CDROM\\EZROM.CFG", ">25", "E"});
  // Five empty fields still write six line ends, which keeps the records after them in place.
  siteFile.AppendCdRecord(CdEntry{"", "", "", "", ""});
  EXPECT_EQ(fake.files.ReadFile("TAVIX.CFG"),
            "The Board\r\n2\r\n\r\n"
            "Shareware 1\r\nA\r\nC:\\CDROM\\EZROM.CFG\r\n>25\r\nE\r\n\r\n"
            "\r\n\r\n\r\n\r\n\r\n\r\n");

  const SiteConfig site = ReadHeader();
  EXPECT_EQ(site.bbsName, "The Board");
  EXPECT_EQ(site.cdCount, 2);
  const CdEntry first = ReadEntry();
  EXPECT_EQ(first.cdName, "Shareware 1");
  EXPECT_EQ(first.accessKey, "A");
  EXPECT_EQ(first.doorConfigPath, "C:\\CDROM\\EZROM.CFG");
  EXPECT_EQ(first.security, ">25");
  EXPECT_EQ(first.driveLetter, "E");
  EXPECT_EQ(ReadEntry().cdName, "");
  // Three header lines and two records of six lines: 3 + 6 + 6 = 15.
  EXPECT_EQ(siteFile.NextRecordLine(), 15);
  EXPECT_FALSE(CountMessageShown());
}

TEST_F(SiteFile, CountsRoundTripOverTheWholeRangeOfTheCountLine) {
  // -99 and 999 are the outermost values that fit in three characters.
  for (std::int16_t count :
       {std::int16_t{-99}, std::int16_t{-1}, std::int16_t{0}, std::int16_t{7}, std::int16_t{999}}) {
    // WriteSiteHeader ends the run if the file exists, so each round has to start without one.
    fake.files.Remove("TAVIX.CFG");
    siteFile.WriteSiteHeader(SiteConfig{"B", count});
    EXPECT_EQ(ReadHeader().cdCount, count);
  }
}

TEST_F(SiteFile, FieldsAreCutToTheirLengthsWithoutShiftingLaterLines) {
  // The surplus of an overlong line must be dropped up to its line end; if it spilled over, each
  // later field would read the wrong text. The separator lines hold text here to show that their
  // content is ignored.
  fake.files.WriteFile("TAVIX.CFG", std::string(50, 'N') + "\r\n3\r\nseparator text\r\n" +
                                        std::string(30, 'c') + "\r\n123456789\r\n" +
                                        std::string(90, 'p') +
                                        "\r\n12345678\r\nEF\r\nanything\r\n\tname  \r\n");
  const SiteConfig site = ReadHeader();
  EXPECT_EQ(site.bbsName, std::string(40, 'N'));
  EXPECT_EQ(site.cdCount, 3);
  const CdEntry first = ReadEntry();
  EXPECT_EQ(first.cdName, std::string(22, 'c'));
  EXPECT_EQ(first.accessKey, "12345678");
  EXPECT_EQ(first.doorConfigPath, std::string(80, 'p'));
  EXPECT_EQ(first.security, "1234567");
  EXPECT_EQ(first.driveLetter, "E");
  const CdEntry second = ReadEntry();  // last line without a line end, then past the end
  EXPECT_EQ(second.cdName, "\tname  ");
  EXPECT_EQ(second.accessKey, "");
  // Reading past the end of the file gives empty fields and does not end the run.
  const CdEntry third = ReadEntry();
  EXPECT_EQ(third.cdName, "");
  EXPECT_EQ(third.driveLetter, "");
}

TEST_F(SiteFile, CountLinesThatAreNotNumbersShowTheMessageAndReadAsZero) {
  struct Case {
    std::string countLine;
    std::int16_t count;
    bool message;
  };
  // The line is cut to three characters before it is parsed, so "1000" becomes "100" and passes.
  // Leading blanks, a sign and $ for hexadecimal ($1F is 31) are accepted; a trailing blank, as in
  // "12 ", is not.
  const Case cases[] = {
      {"12", 12, false}, {"  7", 7, false},  {"+12", 12, false},   {"-5", -5, false},
      {"007", 7, false}, {"$1F", 31, false}, {"1000", 100, false}, {"0", 0, false},
      {"12 ", 0, true},  {"1 2", 0, true},   {"abc", 0, true},     {"-", 0, true},
      {"$", 0, true},    {"", 0, true},
  };
  for (const Case& c : cases) {
    fake.display.text.clear();
    fake.files.WriteFile("TAVIX.CFG", "BBS\r\n" + c.countLine + "\r\n\r\n");
    EXPECT_EQ(ReadHeader().cdCount, c.count) << c.countLine;
    EXPECT_EQ(CountMessageShown(), c.message) << c.countLine;
  }
}

TEST_F(SiteFile, OddFilesReadWithoutErrors) {
  // LF-only line ends make the whole file one line.
  fake.files.WriteFile("TAVIX.CFG", "My BBS\n2\n\nCD one\nA\n");
  SiteConfig site = ReadHeader();
  // These 19 characters are within the name's limit of 40, so the name takes them all. The count
  // line is then past the end, reads as empty and brings up the message.
  EXPECT_EQ(site.bbsName, "My BBS\n2\n\nCD one\nA\n");
  EXPECT_EQ(site.cdCount, 0);
  EXPECT_TRUE(CountMessageShown());

  // A Ctrl-Z ends the readable file.
  fake.files.WriteFile("TAVIX.CFG", "B\r\n1\r\n\r\nName\r\nK\x1Arest\r\npath\r\n");
  ReadHeader();
  const CdEntry entry = ReadEntry();
  EXPECT_EQ(entry.cdName, "Name");
  EXPECT_EQ(entry.accessKey, "K");
  EXPECT_EQ(entry.doorConfigPath, "");

  fake.files.WriteFile("TAVIX.CFG", "");
  site = ReadHeader();
  EXPECT_EQ(site.bbsName, "");
  EXPECT_EQ(site.cdCount, 0);
}

TEST_F(SiteFile, FailuresEndTheRunWithTheErrorNumber) {
  try {
    ReadHeader();
    FAIL() << "a missing file should end the run";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 2);
    EXPECT_EQ(ended.report, "Runtime error 002 at 0000:0221.\r\n");
  }
  // Appending needs a file that is already there and must not create one, as the Exists check
  // below confirms.
  try {
    siteFile.AppendCdRecord(CdEntry{});
    FAIL() << "appending to a missing file should end the run";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 2);
  }
  EXPECT_FALSE(fake.files.Exists("TAVIX.CFG"));

  fake.files.WriteFile("TAVIX.CFG", "existing\r\n");
  try {
    siteFile.WriteSiteHeader(SiteConfig{"new", 1});
    FAIL() << "an existing file must not be overwritten";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 5);
  }
  EXPECT_EQ(fake.files.ReadFile("TAVIX.CFG"), "existing\r\n");
}

}  // namespace
}  // namespace tavix
