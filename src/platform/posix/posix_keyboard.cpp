#include "platform/posix/posix_keyboard.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "platform/posix/terminal_charset.h"
#include "platform/posix/uninterrupted.h"

namespace tavix {

namespace {

// A line pasted or piped in costs one read, not one per byte.
constexpr std::size_t kChunkSize = 4096;

timespec ToTimespec(std::chrono::steady_clock::duration duration) {
  using namespace std::chrono;
  const auto seconds = duration_cast<std::chrono::seconds>(duration);
  return timespec{
      .tv_sec = static_cast<time_t>(seconds.count()),
      .tv_nsec = static_cast<long>(duration_cast<nanoseconds>(duration - seconds).count())};
}

// The signals whose flags the wait looks at: a break, a window change, a continue.
sigset_t WakingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGWINCH);
  sigaddset(&signals, SIGCONT);
  return signals;
}

}  // namespace

PosixKeyboard::PosixKeyboard(int inputFd, PosixTerminal& terminal, TerminalChanged terminalChanged,
                             KeyDecoder decoder)
    : inputFd_(inputFd),
      terminal_(terminal),
      terminalChanged_(std::move(terminalChanged)),
      keys_(isatty(inputFd) == 1, std::move(decoder)) {}

KeyDecoder PosixKeyboard::DecoderFor(const TerminalCharset& charset, int inputFd,
                                     std::vector<TerminalKeyString> keyStrings) {
  const TypedCharset typed = TypedCharsetFor(charset);
  if (isatty(inputFd) != 1) {
    return KeyDecoder(typed);
  }
  return KeyDecoder(typed, std::move(keyStrings));
}

std::optional<Key> PosixKeyboard::NextKey() {
  return keys_.Next([this] { CollectInterrupt(); }, [this] { AwaitInput(); });
}

bool PosixKeyboard::TakeBreak() {
  CollectInterrupt();
  if (keys_.WantsReadAhead() && !keys_.BreakPending()) {
    if (terminal_.TakeRedrawRequest()) {
      if (terminalChanged_) {
        terminalChanged_();
      }
    } else if (keys_.BreakMayWaitInInput()) {
      ReadWaitingInput();
    }
  }
  CollectInterrupt();
  return keys_.TakeBreak();
}

void PosixKeyboard::DiscardWaitingKeys() {
  // Keys typed while the job is in the background are the shell's.
  if (keys_.DiscardTypedAhead() && terminal_.IsOurs()) {
    Uninterrupted([this] { return tcflush(inputFd_, TCIFLUSH); });
  }
}

void PosixKeyboard::AwaitInput() {
  if (!keys_.HoldsPartialSequence()) {
    Poll(std::nullopt);
    return;
  }
  Poll(std::max(quietAt_ - std::chrono::steady_clock::now(), Duration::zero()));
}

void PosixKeyboard::Poll(std::optional<Duration> timeout) {
  const Readiness readiness = WaitForInput(timeout);
  if (readiness == Readiness::kReady) {
    ReadChunk();
  } else if (readiness == Readiness::kTerminalChanged && terminalChanged_) {
    terminalChanged_();
  }
  QuietIfDue();
}

void PosixKeyboard::ReadWaitingInput() {
  pollfd input{.fd = inputFd_, .events = POLLIN, .revents = 0};
  const int ready = Uninterrupted([&input] { return poll(&input, 1, 0); });
  // A failed look is left to the read, which tells an error from the end.
  if (ready != 0) {
    ReadChunk();
  }
  QuietIfDue();
}

void PosixKeyboard::QuietIfDue() {
  if (keys_.HoldsPartialSequence() && std::chrono::steady_clock::now() >= quietAt_) {
    keys_.Quiet();
  }
}

PosixKeyboard::Readiness PosixKeyboard::WaitForInput(std::optional<Duration> timeout) {
  // The signals stay blocked from the look at their flags until ppoll waits, so one that comes
  // in between still wakes ppoll instead of being noticed only at the next key.
  const sigset_t waking = WakingSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &waking, &previous);
  Readiness readiness = Readiness::kInterrupted;
  if (terminal_.TakeInterrupt()) {
    keys_.RaiseBreak();
  } else if (terminal_.TakeRedrawRequest()) {
    readiness = Readiness::kTerminalChanged;
  } else {
    pollfd input{.fd = inputFd_, .events = POLLIN, .revents = 0};
    const timespec limit = ToTimespec(timeout.value_or(Duration::zero()));
    const int ready = ppoll(&input, 1, timeout ? &limit : nullptr, &previous);
    if (ready == 0) {
      readiness = Readiness::kTimedOut;
    } else if (ready > 0 || errno != EINTR) {
      // A failed wait is left to the read, which tells an error from the end.
      readiness = Readiness::kReady;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return readiness;
}

void PosixKeyboard::ReadChunk() {
  std::array<char, kChunkSize> buffer;
  // Not made again on EINTR: a continue that cut the read short must reach the key wait, which
  // redraws, before the next read.
  const ssize_t count = read(inputFd_, buffer.data(), buffer.size());
  if (count > 0) {
    Decode(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    // The end of a file or pipe, or EIO from a terminal that hung up: no key comes again.
    keys_.End();
  }
}

void PosixKeyboard::Decode(std::string_view bytes) {
  keys_.Feed(bytes);
  if (keys_.HoldsPartialSequence()) {
    quietAt_ = std::chrono::steady_clock::now() + KeyDecoder::kQuietTime;
  }
}

void PosixKeyboard::CollectInterrupt() {
  if (terminal_.TakeInterrupt()) {
    keys_.RaiseBreak();
  }
}

}  // namespace tavix
