#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/io_error.h"

namespace tavix {

// An open file in the current directory. Reading follows the system's text rules: a line ends
// at CR, an LF right after that CR belongs to the line end, any other LF is a character, a
// Ctrl-Z ends the readable file, and reading at the end gives empty lines without an error.
class TextFile {
 public:
  virtual ~TextFile() = default;

  // Reads the next line, keeping its first `maxLength` characters; the rest of the line and its
  // line end are skipped.
  [[nodiscard]] virtual IoError ReadLine(std::size_t maxLength, std::string& line) = 0;
  // Passes the next `count` lines exactly as that many ReadLine calls would.
  [[nodiscard]] virtual IoError SkipLines(std::size_t count) = 0;
  // True when no byte is left to read or the next byte is a Ctrl-Z.
  [[nodiscard]] virtual IoError AtEnd(bool& atEnd) = 0;
  [[nodiscard]] virtual IoError Rewind() = 0;
  // Writes the bytes unchanged; storing fewer bytes than asked is a disk write error.
  [[nodiscard]] virtual IoError Write(std::string_view bytes) = 0;
  [[nodiscard]] virtual IoError Close() = 0;
};

struct [[nodiscard]] OpenedFile {
  IoError error = IoError::kNone;
  std::unique_ptr<TextFile> file;  // set exactly when error is kNone
};

// The files of the current directory. A file whose permissions allow no writing at all counts as
// read-only: creating, truncating or appending to it is refused with access denied, even for a
// user the operating system would let through.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The file reads no further than it reached when it was opened, though it grows meanwhile (a
  // file merged onto its own end, under another name too, is read once).
  [[nodiscard]] virtual OpenedFile OpenForReading(const std::string& name) = 0;
  // Creates the file, or truncates an existing one to zero length, and opens it for writing.
  [[nodiscard]] virtual OpenedFile Create(const std::string& name) = 0;
  // Creates the file only when it does not exist; an existing file is left untouched and the
  // call fails with access denied. A symbolic link to no file gets the file it names.
  [[nodiscard]] virtual OpenedFile CreateNew(const std::string& name) = 0;
  // Opens an existing file for writing at its end; a missing file is file-not-found. A Ctrl-Z
  // among the last 128 bytes cuts the file at the first such Ctrl-Z before anything is written.
  [[nodiscard]] virtual OpenedFile OpenForAppending(const std::string& name) = 0;
};

}  // namespace tavix
