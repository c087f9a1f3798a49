#pragma once

// The process's exit codes, besides the error number of a failed guarded operation (2 to 162),
// which CheckIo hands on as it is.
namespace tavix::exit_code {

inline constexpr int kSuccess = 0;
// A refused parameter or a rejected answer: the run did not do its job, so a calling script
// must be able to tell.
inline constexpr int kRejected = 1;
// EX_SOFTWARE: the program itself failed, not a file operation.
inline constexpr int kSoftwareFailure = 70;
// Ctrl-Break, or an input that has ended for good.
inline constexpr int kBreak = 255;

// A process ended by a signal is reported by its shell, and by the tests, as 128 + its number.
constexpr int ForSignal(int signalNumber) {
  return 128 + signalNumber;
}

}  // namespace tavix::exit_code
