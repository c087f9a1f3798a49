/*
 * Runs the shared FileSystemContract suite against PosixFileSystem on a real disk folder, with
 * PosixFolder supplying the access changes and links through direct system and library calls.
 */
#include "platform/testing/file_system_contract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/posix/posix_file_system.h"

namespace tavix {
namespace {

// The POSIX file system in a scratch folder on disk.
struct PosixFolder : DiskFolder<PosixFileSystem> {
  static constexpr IoError kMissingFolder{2};
  static constexpr bool kHasWriteOnlyFiles = true;
  static constexpr bool kHasLinks = true;

  void SetAccess(const std::string& name, Access access) {
    // Indexed by the value of Access, so the order must match its enumerators: read and write,
    // read only, write only.
    const mode_t modes[] = {0600, 0444, 0200};
    ::chmod(name.c_str(), modes[static_cast<int>(access)]);
  }
  void MakeHardLink(const std::string& name, const std::string& existing) {
    std::filesystem::create_hard_link(existing, name);
  }
  void MakeSymbolicLink(const std::string& name, const std::string& target) {
    std::filesystem::create_symlink(target, name);
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FileSystemContract, PosixFolder);

}  // namespace
}  // namespace tavix
