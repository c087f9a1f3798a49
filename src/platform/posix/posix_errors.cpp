/*
 * Maps an errno value to an IoError with one switch. The value comes in as an argument, so a
 * caller can save errno before making further calls. Values not listed become kGeneralFailure.
 */
#include "platform/posix/posix_errors.h"

#include <cerrno>

namespace tavix {

IoError PosixErrorNumber(int errnoValue, Transfer transfer) {
  switch (errnoValue) {
    case 0:
      return IoError::kNone;
    case ENOENT:
      return IoError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return IoError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return IoError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return IoError::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IoError::kDiskWrite;
    case EROFS:
      return IoError::kWriteProtected;
    case EIO:
      // Only kRead gives the read fault; kNone counts as writing.
      return transfer == Transfer::kRead ? IoError::kDeviceReadFault : IoError::kDeviceWriteFault;
    default:
      return IoError::kGeneralFailure;
  }
}

}  // namespace tavix
