#pragma once

namespace tavix {

// The file and terminal system calls of the process made to fail on demand, for the tests of
// what the platform does when the system says EINTR, EAGAIN or EIO. Linked into a test binary,
// its definitions stand in for the C library's and pass every call on until told otherwise.
struct FailingSystemCalls {
  enum class Call {
    kOpen,
    kRead,
    kReadAt,
    kWrite,
    kClose,
    kStatus,
    kSeek,
    kTruncate,
    kControl,
    kReadLink,
    kPoll,
    kCount
  };

  // The next `times` calls of the kind fail with `error` (a close is made all the same, as the
  // system releases the descriptor whatever it reports).
  static void FailNext(Call call, int error, int times = 1);
  // Calls of the kind since the last Reset, failed ones included.
  static int Made(Call call);
  // No failures pending, no calls counted.
  static void Reset();
};

}  // namespace tavix
