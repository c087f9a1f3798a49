#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/screen/terminal_size.h"

namespace tavix {

// The process's console: keys arrive as raw key events (no line editing, no echo, Ctrl-C a key
// like any other), output goes through virtual-terminal mode where the console acts on it, and
// Ctrl-Break (or a Ctrl-C sent from outside) becomes a flag and a signalled event through the
// control handler. The saved modes come back on Restore. One per process: the control handler
// reaches it, and a process has one console.
class WindowsConsole {
 public:
  // Saves and sets the modes of whichever of the two is a console, installs the handler.
  // Throws std::logic_error if another WindowsConsole is alive.
  WindowsConsole(HANDLE input, HANDLE output);
  ~WindowsConsole() { Restore(); }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  bool InputIsConsole() const { return inputIsConsole_; }
  bool OutputIsConsole() const { return outputIsConsole_; }
  // Whether the output console acts on the escape sequences of a terminal.
  bool VirtualTerminal() const { return virtualTerminal_; }
  // The colours of the cell under the cursor at start, as a PC attribute without blinking; grey
  // on black when the output is no console.
  std::uint8_t NormalAttribute() const { return normalAttribute_; }
  HANDLE Input() const { return input_; }
  HANDLE Output() const { return output_; }

  // Of the output console's window; 80 x 25 when unknown.
  TerminalSize Size() const;
  // The window's size if it changed since the last call.
  std::optional<TerminalSize> TakeResize();
  // Whether a break came through the control handler since the last call.
  bool TakeInterrupt();
  // Signalled while a break is pending, so a wait for keys can wait for it too.
  HANDLE InterruptEvent() const;

  // Puts back the saved modes and colours and removes the handler; later calls do nothing.
  void Restore();

 private:
  HANDLE input_;
  HANDLE output_;
  bool inputIsConsole_ = false;
  bool outputIsConsole_ = false;
  bool virtualTerminal_ = false;
  bool restored_ = false;
  DWORD savedInputMode_ = 0;
  DWORD savedOutputMode_ = 0;
  WORD savedAttributes_ = 0x07;
  std::uint8_t normalAttribute_ = 0x07;
  TerminalSize lastSize_;
};

}  // namespace tavix
