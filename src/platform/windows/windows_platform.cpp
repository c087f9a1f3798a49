/*
 * Wires the console, display, keyboard, tone, clock and files into one Platform and takes the
 * console down again at the end. Whether the output is a console decides the path of the text:
 * through the UTF-16 writer, or as unchanged bytes to a pipe or file.
 */
#include "platform/windows/windows_platform.h"

#include "platform/screen/transcript_display.h"
#include "platform/windows/windows_cell_display.h"

namespace tavix {

// Members are built in the order the class declares them. MakeDisplay reads windowsConsole_ and
// returns writers that use utf16_, so both must stay declared before display_.
WindowsPlatform::WindowsPlatform()
    : windowsConsole_(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE)),
      utf16_([this](std::wstring_view text) { WriteToConsole(windowsConsole_.Output(), text); }),
      display_(MakeDisplay()),
      keyboard_(windowsConsole_),
      console_(*display_, keyboard_, windowsConsole_.NormalAttribute()),
      speaker_(windowsConsole_.OutputIsConsole() ? OutputWriter() : TerminalWriter{}),
      tone_(speaker_, *display_),
      platform_{console_, tone_, clock_, files_} {}

WindowsPlatform::~WindowsPlatform() {
  Finish({});
}

void WindowsPlatform::WriteOut(std::string_view bytes) {
  if (windowsConsole_.OutputIsConsole()) {
    utf16_.Write(bytes);
  } else {
    WriteToHandle(windowsConsole_.Output(), bytes);
  }
}

TerminalWriter WindowsPlatform::OutputWriter() {
  return [this](std::string_view bytes) { WriteOut(bytes); };
}

std::unique_ptr<Display> WindowsPlatform::MakeDisplay() {
  if (!windowsConsole_.OutputIsConsole()) {
    return std::make_unique<TranscriptDisplay>(OutputWriter());
  }
  if (!windowsConsole_.VirtualTerminal()) {
    return std::make_unique<WindowsCellDisplay>(windowsConsole_.Output());
  }
  // Not every console that takes the terminal mode knows REP, and none says whether it does: no
  // repeats, so no run of cells depends on one.
  return std::make_unique<TerminalDisplay>(
      OutputWriter(), windowsConsole_.Size(), [this] { return windowsConsole_.TakeResize(); },
      windowsConsole_.NormalAttribute(), TerminalCapabilities{.repeatsCharacters = false});
}

void WindowsPlatform::Finish(std::string_view report) {
  if (finished_) {
    return;
  }
  // Set before the work, so the destructor's call after an explicit Finish does nothing. The
  // display then finishes while the console still has the mode it draws in.
  finished_ = true;
  display_->Finish();
  tone_.StopTone();
  windowsConsole_.Restore();
  if (report.empty()) {
    return;
  }
  // Columns count from 1, so a cursor in column 1 needs no line break before the report.
  if (console_.Screen().CursorColumn() != 1) {
    WriteOut("\r\n");
  }
  WriteOut(report);
}

}  // namespace tavix
