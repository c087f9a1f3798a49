#include "platform/windows/windows_console.h"

#include <atomic>
#include <stdexcept>

#include "platform/screen/escape_sequences.h"
#include "platform/windows/windows_text_output.h"
#include "platform/windows/windows_virtual_terminal.h"

namespace tavix {

namespace {

// What the console genuinely is process-wide: the handler runs on a thread of its own.
std::atomic<bool> consoleInUse{false};
std::atomic<bool> interrupted{false};
HANDLE interruptEvent = nullptr;

BOOL WINAPI OnControlEvent(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) {
    return FALSE;  // closing the window or logging off ends the process as usual
  }
  interrupted = true;
  SetEvent(interruptEvent);
  return TRUE;
}

bool IsConsole(HANDLE handle, DWORD& mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Raw keys: no line input, no echo, Ctrl-C as a key, no mouse or window events; the user's
// choice of quick edit stays.
DWORD RawInputMode(DWORD saved) {
  return ENABLE_EXTENDED_FLAGS | (saved & ENABLE_QUICK_EDIT_MODE);
}

// The colours the command prompt left in the cell under the cursor, without the bit that means
// blinking on the PC (a bright background on the console).
std::uint8_t AttributeUnderCursor(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& info) {
  constexpr WORD kColourBits = 0x7F;
  WORD attribute = 0;
  DWORD read = 0;
  if (!ReadConsoleOutputAttribute(output, &attribute, 1, info.dwCursorPosition, &read) ||
      read != 1) {
    attribute = info.wAttributes;
  }
  return static_cast<std::uint8_t>(attribute & kColourBits);
}

}  // namespace

WindowsConsole::WindowsConsole(HANDLE input, HANDLE output) : input_(input), output_(output) {
  if (consoleInUse.exchange(true)) {
    throw std::logic_error("only one WindowsConsole per process");
  }
  interrupted = false;
  interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  inputIsConsole_ = IsConsole(input_, savedInputMode_);
  outputIsConsole_ = IsConsole(output_, savedOutputMode_);
  if (inputIsConsole_) {
    SetConsoleMode(input_, RawInputMode(savedInputMode_));
  }
  if (outputIsConsole_) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info)) {
      savedAttributes_ = info.wAttributes;
      normalAttribute_ = AttributeUnderCursor(output_, info);
    }
    virtualTerminal_ = SwitchToVirtualTerminal(output_, savedOutputMode_);
    lastSize_ = Size();
  }
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

TerminalSize WindowsConsole::Size() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!outputIsConsole_ || !GetConsoleScreenBufferInfo(output_, &info)) {
    return {};
  }
  return TerminalSize{.columns = info.srWindow.Right - info.srWindow.Left + 1,
                      .rows = info.srWindow.Bottom - info.srWindow.Top + 1};
}

std::optional<TerminalSize> WindowsConsole::TakeResize() {
  const TerminalSize size = Size();
  if (size == lastSize_) {
    return std::nullopt;
  }
  lastSize_ = size;
  return size;
}

bool WindowsConsole::TakeInterrupt() {
  // Reset first: a break that comes in between leaves the event set and costs one extra look,
  // where the other order could lose the wake-up.
  ResetEvent(interruptEvent);
  return interrupted.exchange(false);
}

HANDLE WindowsConsole::InterruptEvent() const {
  return interruptEvent;
}

void WindowsConsole::Restore() {
  if (restored_) {
    return;
  }
  restored_ = true;
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  if (outputIsConsole_) {
    if (virtualTerminal_) {
      WriteToConsole(output_, kWideShellModes.View());
    } else {
      SetConsoleTextAttribute(output_, savedAttributes_);
    }
    SetConsoleMode(output_, savedOutputMode_);
  }
  if (inputIsConsole_) {
    SetConsoleMode(input_, savedInputMode_);
  }
  CloseHandle(interruptEvent);
  interruptEvent = nullptr;
  consoleInUse = false;
}

}  // namespace tavix
