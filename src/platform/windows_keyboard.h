#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/windows_console.h"

namespace tavix {

// Keys from the console's key events, or from a pipe or a file of keystrokes.
//
// A console has a typist behind it: Ctrl-C and Ctrl-Break count at once, ahead of keys typed
// before them, and discarding drops everything typed so far. Key events are whole keys, so Esc
// needs no waiting. A pipe or a file is a script of keystrokes instead, decoded as on the other
// systems and played as if read one byte at a time: a Ctrl-C in it breaks once the keys before
// it have been read, and discarding drops none of it.
class WindowsKeyboard : public Keyboard {
 public:
  // Looking for a break reads ahead only while fewer keys than this wait.
  static constexpr std::size_t kMaxWaitingEvents = 1024;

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
  void EndInput();
  void Queue();
  void CollectBreaks();

  WindowsConsole& console_;
  HANDLE input_;
  bool typist_;
  bool pipe_;
  KeyDecoder decoder_;
  std::vector<KeyEvent> decoded_;
  std::deque<KeyEvent> waiting_;
  bool breakPending_ = false;
  bool ended_ = false;
};

}  // namespace tavix
