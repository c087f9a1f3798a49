/*
 * Sorts errno values into the program's IoError codes; those without a case become
 * kGeneralFailure.
 */
#include "platform/posix_errors.h"

#include <cerrno>

namespace tavix {

IoError ErrorNumberFor(int errnoValue, Transfer transfer) {
  switch (errnoValue) {
    case 0:
      return io_error::kNone;
    case ENOENT:
      return io_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return io_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return io_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return io_error::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return io_error::kDiskWrite;
    case EROFS:
      return io_error::kWriteProtected;
    // The one value for which the transfer counts: kRead gives a read fault, anything else,
    // Transfer::kNone included, a write fault.
    case EIO:
      return transfer == Transfer::kRead ? io_error::kDeviceReadFault : io_error::kDeviceWriteFault;
    default:
      return io_error::kGeneralFailure;
  }
}

}  // namespace tavix
