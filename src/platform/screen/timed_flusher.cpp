#include "platform/screen/timed_flusher.h"

#include <utility>

namespace tavix {

TimedFlusher::TimedFlusher(TerminalWriter write, std::chrono::milliseconds delay)
    : write_(std::move(write)), delay_(delay), thread_([this] { SendOnTime(); }) {}

TimedFlusher::~TimedFlusher() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
  SendNow({});
}

void TimedFlusher::SendSoon(std::string_view bytes) {
  {
    const std::lock_guard lock(mutex_);
    held_ += bytes;
    if (deadline_ || held_.empty()) {
      return;
    }
    deadline_ = Clock::now() + delay_;
  }
  changed_.notify_one();
}

void TimedFlusher::SendNow(std::string_view bytes) {
  const std::lock_guard writing(writing_);
  std::string out;
  {
    const std::lock_guard lock(mutex_);
    out.swap(held_);
    deadline_.reset();
  }
  out += bytes;
  if (!out.empty()) {
    write_(out);
  }
}

void TimedFlusher::SendOnTime() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || deadline_.has_value(); });
    if (stopping_) {
      return;
    }
    const Clock::time_point deadline = *deadline_;
    // Sent meanwhile (or held anew since): look again.
    if (changed_.wait_until(lock, deadline, [&] { return stopping_ || deadline_ != deadline; })) {
      continue;
    }
    lock.unlock();
    SendNow({});
    lock.lock();
  }
}

}  // namespace tavix
