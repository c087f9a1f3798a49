/*
 * Gathers output in one string and passes it on once its deadline has come or a caller wants it
 * sent at once.
 */
#include "platform/screen/timed_flusher.h"

#include <utility>

namespace tavix {

TimedFlusher::TimedFlusher(TerminalWriter write, std::chrono::milliseconds delay, Now now)
    : write_(std::move(write)), delay_(delay), now_(std::move(now)) {}

void TimedFlusher::SendSoon(std::string_view bytes) {
  if (bytes.empty()) {
    // Empty input starts no deadline, but still lets overdue text go out.
    SendIfDue();
    return;
  }
  if (held_.empty()) {
    deadline_ = now_() + delay_;
    held_ = bytes;
    return;
  }
  held_ += bytes;
  SendIfDue();
}

void TimedFlusher::SendNow(std::string_view bytes) {
  if (held_.empty()) {
    if (!bytes.empty()) {
      write_(bytes);
    }
    return;
  }
  // Joining first keeps the order and makes one write of both.
  held_ += bytes;
  write_(held_);
  held_.clear();
}

void TimedFlusher::SendIfDue() {
  if (!held_.empty() && now_() >= deadline_) {
    SendNow({});
  }
}

}  // namespace tavix
