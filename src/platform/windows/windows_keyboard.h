#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys/key_queue.h"
#include "platform/keys/keyboard.h"
#include "platform/windows/windows_console.h"

namespace tavix {

// Keys from the console's key events, or from a pipe or a file of keystrokes, into a KeyQueue.
// A console has a typist behind it, and its key events are whole keys, so Esc needs no waiting;
// a pipe or a file is a script of keystrokes, decoded as on the other systems.
class WindowsKeyboard : public Keyboard {
 public:
  // `console` reports the breaks of the control handler.
  explicit WindowsKeyboard(WindowsConsole& console);

  std::optional<Key> NextKey() override;
  bool TakeBreak() override;
  void DiscardWaitingKeys() override;

 private:
  // Waits until keys, a break or the end of the input come.
  void AwaitInput();
  // Takes what the input has without waiting.
  void ReadAvailable();
  void ReadConsoleEvents();
  // Reads up to `limit` bytes of a script; waits for them only if `limit` is 0 (any amount).
  void ReadScript(DWORD limit);
  // The bytes the pipe holds now; nothing when that cannot be known or the pipe has ended.
  std::optional<DWORD> PipeBytesWaiting();
  void AwaitQuietScript();
  // Raises the break flag for a Ctrl-C or Ctrl-Break of the control handler.
  void CollectInterrupt();

  WindowsConsole& console_;
  HANDLE input_;
  bool pipe_;
  KeyQueue keys_;
};

}  // namespace tavix
