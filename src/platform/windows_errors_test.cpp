/*
 * Checks the translation of Windows error codes into DOS-style numbers by its two routes:
 * WindowsErrorNumber is handed a code, while LastWindowsError takes the one last set on the
 * calling thread. A table covers the first route, and the second test sets the thread's error
 * itself before asking. ERROR_SUCCESS ties the two together, as it gives a different answer on
 * each route.
 */
#include "platform/windows_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tavix {
namespace {

TEST(WindowsErrors, EveryCodeBecomesTheNumberADosProgramReports) {
  struct Case {
    DWORD lastError;
    IoError expected;
  };
  // Several codes share one expected number, so the mapping cannot be reversed: sharing, lock and
  // already-exists errors all become access denied.
  const Case cases[] = {
      {ERROR_SUCCESS, io_error::kNone},
      {ERROR_FILE_NOT_FOUND, io_error::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, io_error::kPathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, io_error::kTooManyOpenFiles},
      {ERROR_ACCESS_DENIED, io_error::kAccessDenied},
      {ERROR_INVALID_HANDLE, 6},  // the DOS numbers below 19 pass as they are
      {ERROR_INVALID_DRIVE, 15},
      {ERROR_HANDLE_DISK_FULL, io_error::kDiskWrite},
      {ERROR_DISK_FULL, io_error::kDiskWrite},
      {ERROR_WRITE_PROTECT, io_error::kWriteProtected},  // critical errors 19-31 are 150-162
      {ERROR_NOT_READY, 152},
      {ERROR_WRITE_FAULT, io_error::kDeviceWriteFault},
      {ERROR_READ_FAULT, io_error::kDeviceReadFault},
      {ERROR_GEN_FAILURE, io_error::kGeneralFailure},
      {ERROR_SHARING_VIOLATION, io_error::kAccessDenied},
      {ERROR_LOCK_VIOLATION, io_error::kAccessDenied},
      {ERROR_FILE_EXISTS, io_error::kAccessDenied},
      {ERROR_ALREADY_EXISTS, io_error::kAccessDenied},
      {ERROR_INVALID_NAME, io_error::kPathNotFound},
      {ERROR_BAD_PATHNAME, io_error::kPathNotFound},
      {ERROR_FILENAME_EXCED_RANGE, io_error::kPathNotFound},
      {ERROR_DIRECTORY, io_error::kPathNotFound},
      {ERROR_NETNAME_DELETED, io_error::kGeneralFailure},  // nothing DOS had a number for
      {ERROR_NOT_ENOUGH_QUOTA, io_error::kGeneralFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsErrorNumber(c.lastError), c.expected) << "GetLastError " << c.lastError;
  }
}

TEST(WindowsErrors, ACallThatFailedSilentlyStillFailed) {
  // LastWindowsError is asked after a failure, so a zero must not come back as kNone, as it does
  // in the table above.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LastWindowsError(), io_error::kGeneralFailure);
  SetLastError(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(LastWindowsError(), io_error::kPathNotFound);
}

}  // namespace
}  // namespace tavix
