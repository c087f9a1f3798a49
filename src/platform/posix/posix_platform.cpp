#include "platform/posix/posix_platform.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/escape_sequences.h"
#include "platform/posix/posix_glyph_table.h"
#include "platform/teletype_display.h"
#include "platform/terminal_display.h"
#include "platform/transcript_display.h"

namespace tavix {

namespace {

// Console output cannot fail the run: a terminal that has gone away takes nothing more.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void WriteToStandardOutput(std::string_view bytes) {
  // From the background the terminal is the shell's: wait to be brought back, or write nothing.
  if (PosixTerminal::AwaitOutputTurn()) {
    WriteAll(STDOUT_FILENO, bytes);
  }
}

// Console text is on screen this soon after it is written, yet a prompt goes out in one write.
constexpr std::chrono::milliseconds kOutputDelay(20);

// A terminal that cannot place the cursor (TERM=dumb) shows the console as a teletype.
bool PaintsScreen(const PosixTerminal& terminal, const TerminalCapabilities& capabilities) {
  return terminal.OutputIsTerminal() && capabilities.addressesCursor;
}

std::unique_ptr<TimedFlusher> StartFlusher(const PosixTerminal& terminal,
                                           const TerminalCapabilities& capabilities) {
  if (!PaintsScreen(terminal, capabilities)) {
    return nullptr;
  }
  // Its thread takes no signals: the handlers' flags are for the main thread's key wait, whose
  // ppoll only a signal delivered to that thread wakes.
  sigset_t all;
  sigfillset(&all);
  sigset_t previous;
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  auto flusher = std::make_unique<TimedFlusher>(WriteToStandardOutput, kOutputDelay);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return flusher;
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
  auto display = std::make_unique<TerminalDisplay>(
      [flusher](std::string_view bytes) { flusher->SendNow(bytes); }, terminal.Size(),
      [&terminal] { return terminal.TakeResize(); }, std::uint8_t{0x07}, capabilities,
      GlyphTableFor(charset));
  display->SendOnTime([flusher](std::string_view bytes) { flusher->SendSoon(bytes); });
  return display;
}

}  // namespace

PosixPlatform::PosixPlatform()
    : terminal_(STDIN_FILENO, STDOUT_FILENO),
      terminfo_(ReadTerminfoEntry(terminal_.InputIsTerminal() || terminal_.OutputIsTerminal()
                                      ? std::getenv("TERM")
                                      : nullptr)),
      capabilities_(terminal_.OutputIsTerminal() ? terminfo_.capabilities : TerminalCapabilities{}),
      charset_(LocaleCharset()),
      flusher_(StartFlusher(terminal_, capabilities_)),
      display_(MakeDisplay(terminal_, capabilities_, charset_, flusher_.get())),
      keyboard_(
          STDIN_FILENO, terminal_, [this] { Redraw(); },
          PosixKeyboard::DecoderFor(charset_, STDIN_FILENO, std::move(terminfo_.keyStrings))),
      console_(*display_, keyboard_),
      speaker_(terminal_.OutputIsTerminal() ? TerminalWriter(WriteToStandardOutput)
                                            : TerminalWriter{}),
      tone_(speaker_, *display_),
      // A SIGINT that cuts into a file operation is a break like any other: the break check that
      // follows every console write acts on it, even when the write is empty.
      files_([this] { console_.ConsoleWrite({}); }),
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
