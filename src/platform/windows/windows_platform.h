#pragma once

#include <memory>
#include <string_view>

#include "platform/console/console.h"
#include "platform/platform.h"
#include "platform/screen/terminal_display.h"
#include "platform/tone/flushing_tone.h"
#include "platform/windows/windows_clock.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_keyboard.h"
#include "platform/windows/windows_text_output.h"
#include "platform/windows/windows_tone.h"

namespace tavix {

// The machine as a Windows console program sees it: standard input and output (a console, or a
// pipe and a plain transcript), Beep, the system clock and the current directory. Making it
// starts the console; Finish hands the console back.
class WindowsPlatform {
 public:
  WindowsPlatform();
  ~WindowsPlatform();
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  Platform& Get() { return platform_; }

  // Restores the console, then writes the failure report (if any) on a line of its own.
  void Finish(std::string_view report);

 private:
  void WriteOut(std::string_view bytes);
  // The writer for UTF-8 console text, or for the transcript's bytes when there is no console.
  TerminalWriter OutputWriter();
  std::unique_ptr<Display> MakeDisplay();

  WindowsConsole windowsConsole_;
  Utf16Writer utf16_;
  std::unique_ptr<Display> display_;
  WindowsKeyboard keyboard_;
  Console console_;
  WindowsTone speaker_;
  FlushingTone tone_;
  WindowsClock clock_;
  WindowsFileSystem files_;
  Platform platform_;
  bool finished_ = false;
};

}  // namespace tavix
