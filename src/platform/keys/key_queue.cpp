/*
 * Merges decoded input bytes and ready-made key events into one queue. Feed, Add and Quiet all
 * pass through Queue, which folds line ends and sends a break to the flag or the queue. PopKey
 * stops at a queued break, so BreakPending or TakeBreak must lift it before later keys come out.
 */
#include "platform/keys/key_queue.h"

#include <utility>

#include "platform/text/control_codes.h"

namespace tavix {

namespace {
bool IsCharacter(const KeyEvent& event, std::uint8_t code) {
  return !event.isBreak && event.key == Key{code, 0};
}
}  // namespace

void KeyQueue::Feed(std::string_view bytes) {
  decoder_.Feed(bytes, decoded_);
  Queue(decoded_);
  decoded_.clear();
}

void KeyQueue::Add(const std::vector<KeyEvent>& events) {
  Queue(events);
}

void KeyQueue::Quiet() {
  decoder_.Quiet(decoded_);
  Queue(decoded_);
  decoded_.clear();
}

void KeyQueue::End() {
  ended_ = true;
  Quiet();
}

void KeyQueue::Queue(const std::vector<KeyEvent>& events) {
  for (KeyEvent event : events) {
    // Updated before any early exit, so in CR LF LF the dropped LF clears it and the second LF
    // becomes a CR.
    const bool afterCarriageReturn =
        std::exchange(afterCarriageReturn_, IsCharacter(event, kCarriageReturn));
    if (IsCharacter(event, kLineFeed)) {
      if (afterCarriageReturn) {
        continue;
      }
      event = KeyEvent::Pressed(Key{kCarriageReturn, 0});
    }
    if (event.isBreak && typist_) {
      breakPending_ = true;
    } else {
      waiting_.push_back(event);
    }
  }
}

bool KeyQueue::BreakPending() {
  // While the flag is up a queued break stays put, so two breaks do not merge into one.
  if (!breakPending_ && !waiting_.empty() && waiting_.front().isBreak) {
    waiting_.pop_front();
    breakPending_ = true;
  }
  return breakPending_;
}

bool KeyQueue::TakeBreak() {
  const bool pending = BreakPending();
  breakPending_ = false;
  return pending;
}

std::optional<Key> KeyQueue::PopKey() {
  if (waiting_.empty() || waiting_.front().isBreak) {
    return std::nullopt;
  }
  const Key key = waiting_.front().key;
  waiting_.pop_front();
  return key;
}

bool KeyQueue::DiscardTypedAhead() {
  if (!typist_) {
    return false;
  }
  waiting_.clear();
  return true;
}

}  // namespace tavix
