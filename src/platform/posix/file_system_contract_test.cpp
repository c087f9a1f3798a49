#include "platform/testing/file_system_contract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"
#include "platform/posix/posix_file_system.h"

namespace tavix {
namespace {

// The POSIX file system in a scratch folder on disk.
struct PosixFolder {
  static constexpr IoError kMissingFolder{2};
  static constexpr bool kHasWriteOnlyFiles = true;

  ScratchDirectory scratch;
  PosixFileSystem files;

  void Put(const std::string& name, std::string_view bytes) {
    ScratchDirectory::WriteFile(name, bytes);
  }
  std::string Contents(const std::string& name) { return ScratchDirectory::ReadFile(name); }
  bool Exists(const std::string& name) { return ScratchDirectory::Exists(name); }
  void SetAccess(const std::string& name, Access access) {
    const mode_t modes[] = {0600, 0444, 0200};
    ::chmod(name.c_str(), modes[static_cast<int>(access)]);
  }
  void MakeFolder(const std::string& name) { std::filesystem::create_directory(name); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FileSystemContract, PosixFolder);

}  // namespace
}  // namespace tavix
