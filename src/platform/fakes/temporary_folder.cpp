#include "platform/fakes/temporary_folder.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tavix {

namespace fs = std::filesystem;

// A name nobody has taken: making the folder fails when it exists, so two tests never share one.
TemporaryFolder::TemporaryFolder() {
  constexpr int kAttempts = 100;
  std::random_device random;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const fs::path candidate =
        fs::temp_directory_path() / ("tavix-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      // For the owner alone, as the system's own temporary folders are made.
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // Tests make files and folders read-only; give the owner its rights back before removing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

}  // namespace tavix
