/*
 * Moves the whole process into a fresh folder and back, so relative names resolve there while an
 * object lives.
 */
#include "platform/fakes/scratch_directory.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tavix {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()) {
  fs::current_path(folder_.Path());
}

// Back to where the test started, before the folder is removed.
ScratchDirectory::~ScratchDirectory() {
  // A destructor must not throw, so a failure is dropped.
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

void ScratchDirectory::WriteFile(const std::string& name, std::string_view bytes) {
  // Binary mode keeps line ends as given, on Windows too.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDirectory::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::Exists(const std::string& name) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link still exists.
  return fs::exists(fs::symlink_status(name, ignored));
}

}  // namespace tavix
