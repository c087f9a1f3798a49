#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace tavix {

// Closes standard input for its scope, so the next descriptor opened is 0, as it is for a program
// started with its input closed; gives the test process its input back afterwards.
class StandardInputClosed {
 public:
  StandardInputClosed() : saved_(::fcntl(0, F_DUPFD_CLOEXEC, 3)) { ::close(0); }
  ~StandardInputClosed() {
    if (saved_ >= 0) {
      ::dup2(saved_, 0);
      ::close(saved_);
    }
  }
  StandardInputClosed(const StandardInputClosed&) = delete;
  StandardInputClosed& operator=(const StandardInputClosed&) = delete;

 private:
  int saved_;
};

}  // namespace tavix
