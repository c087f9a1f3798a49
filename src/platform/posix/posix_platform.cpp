#include "platform/posix/posix_platform.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/posix/posix_glyph_table.h"
#include "platform/posix/terminal_write.h"
#include "platform/screen/escape_sequences.h"
#include "platform/screen/teletype_display.h"
#include "platform/screen/terminal_display.h"
#include "platform/screen/transcript_display.h"

namespace tavix {

namespace {

// Console output cannot fail the run: a terminal that has gone away takes nothing more.
void WriteToStandardOutput(std::string_view bytes) {
  // From the background the terminal is the shell's: wait to be brought back, or write nothing.
  if (PosixTerminal::AwaitOutputTurn()) {
    WriteAllWaiting(STDOUT_FILENO, bytes);
  }
}

// Console text is on screen this soon after it is written, yet a prompt goes out in one write.
constexpr std::chrono::milliseconds kOutputDelay(20);
// How often long file work looks at a terminal's input for a typed Ctrl-C: far within the
// moment a break must take, yet not a look for every file call.
constexpr std::chrono::milliseconds kBusyLookInterval(10);

// A terminal that cannot place the cursor (TERM=dumb) shows the console as a teletype.
bool PaintsScreen(const PosixTerminal& terminal, const TerminalCapabilities& capabilities) {
  return terminal.OutputIsTerminal() && capabilities.addressesCursor;
}

std::unique_ptr<TimedFlusher> MakeFlusher(const PosixTerminal& terminal,
                                          const TerminalCapabilities& capabilities) {
  if (!PaintsScreen(terminal, capabilities)) {
    return nullptr;
  }
  return std::make_unique<TimedFlusher>(WriteToStandardOutput, kOutputDelay);
}

std::unique_ptr<Display> MakeDisplay(PosixTerminal& terminal,
                                     const TerminalCapabilities& capabilities,
                                     const TerminalCharset& charset, TimedFlusher* flusher) {
  if (!terminal.OutputIsTerminal()) {
    // A pipe or a file is read later, anywhere: its text stays UTF-8 whatever the locale.
    return std::make_unique<TranscriptDisplay>(WriteToStandardOutput);
  }
  if (flusher == nullptr) {
    return std::make_unique<TeletypeDisplay>(WriteToStandardOutput, GlyphTableFor(charset));
  }
  return std::make_unique<TerminalDisplay>(
      *flusher, terminal.Size(), [&terminal] { return terminal.TakeResize(); }, std::uint8_t{0x07},
      capabilities, GlyphTableFor(charset));
}

}  // namespace

PosixPlatform::PosixPlatform()
    : terminal_(STDIN_FILENO, STDOUT_FILENO),
      terminfo_(ReadTerminfoEntry(terminal_.InputIsTerminal() || terminal_.OutputIsTerminal()
                                      ? std::getenv("TERM")
                                      : nullptr)),
      capabilities_(terminal_.OutputIsTerminal() ? terminfo_.capabilities : TerminalCapabilities{}),
      charset_(LocaleCharset()),
      flusher_(MakeFlusher(terminal_, capabilities_)),
      display_(MakeDisplay(terminal_, capabilities_, charset_, flusher_.get())),
      keyboard_(
          STDIN_FILENO, terminal_, [this] { Redraw(); },
          PosixKeyboard::DecoderFor(charset_, STDIN_FILENO, std::move(terminfo_.keyStrings))),
      console_(*display_, keyboard_),
      speaker_(terminal_.OutputIsTerminal() ? TerminalWriter(WriteToStandardOutput)
                                            : TerminalWriter{}),
      tone_(speaker_, *display_),
      clock_([this] { WhileWaiting(); }),
      files_([this] { WhileBusy(); }),
      platform_{console_, tone_, clock_, files_} {
  PosixTerminal::SilenceOnSignal(SystemTone::SilenceFromSignalHandler);
  if (!capabilities_.addressesCursor) {
    terminal_.LeaveWithoutEscapes();
  } else {
    terminal_.SetShellModes(ShellModesFor(capabilities_));
  }
}

void PosixPlatform::Redraw() {
  display_->Show(console_.Screen());
  display_->Flush();
}

void PosixPlatform::WhileBusy() {
  if (terminal_.TakeRedrawRequest()) {
    Redraw();
  } else if (flusher_) {
    flusher_->SendIfDue();
  }
  if (PosixTerminal::SignalWaiting() || TimeToLookForTypedBreak()) {
    console_.CheckBreak();
  }
}

bool PosixPlatform::TimeToLookForTypedBreak() {
  // A script's Ctrl-C counts only in its turn, at a key read.
  if (!terminal_.InputIsTerminal()) {
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now < nextTypedBreakLook_) {
    return false;
  }
  nextTypedBreakLook_ = now + kBusyLookInterval;
  return true;
}

void PosixPlatform::WhileWaiting() {
  if (terminal_.TakeRedrawRequest()) {
    Redraw();
  } else {
    display_->Flush();
  }
}

PosixPlatform::~PosixPlatform() {
  Finish({});
}

void PosixPlatform::Finish(std::string_view report) {
  if (finished_) {
    return;
  }
  finished_ = true;
  display_->Finish();
  tone_.StopTone();
  PosixTerminal::SilenceOnSignal(nullptr);
  // The report, like the terminal's modes, waits for the foreground: asked before the restore,
  // after which the terminal is no longer watched.
  const bool mayReport = PosixTerminal::AwaitOutputTurn();
  terminal_.Restore();
  if (report.empty() || !mayReport) {
    return;
  }
  if (console_.Screen().CursorColumn() != 1) {
    WriteToStandardOutput("\r\n");
  }
  WriteToStandardOutput(report);
}

}  // namespace tavix
