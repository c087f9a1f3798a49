#include "platform/posix/posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace tavix {
namespace {

// The numbers are those the failure report shows, written out rather than taken from the
// constants, so a wrong constant fails here too.
TEST(PosixErrors, EveryErrnoBecomesTheNumberADosProgramReports) {
  struct Case {
    int errnoValue;
    Transfer transfer;
    int expected;  // the DOS number
  };
  const Case cases[] = {
      {0, Transfer::kNone, 0},
      {ENOENT, Transfer::kNone, 2},
      {ENOTDIR, Transfer::kNone, 3},
      {ENAMETOOLONG, Transfer::kNone, 3},
      {ELOOP, Transfer::kNone, 3},
      {EMFILE, Transfer::kNone, 4},
      {ENFILE, Transfer::kNone, 4},
      {EACCES, Transfer::kNone, 5},
      {EPERM, Transfer::kNone, 5},
      {EISDIR, Transfer::kNone, 5},
      {EEXIST, Transfer::kNone, 5},
      {ETXTBSY, Transfer::kNone, 5},
      {ENOSPC, Transfer::kWrite, 101},
      {EDQUOT, Transfer::kWrite, 101},
      {EFBIG, Transfer::kWrite, 101},
      {EROFS, Transfer::kNone, 150},  // a write-protected disk
      {EIO, Transfer::kRead, 161},
      {EIO, Transfer::kWrite, 160},
      {EIO, Transfer::kNone, 160},
      {EINVAL, Transfer::kNone, 162},  // nothing DOS had a number for
      {ENXIO, Transfer::kRead, 162},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumber(PosixErrorNumber(c.errnoValue, c.transfer)), c.expected)
        << "errno " << c.errnoValue << " (" << std::strerror(c.errnoValue) << "), transfer "
        << static_cast<int>(c.transfer);
  }
}

}  // namespace
}  // namespace tavix
