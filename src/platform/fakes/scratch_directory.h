#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavix {

// A fresh temporary folder made the current directory for the life of a test, since every file
// of the program lives in the current directory. Removed afterwards, whatever its permissions.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  static void WriteFile(const std::string& name, std::string_view bytes);
  // The whole file, or an empty text when it does not exist.
  static std::string ReadFile(const std::string& name);
  static bool Exists(const std::string& name);

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace tavix
