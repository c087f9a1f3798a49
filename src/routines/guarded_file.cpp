/*
 * Wraps file operations so that callers need no error checks: each result goes through CheckIo,
 * which throws on failure. The opening functions differ only in the FileSystem call they make and
 * share OpenedOrStop.
 */
#include "routines/guarded_file.h"

namespace tavix {

namespace {

std::unique_ptr<TextFile> OpenedOrStop(OpenedFile opened, GuardedPlace place) {
  // Must come before the file is handed out, so a caller never receives one from a failed open.
  CheckIo(opened.error, place);
  return std::move(opened.file);
}

}  // namespace

std::unique_ptr<TextFile> CreateOrStop(FileSystem& files, const std::string& name,
                                       GuardedPlace place) {
  return OpenedOrStop(files.Create(name), place);
}

std::unique_ptr<TextFile> CreateNewOrStop(FileSystem& files, const std::string& name,
                                          GuardedPlace place) {
  return OpenedOrStop(files.CreateNew(name), place);
}

std::unique_ptr<TextFile> OpenForAppendingOrStop(FileSystem& files, const std::string& name,
                                                 GuardedPlace place) {
  return OpenedOrStop(files.OpenForAppending(name), place);
}

std::unique_ptr<TextFile> OpenForReadingOrStop(FileSystem& files, const std::string& name,
                                               GuardedPlace place) {
  return OpenedOrStop(files.OpenForReading(name), place);
}

void WriteLineOrStop(TextFile& file, std::string_view text, GuardedPlace place) {
  std::string line(text);
  line += "\r\n";
  CheckIo(file.Write(line), place);
}

void WriteLinesOrStop(TextFile& file, std::initializer_list<std::string_view> lines,
                      GuardedPlace first) {
  GuardedPlace place = first;
  for (std::string_view line : lines) {
    WriteLineOrStop(file, line, place);
    // With `first` at 0x0401, three lines are guarded at 0401, 0402 and 0403. Inserting a line
    // therefore shifts the numbers reported for those after it.
    ++place.id;
  }
}

}  // namespace tavix
