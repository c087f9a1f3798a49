/*
 * Stores and reads TAVIX.CFG by line position. Writing creates the header once and then appends
 * whole records; reading finds each field by its line number, counted from the top. The only state
 * kept between calls is the line of the next record: ReadSiteHeader sets it to the first record
 * and each ReadCdEntry moves it on, while writing leaves it alone. Each file operation passes its
 * own place, so a run that ends on a failure tells which step failed.
 */
#include "config/site_config_file.h"

#include "config/parse_count.h"
#include "routines/guarded_file.h"

namespace tavix {

namespace {

constexpr int kFirstRecordLine = 3;
constexpr int kLinesPerRecord = 6;

// WriteSiteHeader
constexpr GuardedPlace kHeaderCreate{0x0201};
constexpr GuardedPlace kHeaderFirstLine{0x0202};  // one place per line: 0202-0204
constexpr GuardedPlace kHeaderClose{0x0205};
// AppendCdRecord
constexpr GuardedPlace kRecordOpen{0x0211};
constexpr GuardedPlace kRecordFirstLine{0x0212};  // one place per line: 0212-0217
constexpr GuardedPlace kRecordClose{0x0218};
// ReadSiteHeader
constexpr GuardedPlace kReadHeaderOpen{0x0221};
constexpr GuardedPlace kReadBbsName{0x0222};
constexpr GuardedPlace kReadCount{0x0223};
constexpr GuardedPlace kReadHeaderClose{0x0224};
// ReadCdEntry
constexpr GuardedPlace kReadEntryOpen{0x0231};
constexpr GuardedPlace kReadCdName{0x0232};
constexpr GuardedPlace kReadAccessKey{0x0233};
constexpr GuardedPlace kReadDoorConfigPath{0x0234};
constexpr GuardedPlace kReadSecurity{0x0235};
constexpr GuardedPlace kReadDriveLetter{0x0236};
constexpr GuardedPlace kReadEntryClose{0x0237};

constexpr std::string_view kCountMessage = "Error retrieving number of cd's in TAVIX.CFG";

}  // namespace

std::string ReadNthLine(TextFile& file, int lineNumber, std::size_t maxLength, GuardedPlace place) {
  // Every field starts again from the top; the lines before it are passed without being kept.
  CheckIo(file.Rewind(), place);
  CheckIo(file.SkipLines(static_cast<std::size_t>(lineNumber)), place);
  std::string field;
  CheckIo(file.ReadLine(maxLength, field), place);
  return field;
}

void SiteConfigFile::WriteSiteHeader(const SiteConfig& site) {
  const std::unique_ptr<TextFile> file = CreateNewOrStop(files_, kSiteConfigFile, kHeaderCreate);
  WriteLinesOrStop(*file, {site.bbsName, DecimalText(site.cdCount), ""}, kHeaderFirstLine);
  // Closed explicitly so that a failure while closing is checked and reported too.
  CheckIo(file->Close(), kHeaderClose);
}

void SiteConfigFile::AppendCdRecord(const CdEntry& entry) {
  const std::unique_ptr<TextFile> file =
      OpenForAppendingOrStop(files_, kSiteConfigFile, kRecordOpen);
  WriteLinesOrStop(
      *file,
      {entry.cdName, entry.accessKey, entry.doorConfigPath, entry.security, entry.driveLetter, ""},
      kRecordFirstLine);
  CheckIo(file->Close(), kRecordClose);
}

SiteConfig SiteConfigFile::ReadSiteHeader() {
  const std::unique_ptr<TextFile> file =
      OpenForReadingOrStop(files_, kSiteConfigFile, kReadHeaderOpen);
  SiteConfig site;
  site.bbsName = ReadNthLine(*file, 0, field_length::kBbsName, kReadBbsName);
  const std::string countText = ReadNthLine(*file, 1, field_length::kCount, kReadCount);
  if (const std::optional<std::int32_t> count = ParseCount(countText)) {
    // Three characters were read at most, so a decimal count lies between -99 and 999 and loses
    // nothing here.
    site.cdCount = LowSixteenBits(*count);
  } else {
    console_.ConsoleWriteLine(kCountMessage);
    site.cdCount = 0;
  }
  // Reading the header again therefore starts a new pass over the records.
  nextRecordLine_ = kFirstRecordLine;
  CheckIo(file->Close(), kReadHeaderClose);
  return site;
}

CdEntry SiteConfigFile::ReadCdEntry() {
  const int first = nextRecordLine_;
  const std::unique_ptr<TextFile> file =
      OpenForReadingOrStop(files_, kSiteConfigFile, kReadEntryOpen);
  CdEntry entry;
  entry.cdName = ReadNthLine(*file, first, field_length::kCdName, kReadCdName);
  entry.accessKey = ReadNthLine(*file, first + 1, field_length::kAccessKey, kReadAccessKey);
  entry.doorConfigPath =
      ReadNthLine(*file, first + 2, field_length::kDoorConfigPath, kReadDoorConfigPath);
  entry.security = ReadNthLine(*file, first + 3, field_length::kSecurity, kReadSecurity);
  entry.driveLetter = ReadNthLine(*file, first + 4, field_length::kDriveLetter, kReadDriveLetter);
  nextRecordLine_ = static_cast<std::int16_t>(first + kLinesPerRecord);
  CheckIo(file->Close(), kReadEntryClose);
  return entry;
}

}  // namespace tavix
