#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/keys/keyboard.h"

namespace tavix {

// The keys a keyboard has read and the console has not taken yet, with the break flag.
//
// A typist may type ahead: a Ctrl-C typed counts at once, ahead of the keys typed before it,
// and discarding drops everything typed so far. A pipe or a file is a script of keystrokes,
// played as if read one byte at a time: its Ctrl-C breaks once the keys before it have been
// taken, and discarding drops none of it.
//
// LF is the Enter key, as a Unix line ends, from any input; an LF right after a CR belongs to
// that Enter, as in a text file's CR LF.
class KeyQueue {
 public:
  // Looking for a break reads ahead only while fewer keys than this wait, so a program that
  // never asks for keys does not pull a whole file into memory.
  static constexpr std::size_t kMaxWaiting = 1024;

  explicit KeyQueue(bool typist, KeyDecoder decoder = KeyDecoder())
      : typist_(typist), decoder_(std::move(decoder)) {}

  bool Typist() const { return typist_; }

  // Input bytes, through the key decoder.
  void Feed(std::string_view bytes);
  // Keys decoded elsewhere (console key events).
  void Add(const std::vector<KeyEvent>& events);
  // The input has been quiet: held bytes (a lone ESC) mean what they mean alone.
  void Quiet();
  // No input comes again.
  void End();
  // Ctrl-Break from outside the input (a signal, a console control handler).
  void RaiseBreak() { breakPending_ = true; }

  // The decoder holds the start of a sequence that more bytes may complete.
  bool HoldsPartialSequence() const { return decoder_.Pending(); }
  bool Ended() const { return ended_; }
  // Reading ahead for a break makes sense.
  bool WantsReadAhead() const { return !ended_ && waiting_.size() < kMaxWaiting; }
  // Input not read yet may hold a break that is due now: a typist's Ctrl-C counts at once, a
  // script's only once every key before it is taken, so not while keys wait.
  bool BreakMayWaitInInput() const { return WantsReadAhead() && (typist_ || waiting_.empty()); }

  // Whether a break is due now (a script's Ctrl-C next in turn counts).
  bool BreakPending();
  // As BreakPending, and lowers the flag.
  bool TakeBreak();
  // The next key, if one waits.
  std::optional<Key> PopKey();
  // The next key, waiting through `awaitInput` while none is there; nothing on a break (one
  // from outside the input raised by `collectInterrupt`) or once the input has ended.
  template <typename CollectInterrupt, typename AwaitInput>
  std::optional<Key> Next(CollectInterrupt collectInterrupt, AwaitInput awaitInput) {
    for (;;) {
      collectInterrupt();
      if (BreakPending()) {
        return std::nullopt;
      }
      if (std::optional<Key> key = PopKey()) {
        return key;
      }
      if (ended_) {
        return std::nullopt;
      }
      awaitInput();
    }
  }
  // Drops the keys a typist typed ahead; a script's stay. True when keys were dropped, so the
  // caller drops what its device still holds too.
  bool DiscardTypedAhead();

 private:
  void Queue(const std::vector<KeyEvent>& events);

  bool typist_;
  KeyDecoder decoder_;
  std::vector<KeyEvent> decoded_;
  std::deque<KeyEvent> waiting_;
  bool breakPending_ = false;
  bool ended_ = false;
  // The last key queued was a CR, so an LF now ends the same line.
  bool afterCarriageReturn_ = false;
};

}  // namespace tavix
