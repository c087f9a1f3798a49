#pragma once

#include <cstdint>
#include <string>

#include "config/site_config.h"
#include "platform/console/console.h"
#include "platform/files/file_system.h"
#include "routines/check_io.h"

namespace tavix {

inline const std::string kSiteConfigFile = "TAVIX.CFG";

// The text of line `lineNumber` (counted from 0), cut to `maxLength`: the file is rewound and
// read line by line from the top every time. A failure ends the run, reported at `place`.
std::string ReadNthLine(TextFile& file, int lineNumber, std::size_t maxLength, GuardedPlace place);

// TAVIX.CFG: line 0 the BBS name, line 1 the CD count, line 2 a separator, then six lines per
// CD (name, access key, door configuration path, security, drive letter, separator). Every
// operation opens and closes the file itself.
class SiteConfigFile {
 public:
  SiteConfigFile(FileSystem& files, Console& console) : files_(files), console_(console) {}

  // Creates the file (never over an existing one) with the three header lines.
  void WriteSiteHeader(const SiteConfig& site);
  // Appends the six lines of one CD to the existing file.
  void AppendCdRecord(const CdEntry& entry);

  // A count line that is not a number is reported on the console and reads as 0.
  SiteConfig ReadSiteHeader();
  // The five stored fields of the next record; records missing from the file read as empty
  // fields, and `status` is never stored.
  CdEntry ReadCdEntry();

  std::int16_t NextRecordLine() const { return nextRecordLine_; }

 private:
  FileSystem& files_;
  Console& console_;
  std::int16_t nextRecordLine_ = 3;
};

}  // namespace tavix
