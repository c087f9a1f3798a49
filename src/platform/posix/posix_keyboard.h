#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys/key_queue.h"
#include "platform/keys/keyboard.h"
#include "platform/keys/terminal_key_strings.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/terminal_charset.h"

namespace tavix {

// Keys from a file descriptor, read in chunks and decoded into a KeyQueue. A terminal has a
// typist behind it; a pipe or a file is a script of keystrokes.
class PosixKeyboard : public Keyboard {
 public:
  // Runs while a key is awaited, when the window changed or the job was continued.
  using TerminalChanged = std::function<void()>;

  // `terminal` reports the SIGINTs, and the window changes and continues that the wait hands
  // to `terminalChanged`, so the screen is shown again without waiting for a key.
  PosixKeyboard(int inputFd, PosixTerminal& terminal, TerminalChanged terminalChanged = {},
                KeyDecoder decoder = KeyDecoder());

  // The decoder for this program's input: the terminal's charset, and on a terminal the key
  // strings of its terminfo entry.
  static KeyDecoder DecoderFor(const TerminalCharset& charset, int inputFd,
                               std::vector<TerminalKeyString> keyStrings);

  std::optional<Key> NextKey() override;
  bool TakeBreak() override;
  void DiscardWaitingKeys() override;

 private:
  using Duration = std::chrono::steady_clock::duration;
  enum class Readiness { kReady, kTimedOut, kInterrupted, kTerminalChanged };

  // Waits for more bytes, or only until held bytes (a lone ESC) have waited long enough.
  void AwaitInput();
  // Reads what the input has within `timeout` (none: as long as it takes).
  void Poll(std::optional<Duration> timeout);
  Readiness WaitForInput(std::optional<Duration> timeout);
  // Reads what the input has right now, with one system call and nothing blocked: a signal
  // that comes meanwhile is seen by the flag checks that follow.
  void ReadWaitingInput();
  void ReadChunk();
  void QuietIfDue();
  void Decode(std::string_view bytes);
  // Raises the break flag for a SIGINT.
  void CollectInterrupt();

  int inputFd_;
  PosixTerminal& terminal_;
  TerminalChanged terminalChanged_;
  KeyQueue keys_;
  // When held bytes (a lone ESC) stop waiting for the rest of a sequence.
  std::chrono::steady_clock::time_point quietAt_;
};

}  // namespace tavix
