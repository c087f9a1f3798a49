#pragma once

#include <cstdint>
#include <iosfwd>

namespace tavix {

// Error numbers of failed file operations, as the failure report shows them. Every platform
// maps its own errors onto these; a platform may pass on a DOS number not named here. kNone
// means the operation succeeded. A type of its own, so a dropped error or an error taken for a
// count is a compile error, and so is a result left unread.
enum class [[nodiscard]] IoError : std::uint8_t{
    kNone = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kDiskWrite = 101,
    kInvalidNumber = 106,
    kWriteProtected = 150,
    kDeviceWriteFault = 160,
    kDeviceReadFault = 161,
    kGeneralFailure = 162,
};

// The DOS number: the failure report's three digits and the exit code.
constexpr int ErrorNumber(IoError error) {
  return static_cast<int>(error);
}

// The DOS number, so a failed check names the error.
std::ostream& operator<<(std::ostream& out, IoError error);

}  // namespace tavix
