#include "platform/windows/windows_errors.h"

#include <windows.h>

namespace tavix {

namespace {

// DOS reports write protection (19) to hardware failure (31) as critical errors; the program's
// runtime turns them into 150-162.
constexpr std::uint32_t kFirstCriticalError = ERROR_WRITE_PROTECT;
constexpr std::uint32_t kLastCriticalError = ERROR_GEN_FAILURE;
constexpr std::uint32_t kCriticalErrorOffset =
    ErrorNumber(IoError::kWriteProtected) - kFirstCriticalError;

}  // namespace

IoError WindowsErrorNumber(std::uint32_t lastError) {
  switch (lastError) {
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return IoError::kDiskWrite;
    // Windows names these apart; DOS knew them all as access denied.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return IoError::kAccessDenied;
    // Names DOS could not even have spelt: the path to them cannot be found.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return IoError::kPathNotFound;
    default:
      break;
  }
  if (lastError >= kFirstCriticalError && lastError <= kLastCriticalError) {
    return static_cast<IoError>(lastError + kCriticalErrorOffset);
  }
  if (lastError < kFirstCriticalError) {
    return static_cast<IoError>(lastError);
  }
  return IoError::kGeneralFailure;
}

IoError LastWindowsError() {
  const DWORD error = GetLastError();
  // A call that failed without saying why has still failed.
  return error == ERROR_SUCCESS ? IoError::kGeneralFailure : WindowsErrorNumber(error);
}

}  // namespace tavix
