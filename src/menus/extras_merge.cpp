#include "menus/extras_merge.h"

#include "menus/master_list.h"
#include "routines/colours.h"
#include "routines/file_exists.h"
#include "routines/guarded_file.h"

namespace tavix {

namespace {

constexpr std::size_t kExtrasLineLength = 80;

constexpr std::string_view kDefaultFirstLine = "DISKS";
constexpr std::string_view kDefaultSecondLine = ";Add any more options here.";
constexpr std::string_view kDefaultThirdLine = ";Thank You for using TAVIX!";

// CreateDefaultExtras
constexpr GuardedPlace kDefaultCreate{0x0701};
constexpr GuardedPlace kDefaultFirstLinePlace{0x0702};  // one place per line: 0702-0704
constexpr GuardedPlace kDefaultClose{0x0705};
// CopyExtras
constexpr GuardedPlace kMasterOpenForReading{0x0711};
constexpr GuardedPlace kExtrasOpen{0x0712};
constexpr GuardedPlace kMasterCloseReading{0x0713};
constexpr GuardedPlace kMasterOpenForAppending{0x0714};
constexpr GuardedPlace kExtrasAtEnd{0x0715};
constexpr GuardedPlace kExtrasReadLine{0x0716};
constexpr GuardedPlace kMasterWriteLine{0x0717};
constexpr GuardedPlace kExtrasClose{0x0718};
constexpr GuardedPlace kMasterClose{0x0719};

// Never over an existing file: one that cannot be read is refused here instead of emptied.
void CreateDefaultExtras(FileSystem& files) {
  std::unique_ptr<TextFile> file = CreateNewOrStop(files, kExtrasFile, kDefaultCreate);
  WriteLinesOrStop(*file, {kDefaultFirstLine, kDefaultSecondLine, kDefaultThirdLine},
                   kDefaultFirstLinePlace);
  CheckIo(file->Close(), kDefaultClose);
}

// The warning stays blinking until the sysop has seen it and pressed a key.
void MakeMissingExtras(Platform& platform) {
  Console& console = platform.console;
  console.SetForeground(colour::kBlinkingLightRed);
  console.ConsoleWriteLine("**WARNING** You need a TAVIX.ADD File!");
  console.SetForeground(colour::kWhite);
  CreateDefaultExtras(platform.files);
  console.ConsoleWriteLine("Tavix just made one!");
  console.ConsoleWriteLine("Press a key...");
  console.RestoreNormalColours();
  console.AwaitKey();
  console.ConsoleWriteLine();
  console.ClearScreen();
}

bool AtEnd(TextFile& file) {
  bool atEnd = false;
  CheckIo(file.AtEnd(atEnd), kExtrasAtEnd);
  return atEnd;
}

// The one step that holds two files open: the extras for reading, the master list for
// appending.
void CopyExtras(FileSystem& files) {
  // Nothing is read; a master list that has gone missing ends the run before anything else.
  std::unique_ptr<TextFile> masterForReading =
      OpenForReadingOrStop(files, kMasterListFile, kMasterOpenForReading);
  std::unique_ptr<TextFile> extras = OpenForReadingOrStop(files, kExtrasFile, kExtrasOpen);
  CheckIo(masterForReading->Close(), kMasterCloseReading);
  std::unique_ptr<TextFile> master =
      OpenForAppendingOrStop(files, kMasterListFile, kMasterOpenForAppending);
  std::string line;
  while (!AtEnd(*extras)) {
    CheckIo(extras->ReadLine(kExtrasLineLength, line), kExtrasReadLine);
    WriteLineOrStop(*master, line, kMasterWriteLine);
  }
  CheckIo(extras->Close(), kExtrasClose);
  CheckIo(master->Close(), kMasterClose);
}

}  // namespace

void MergeExtras(Platform& platform) {
  if (!FileExists(platform.files, kExtrasFile)) {
    MakeMissingExtras(platform);
  }
  CopyExtras(platform.files);
}

}  // namespace tavix
