/*
 * Tests for a file by opening and closing it; && skips Close after a failed open.
 */
#include "routines/file_exists.h"

namespace tavix {

bool FileExists(FileSystem& files, const std::string& name) {
  OpenedFile opened = files.OpenForReading(name);
  return opened.error == IoError::kNone && opened.file->Close() == IoError::kNone;
}

}  // namespace tavix
