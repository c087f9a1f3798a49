#pragma once

#include <sys/types.h>

#include <string>

namespace tavix {

// A child process that holds a lease on a file (F_RDLCK or F_WRLCK) and lets go a second after
// it is asked to (SIGIO), as Samba does with an oplock. A lease needs the file's owner or
// CAP_LEASE, and a file system that takes leases.
class LeaseHolder {
 public:
  LeaseHolder(const std::string& name, int lease);
  ~LeaseHolder();
  LeaseHolder(const LeaseHolder&) = delete;
  LeaseHolder& operator=(const LeaseHolder&) = delete;

  // Whether the lease was granted.
  bool Held() const { return held_; }

 private:
  pid_t child_ = -1;
  bool held_ = false;
};

}  // namespace tavix
