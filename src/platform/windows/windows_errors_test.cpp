/*
 * Checks the mapping from Windows error codes to the program's error numbers, first with codes
 * handed straight to WindowsErrorNumber, then through LastWindowsError, which reads the calling
 * thread's last error. The two treat ERROR_SUCCESS differently: the plain mapping gives kNone, the
 * other a general failure.
 */
#include "platform/windows/windows_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tavix {
namespace {

TEST(WindowsErrors, EveryCodeBecomesTheNumberADosProgramReports) {
  struct Case {
    DWORD lastError;
    IoError expected;
  };
  // Critical errors shift by 131: ERROR_NOT_READY is 21 and gives 152, ERROR_GEN_FAILURE is 31 and
  // gives 162. ERROR_SHARING_VIOLATION is 32, just past that range, so without its own case in the
  // switch it would end as a general failure.
  const Case cases[] = {
      {ERROR_SUCCESS, IoError::kNone},
      {ERROR_FILE_NOT_FOUND, IoError::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, IoError::kPathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, IoError::kTooManyOpenFiles},
      {ERROR_ACCESS_DENIED, IoError::kAccessDenied},
      {ERROR_INVALID_HANDLE, IoError{6}},  // the DOS numbers below 19 pass as they are
      {ERROR_INVALID_DRIVE, IoError{15}},
      {ERROR_HANDLE_DISK_FULL, IoError::kDiskWrite},
      {ERROR_DISK_FULL, IoError::kDiskWrite},
      {ERROR_WRITE_PROTECT, IoError::kWriteProtected},  // critical errors 19-31 are 150-162
      {ERROR_NOT_READY, IoError{152}},
      {ERROR_WRITE_FAULT, IoError::kDeviceWriteFault},
      {ERROR_READ_FAULT, IoError::kDeviceReadFault},
      {ERROR_GEN_FAILURE, IoError::kGeneralFailure},
      {ERROR_SHARING_VIOLATION, IoError::kAccessDenied},
      {ERROR_LOCK_VIOLATION, IoError::kAccessDenied},
      {ERROR_FILE_EXISTS, IoError::kAccessDenied},
      {ERROR_ALREADY_EXISTS, IoError::kAccessDenied},
      {ERROR_INVALID_NAME, IoError::kPathNotFound},
      {ERROR_BAD_PATHNAME, IoError::kPathNotFound},
      {ERROR_FILENAME_EXCED_RANGE, IoError::kPathNotFound},
      {ERROR_DIRECTORY, IoError::kPathNotFound},
      {ERROR_NETNAME_DELETED, IoError::kGeneralFailure},  // nothing DOS had a number for
      {ERROR_NOT_ENOUGH_QUOTA, IoError::kGeneralFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsErrorNumber(c.lastError), c.expected) << "GetLastError " << c.lastError;
  }
}

TEST(WindowsErrors, ACallThatFailedSilentlyStillFailed) {
  // Plays the part of a failed call; another Windows call before LastWindowsError could overwrite
  // the value.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LastWindowsError(), IoError::kGeneralFailure);
  SetLastError(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(LastWindowsError(), IoError::kPathNotFound);
}

}  // namespace
}  // namespace tavix
