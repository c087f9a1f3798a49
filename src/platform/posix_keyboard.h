#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/posix_terminal.h"

namespace tavix {

// Keys from a file descriptor, read in chunks and decoded into a queue.
//
// A terminal has a typist behind it, who may type ahead: Ctrl-C there is the PC's Ctrl-Break,
// which counts at once, ahead of keys typed before it, and discarding drops everything typed
// so far. A pipe or a file is a script of keystrokes instead, played as if read one byte at a
// time: each byte answers the prompt that reaches it, so a Ctrl-C in it breaks once the keys
// before it have been read, and discarding drops none of it.
class PosixKeyboard : public Keyboard {
 public:
  // Looking for a break reads ahead only while fewer keys than this wait, so a program that
  // never asks for keys does not pull a whole file into memory.
  static constexpr std::size_t kMaxWaitingEvents = 1024;

  // `terminal` reports the SIGINTs.
  PosixKeyboard(int inputFd, PosixTerminal& terminal);

  std::optional<Key> NextKey() override;
  bool TakeBreak() override;
  void DiscardWaitingKeys() override;

 private:
  using Duration = std::chrono::steady_clock::duration;
  enum class Readiness { kReady, kTimedOut, kInterrupted };

  // Waits for more bytes, or only until held bytes (a lone ESC) have waited long enough.
  void AwaitInput();
  // Reads what the input has within `timeout` (none: as long as it takes).
  void Poll(std::optional<Duration> timeout);
  Readiness WaitForInput(std::optional<Duration> timeout);
  void ReadChunk();
  void Decode(std::string_view bytes);
  void EndInput();
  // Moves what the decoder produced to the waiting keys, or to the break flag.
  void Queue();
  // Raises the break flag for a SIGINT, or for a script's Ctrl-C that is next in turn.
  void CollectBreaks();

  int inputFd_;
  PosixTerminal& terminal_;
  bool typist_;
  KeyDecoder decoder_;
  std::vector<KeyEvent> decoded_;
  std::deque<KeyEvent> waiting_;
  // When held bytes (a lone ESC) stop waiting for the rest of a sequence.
  std::chrono::steady_clock::time_point quietAt_;
  bool breakPending_ = false;
  bool ended_ = false;
};

}  // namespace tavix
