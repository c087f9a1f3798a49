#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fakes/temporary_folder.h"

namespace tavix {

// A TemporaryFolder made the current directory for the life of a test, for the tests that run
// on real files of the current directory: the POSIX and Windows file systems' own and the whole
// program's.
// Every other test keeps its files in memory (InMemoryFileSystem).
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }

  // By name in the current directory, or by path.
  static void WriteFile(const std::string& name, std::string_view bytes);
  // The whole file, or an empty text when it does not exist.
  static std::string ReadFile(const std::string& name);
  static bool Exists(const std::string& name);

 private:
  std::filesystem::path previous_;
  TemporaryFolder folder_;
};

}  // namespace tavix
