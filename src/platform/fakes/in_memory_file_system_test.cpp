// The file-system contract on the in-memory fake the other libraries' tests use.

#include "platform/fakes/in_memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/testing/file_system_contract.h"

namespace tavix {
namespace {

// Lets the shared contract tests set up and inspect the in-memory files. These calls go straight
// to the fake without opening anything, so they add no steps to its trace.
struct InMemoryFolder {
  // PathFailure tells a missing folder, kFileNotFound, from a file in the folder's place,
  // kPathNotFound.
  static constexpr IoError kMissingFolder{2};
  // RefusalFor can refuse reading by access alone, so write-only files work here.
  static constexpr bool kHasWriteOnlyFiles = true;
  static constexpr bool kHasLinks = true;

  InMemoryFileSystem files;

  void Put(const std::string& name, std::string_view bytes) { files.WriteFile(name, bytes); }
  std::string Contents(const std::string& name) { return files.ReadFile(name); }
  bool Exists(const std::string& name) { return files.Exists(name); }
  void SetAccess(const std::string& name, Access access) { files.SetAccess(name, access); }
  void MakeFolder(const std::string& name) { files.MakeFolder(name); }
  void MakeHardLink(const std::string& name, const std::string& existing) {
    files.MakeHardLink(name, existing);
  }
  void MakeSymbolicLink(const std::string& name, const std::string& target) {
    files.MakeSymbolicLink(name, target);
  }
};

// Runs each test registered in the contract suite on this folder type.
INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, FileSystemContract, InMemoryFolder);

}  // namespace
}  // namespace tavix
