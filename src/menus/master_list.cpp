/*
 * Builds the master list in separate steps, each of which opens the file, writes one line and
 * hands the file to CloseAndVerify, so no file is held open between calls. StartMasterList has to
 * come first, because appending does not create a missing list. Each operation that can fail
 * carries its own place number for the error report.
 */
#include "menus/master_list.h"

#include "app/routines/guarded_file.h"
#include "menus/close_and_verify.h"

namespace tavix {

namespace {

constexpr std::string_view kHeaderLine = "DISKS";
constexpr std::string_view kGap = "   ";
constexpr std::string_view kZeroColumn = "   0   ";

// StartMasterList
constexpr GuardedPlace kStartCreate{0x0401};
constexpr GuardedPlace kStartHeader{0x0402};
constexpr GuardedPlace kStartCloseAndReopen{0x0403};
constexpr GuardedPlace kStartCloseAgain{0x0404};
// AppendMasterEntry
constexpr GuardedPlace kEntryOpen{0x0411};
constexpr GuardedPlace kEntryLine{0x0412};
constexpr GuardedPlace kEntryCloseAndReopen{0x0413};
constexpr GuardedPlace kEntryCloseAgain{0x0414};

std::string MasterLine(const CdEntry& entry) {
  std::string line = entry.accessKey;
  line += kGap;
  line += StatusText(entry.status);
  line += kGap;
  line += entry.security;
  // Brings its own gaps on both sides, so an empty security text after "OFF" leaves six blanks
  // before the 0.
  line += kZeroColumn;
  line += entry.doorConfigPath;
  return line;
}

}  // namespace

void StartMasterList(FileSystem& files) {
  std::unique_ptr<TextFile> file = CreateOrStop(files, kMasterListFile, kStartCreate);
  WriteLineOrStop(*file, kHeaderLine, kStartHeader);
  CloseAndVerify(files, std::move(file), kMasterListFile, kStartCloseAndReopen, kStartCloseAgain);
}

void AppendMasterEntry(FileSystem& files, const CdEntry& entry) {
  std::unique_ptr<TextFile> file = OpenForAppendingOrStop(files, kMasterListFile, kEntryOpen);
  WriteLineOrStop(*file, MasterLine(entry), kEntryLine);
  CloseAndVerify(files, std::move(file), kMasterListFile, kEntryCloseAndReopen, kEntryCloseAgain);
}

}  // namespace tavix
