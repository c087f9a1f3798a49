#pragma once

// Error numbers of failed file operations, as the failure report shows them. Every platform
// maps its own errors onto these; 0 means the operation succeeded.
namespace tavix {

using IoError = int;

namespace io_error {
inline constexpr IoError kNone = 0;
inline constexpr IoError kFileNotFound = 2;
inline constexpr IoError kPathNotFound = 3;
inline constexpr IoError kTooManyOpenFiles = 4;
inline constexpr IoError kAccessDenied = 5;
inline constexpr IoError kDiskWrite = 101;
inline constexpr IoError kInvalidNumber = 106;
inline constexpr IoError kWriteProtected = 150;
inline constexpr IoError kDeviceWriteFault = 160;
inline constexpr IoError kDeviceReadFault = 161;
inline constexpr IoError kGeneralFailure = 162;
}  // namespace io_error

}  // namespace tavix
