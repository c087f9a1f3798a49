/*
 * Joins the terminal, display, keyboard, speaker and files into one platform on standard input and
 * output. Whether the output is a terminal decides between a live display and a transcript, and
 * whether the speaker gets a writer. Finish undoes the setup once, whether it is called directly
 * or by the destructor.
 */
#include "platform/posix_platform.h"

#include <unistd.h>

#include <cerrno>

#include "platform/terminal_display.h"
#include "platform/transcript_display.h"

namespace tavix {

namespace {

// Console output cannot fail the run: a terminal that has gone away takes nothing more.
void WriteAll(int fd, std::string_view bytes) {
  // A short write goes on from the first byte not taken, and an interrupted one is tried again.
  // Any other failure drops the rest.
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
  WriteAll(STDOUT_FILENO, bytes);
}

std::unique_ptr<Display> MakeDisplay(PosixTerminal& terminal) {
  if (!terminal.OutputIsTerminal()) {
    return std::make_unique<TranscriptDisplay>(WriteToStandardOutput);
  }
  // The resize callback keeps a reference to the terminal, so the terminal must outlive the
  // display.
  return std::make_unique<TerminalDisplay>(WriteToStandardOutput, terminal.Size(),
                                           [&terminal] { return terminal.TakeResize(); });
}

}  // namespace

PosixPlatform::PosixPlatform()
    : terminal_(STDIN_FILENO, STDOUT_FILENO),
      display_(MakeDisplay(terminal_)),
      keyboard_(STDIN_FILENO, terminal_,
                PosixKeyboard::DecoderForTheLocaleAndTerminal(STDIN_FILENO, STDOUT_FILENO)),
      console_(*display_, keyboard_),
      speaker_(terminal_.OutputIsTerminal() ? TerminalWriter(WriteToStandardOutput)
                                            : TerminalWriter{}),
      tone_(speaker_, *display_),
      platform_{console_, tone_, clock_, files_} {
  PosixTerminal::SilenceOnSignal(SystemTone::SilenceFromSignalHandler);
}

PosixPlatform::~PosixPlatform() {
  Finish({});
}

void PosixPlatform::Finish(std::string_view report) {
  // The destructor calls again with an empty report, which must do nothing after an explicit
  // Finish.
  if (finished_) {
    return;
  }
  finished_ = true;
  // Held output goes out before the terminal is restored, and the report only afterwards.
  display_->Finish();
  tone_.StopTone();
  PosixTerminal::SilenceOnSignal(nullptr);
  terminal_.Restore();
  if (report.empty()) {
    return;
  }
  // A run that stopped in the middle of a line would otherwise have the report stuck to that line.
  if (console_.Screen().CursorColumn() != 1) {
    WriteToStandardOutput("\r\n");
  }
  WriteToStandardOutput(report);
}

}  // namespace tavix
