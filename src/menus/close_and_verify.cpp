/*
 * Closes, reopens and closes a written file, passing each result through CheckIo before the next
 * step relies on it.
 */
#include "menus/close_and_verify.h"

namespace tavix {

void CloseAndVerify(FileSystem& files, std::unique_ptr<TextFile> file, const std::string& name,
                    GuardedPlace closeAndReopen, GuardedPlace closeAgain) {
  CheckIo(file->Close(), closeAndReopen);
  OpenedFile reopened = files.OpenForReading(name);
  CheckIo(reopened.error, closeAndReopen);
  CheckIo(reopened.file->Close(), closeAgain);
}

}  // namespace tavix
