#include "platform/posix_keyboard.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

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

}  // namespace

PosixKeyboard::PosixKeyboard(int inputFd, PosixTerminal& terminal)
    : inputFd_(inputFd), terminal_(terminal), typist_(isatty(inputFd) == 1) {}

std::optional<Key> PosixKeyboard::NextKey() {
  for (;;) {
    CollectBreaks();
    if (breakPending_) {
      return std::nullopt;
    }
    if (!waiting_.empty()) {
      const Key key = waiting_.front().key;
      waiting_.pop_front();
      return key;
    }
    if (ended_) {
      return std::nullopt;
    }
    AwaitInput();
  }
}

bool PosixKeyboard::TakeBreak() {
  if (!ended_ && waiting_.size() < kMaxWaitingEvents) {
    Poll(Duration::zero());
  }
  CollectBreaks();
  const bool taken = breakPending_;
  breakPending_ = false;
  return taken;
}

void PosixKeyboard::DiscardWaitingKeys() {
  if (!typist_) {
    return;
  }
  waiting_.clear();
  tcflush(inputFd_, TCIFLUSH);
}

void PosixKeyboard::AwaitInput() {
  if (!decoder_.Pending()) {
    Poll(std::nullopt);
    return;
  }
  Poll(std::max(quietAt_ - std::chrono::steady_clock::now(), Duration::zero()));
}

void PosixKeyboard::Poll(std::optional<Duration> timeout) {
  if (WaitForInput(timeout) == Readiness::kReady) {
    ReadChunk();
  }
  if (decoder_.Pending() && std::chrono::steady_clock::now() >= quietAt_) {
    decoder_.Quiet(decoded_);
    Queue();
  }
}

PosixKeyboard::Readiness PosixKeyboard::WaitForInput(std::optional<Duration> timeout) {
  // SIGINT stays blocked from the look at its flag until ppoll waits, so one that comes in
  // between still wakes ppoll instead of being noticed only at the next key.
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
  Readiness readiness = Readiness::kInterrupted;
  if (!terminal_.TakeInterrupt()) {
    pollfd input{.fd = inputFd_, .events = POLLIN, .revents = 0};
    const timespec limit = ToTimespec(timeout.value_or(Duration::zero()));
    const int ready = ppoll(&input, 1, timeout ? &limit : nullptr, &previous);
    if (ready == 0) {
      readiness = Readiness::kTimedOut;
    } else if (ready > 0 || errno != EINTR) {
      // A failed wait is left to the read, which tells an error from the end.
      readiness = Readiness::kReady;
    }
  } else {
    breakPending_ = true;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return readiness;
}

void PosixKeyboard::ReadChunk() {
  std::array<char, kChunkSize> buffer;
  const ssize_t count = read(inputFd_, buffer.data(), buffer.size());
  if (count > 0) {
    Decode(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    // The end of a file or pipe, or EIO from a terminal that hung up: no key comes again.
    EndInput();
  }
}

void PosixKeyboard::Decode(std::string_view bytes) {
  decoder_.Feed(bytes, decoded_);
  Queue();
  if (decoder_.Pending()) {
    quietAt_ = std::chrono::steady_clock::now() + KeyDecoder::kQuietTime;
  }
}

void PosixKeyboard::EndInput() {
  ended_ = true;
  decoder_.Quiet(decoded_);
  Queue();
}

void PosixKeyboard::Queue() {
  for (const KeyEvent& event : decoded_) {
    if (event.isBreak && typist_) {
      breakPending_ = true;
    } else {
      waiting_.push_back(event);
    }
  }
  decoded_.clear();
}

void PosixKeyboard::CollectBreaks() {
  if (terminal_.TakeInterrupt()) {
    breakPending_ = true;
  }
  // A script's Ctrl-C is reached in turn.
  if (!breakPending_ && !waiting_.empty() && waiting_.front().isBreak) {
    waiting_.pop_front();
    breakPending_ = true;
  }
}

}  // namespace tavix
