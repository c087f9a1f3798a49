#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "platform/console/console.h"
#include "platform/platform.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/system_tone.h"
#include "platform/posix/terminal_charset.h"
#include "platform/posix/terminfo_entry.h"
#include "platform/screen/terminal_capabilities.h"
#include "platform/screen/timed_flusher.h"
#include "platform/tone/flushing_tone.h"

namespace tavix {

// The machine as a POSIX process sees it: standard input and output (a terminal, or a pipe and
// a plain transcript), the terminal bell, the system clock and the current directory. Making
// it starts the console; Finish hands the terminal back.
class PosixPlatform {
 public:
  PosixPlatform();
  ~PosixPlatform();
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  Platform& Get() { return platform_; }

  // Restores the terminal, then writes the failure report (if any) on a line of its own.
  void Finish(std::string_view report);

 private:
  // Shows the screen again after a window change or a continue, while a key is awaited.
  void Redraw();
  // Before each system call of file work: shows a window change, sends the output that is due
  // and acts on a break, so a long merge is as alive as a prompt.
  void WhileBusy();
  bool TimeToLookForTypedBreak();
  // Before and during a pause (the alarm): sends what is written and shows a window change.
  void WhileWaiting();

  PosixTerminal terminal_;
  // Its key strings go to the keyboard's decoder.
  TerminfoEntry terminfo_;
  TerminalCapabilities capabilities_;
  // The locale's charset, for the glyphs shown and the bytes typed.
  TerminalCharset charset_;
  // Sends the terminal display's output on time; none for a transcript.
  std::unique_ptr<TimedFlusher> flusher_;
  std::unique_ptr<Display> display_;
  PosixKeyboard keyboard_;
  Console console_;
  SystemTone speaker_;
  FlushingTone tone_;
  PosixClock clock_;
  PosixFileSystem files_;
  Platform platform_;
  std::chrono::steady_clock::time_point nextTypedBreakLook_;
  bool finished_ = false;
};

}  // namespace tavix
