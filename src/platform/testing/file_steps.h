#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace tavix {

// The first `count` lines of the file, each read as the program reads a field; every step must
// succeed.
inline std::vector<std::string> ReadLines(FileSystem& files, const std::string& name,
                                          std::size_t count, std::size_t maxLength = 80) {
  OpenedFile opened = files.OpenForReading(name);
  EXPECT_EQ(opened.error, IoError::kNone);
  std::vector<std::string> lines(count);
  if (opened.error != IoError::kNone) {
    return lines;
  }
  for (std::string& line : lines) {
    EXPECT_EQ(opened.file->ReadLine(maxLength, line), IoError::kNone);
  }
  EXPECT_EQ(opened.file->Close(), IoError::kNone);
  return lines;
}

// Opens for appending, writes `text` and closes: the first error of the three.
inline IoError AppendText(FileSystem& files, const std::string& name, const std::string& text) {
  OpenedFile opened = files.OpenForAppending(name);
  if (opened.error != IoError::kNone) {
    return opened.error;
  }
  const IoError written = opened.file->Write(text);
  const IoError closed = opened.file->Close();
  return written != IoError::kNone ? written : closed;
}

}  // namespace tavix
