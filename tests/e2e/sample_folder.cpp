/*
 * Reads a folder's files into memory and cuts or counts their bytes by CR LF, so tests can compare
 * folders as plain maps.
 */
#include "sample_folder.h"

#include <fstream>
#include <iterator>

namespace tavix {

FolderFiles FilesIn(const std::filesystem::path& folder) {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Follows symbolic links: a link to a regular file is read under the link's own name.
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

std::string FirstLines(const std::string& bytes, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < count; ++line) {
    const std::size_t lineEnd = bytes.find("\r\n", end);
    // Too few line ends return everything, an unended last line included.
    if (lineEnd == std::string::npos) {
      return bytes;
    }
    end = lineEnd + 2;
  }
  return bytes.substr(0, end);
}

std::size_t LineCount(const std::string& bytes) {
  std::size_t count = 0;
  // Counts line ends, so "A\r\nB" gives 1.
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) {
    ++count;
  }
  return count;
}

}  // namespace tavix
