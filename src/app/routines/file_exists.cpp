/*
 * Tells whether a file can be opened for reading and closed again without error.
 */
#include "app/routines/file_exists.h"

namespace tavix {

bool FileExists(FileSystem& files, const std::string& name) {
  OpenedFile opened = files.OpenForReading(name);
  return opened.error == io_error::kNone && opened.file->Close() == io_error::kNone;
}

}  // namespace tavix
