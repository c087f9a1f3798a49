#include "platform/posix/posix_terminal.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "platform/posix/ending_signals.h"
#include "platform/posix/terminal_write.h"
#include "platform/posix/uninterrupted.h"
#include "platform/screen/escape_sequences.h"

namespace tavix {

namespace {

// Everything the signal handlers touch. The terminal is the one thing a process has once, and
// a handler has no other way to reach it.
struct TerminalState {
  volatile sig_atomic_t inUse = 0;
  volatile sig_atomic_t inputFd = -1;  // the input terminal whose modes are saved, or -1
  volatile sig_atomic_t outputFd = -1;
  // The run holds the terminal raw whenever it is ours: the way out must undo that.
  volatile sig_atomic_t raw = 0;
  // What the way out sends for the shell (colours, autowrap, cursor), as far as the terminal
  // understands it; nothing for one that knows no escape sequences (TERM=dumb).
  char shellModes[64] = {};
  volatile sig_atomic_t shellModesLength = 0;
  volatile sig_atomic_t interrupted = 0;
  volatile sig_atomic_t resized = 0;
  // The same events for the key wait, which shows the screen again without waiting for a key.
  volatile sig_atomic_t redrawWanted = 0;
  termios savedInput{};
  termios savedOutput{};
  termios rawInput{};
  termios rawOutput{};
  // What else must stop when a signal ends the process (the speaker); async-signal-safe.
  void (*silence)() = nullptr;
  // The test's look at each point of the stop and continue handlers' work.
  void (*handlerStep)(PosixTerminal::HandlerPoint) = nullptr;
};

TerminalState terminalState;

void ClearFlag(tcflag_t& flags, tcflag_t flag) {
  flags &= ~flag;
}

termios RawInputModes(termios modes) {
  ClearFlag(modes.c_lflag, ICANON);  // each key as it is typed, not a line at a time
  ClearFlag(modes.c_lflag, ECHO);    // the console shows what it accepts, itself
  ClearFlag(modes.c_lflag, ISIG);    // Ctrl-C, Ctrl-\ and Ctrl-Z arrive as 3, 28 and 26
  ClearFlag(modes.c_lflag, IEXTEN);  // Ctrl-V and Ctrl-O are keys too
  ClearFlag(modes.c_iflag, IXON);    // Ctrl-S and Ctrl-Q are keys, not flow control
  ClearFlag(modes.c_iflag, ICRNL);   // Enter stays 13, as the line editor expects
  ClearFlag(modes.c_iflag, ISTRIP);  // typed text keeps its 8th bit: é is not C)
  ClearFlag(modes.c_iflag, INPCK);   // a parity error is not ours to drop or mark
  ClearFlag(modes.c_iflag, PARMRK);  // a 255 typed stays one byte, and no 255 0 marks appear
  ClearFlag(modes.c_cflag, CSIZE);   // characters of 8 bits, however the terminal was set
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;   // a read returns as soon as one byte is there
  modes.c_cc[VTIME] = 0;  // and waits for it without a timer: the keyboard times ESC
  return modes;
}

termios RawOutputModes(termios modes) {
  ClearFlag(modes.c_oflag, OPOST);  // a line feed only moves down, as on the PC screen
  return modes;
}

bool SameDevice(int a, int b) {
  struct stat first {};
  struct stat second {};
  return Uninterrupted([&] { return fstat(a, &first); }) == 0 &&
         Uninterrupted([&] { return fstat(b, &second); }) == 0 && first.st_rdev == second.st_rdev;
}

// From here to the handlers, only async-signal-safe calls.

void SetModes(int fd, const termios& modes) {
  Uninterrupted([&] { return tcsetattr(fd, TCSANOW, &modes); });
}

void Step(PosixTerminal::HandlerPoint point) {
  if (terminalState.handlerStep != nullptr) {
    terminalState.handlerStep(point);
  }
}

// Whether the terminal on `fd` is ours to write to and to set: we are in its foreground process
// group. A terminal that is not our controlling terminal has no foreground to ask about.
bool Ours(int fd) {
  if (fd < 0) {
    return true;
  }
  const pid_t foreground = Uninterrupted([fd] { return tcgetpgrp(fd); });
  return foreground == -1 || foreground == getpgrp();
}

// The one question before every write and every mode change, the signal handlers' included: a
// job in the background leaves the terminal to the shell until it is brought back.
bool TerminalIsOurs() {
  return Ours(terminalState.inputFd) && Ours(terminalState.outputFd);
}

void PutBackSavedModes() {
  if (terminalState.outputFd >= 0) {
    SetModes(terminalState.outputFd, terminalState.savedOutput);
  }
  if (terminalState.inputFd >= 0) {
    SetModes(terminalState.inputFd, terminalState.savedInput);
  }
}

void EnterRawModes() {
  if (terminalState.inputFd >= 0) {
    SetModes(terminalState.inputFd, terminalState.rawInput);
  }
  if (terminalState.outputFd >= 0) {
    SetModes(terminalState.outputFd, terminalState.rawOutput);
  }
}

void LeaveTerminal() {
  if (terminalState.raw == 0 || !TerminalIsOurs()) {
    return;
  }
  PutBackSavedModes();
  if (terminalState.outputFd >= 0 && terminalState.shellModesLength > 0) {
    WriteAllWaiting(terminalState.outputFd,
                    std::string_view(terminalState.shellModes,
                                     static_cast<std::size_t>(terminalState.shellModesLength)));
  }
}

// The run goes on: raw modes again if the terminal is ours, and the screen painted again, since
// it was someone else's meanwhile. From the background both wait for the continue of `fg`.
void TakeTerminalBack() {
  if (terminalState.raw != 0 && TerminalIsOurs()) {
    Step(PosixTerminal::HandlerPoint::kForegroundFound);
    EnterRawModes();
  }
  terminalState.resized = 1;
  terminalState.redrawWanted = 1;
}

// Whether a SIGTTOU would stop the job: the system drops stop signals to a process group whose
// shell has gone (no member's parent is in another group of the session), and a job may have
// been started with SIGTTOU ignored. A job of one process asks its own parent.
bool MayStopForTerminal() {
  struct sigaction current {};
  if (sigaction(SIGTTOU, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
    return false;
  }
  const pid_t parent = getppid();
  return getsid(parent) == getsid(0) && getpgid(parent) != getpgrp();
}

// Whether a call the handler cuts into is made again by the system (SA_RESTART) or fails with
// EINTR. The key wait wakes for every handler either way: ppoll is never restarted.
enum class Restart { kNo, kYes };

// Returns the disposition it replaces.
struct sigaction SetDisposition(int signalNumber, void (*handler)(int),
                                Restart restart = Restart::kYes) {
  struct sigaction action {};
  action.sa_handler = handler;
  // Handlers run one at a time, so none sees the terminal half restored.
  sigfillset(&action.sa_mask);
  action.sa_flags = restart == Restart::kYes ? SA_RESTART : 0;
  struct sigaction previous {};
  sigaction(signalNumber, &action, &previous);
  return previous;
}

void EndBySignal(int signalNumber) {
  if (terminalState.silence != nullptr) {
    terminalState.silence();
  }
  LeaveTerminal();
  SetDisposition(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void StopBySignal(int signalNumber) {
  const int savedErrno = errno;
  Step(PosixTerminal::HandlerPoint::kStopping);
  LeaveTerminal();
  Step(PosixTerminal::HandlerPoint::kHandedBack);
  SetDisposition(signalNumber, SIG_DFL);
  raise(signalNumber);
  Step(PosixTerminal::HandlerPoint::kStopRaised);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signalNumber);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here
  SetDisposition(signalNumber, StopBySignal);
  Step(PosixTerminal::HandlerPoint::kStopOver);
  // Here whether the process stopped or not: a group whose shell has gone cannot stop (the
  // system drops the stop), and a continue that came before the raise is lost in it. So the
  // terminal is taken back here, not only by the SIGCONT handler, which then may never run.
  TakeTerminalBack();
  errno = savedErrno;
}

void ContinueAfterStop(int) {
  const int savedErrno = errno;
  Step(PosixTerminal::HandlerPoint::kContinuing);
  TakeTerminalBack();
  errno = savedErrno;
}

void NoteResize(int) {
  terminalState.resized = 1;
  terminalState.redrawWanted = 1;
}

void NoteInterrupt(int) {
  terminalState.interrupted = 1;
}

// Signals that would end the process but mean something else here: a break, a reader that went
// away, a file grown past the size limit (the write then fails and the run reports it).
constexpr int kHandledOtherwise[] = {SIGINT, SIGPIPE, SIGXFSZ};

}  // namespace

PosixTerminal::PosixTerminal(int inputFd, int outputFd)
    : outputFd_(outputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      outputIsTerminal_(isatty(outputFd) == 1) {
  if (terminalState.inUse != 0) {
    throw std::logic_error("a process has one PosixTerminal at a time");
  }
  terminalState.inUse = 1;
  terminalState.interrupted = 0;
  terminalState.resized = 0;
  terminalState.redrawWanted = 0;
  SetShellModes(kShellModes);
  if (inputIsTerminal_ &&
      Uninterrupted([&] { return tcgetattr(inputFd, &terminalState.savedInput); }) == 0) {
    terminalState.rawInput = RawInputModes(terminalState.savedInput);
    terminalState.inputFd = inputFd;
  }
  if (outputIsTerminal_ &&
      Uninterrupted([&] { return tcgetattr(outputFd, &terminalState.savedOutput); }) == 0) {
    // One terminal for both has one set of modes: the output's must keep the raw input.
    const bool shared = terminalState.inputFd >= 0 && SameDevice(inputFd, outputFd);
    terminalState.rawOutput =
        RawOutputModes(shared ? terminalState.rawInput : terminalState.savedOutput);
    terminalState.outputFd = outputFd;
  }
  // The modes must be complete before a handler can see `raw`.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminalState.raw = 1;
  InstallHandlers();
  // Started in the background, the job waits for its continue into the foreground.
  if (TerminalIsOurs()) {
    EnterRawModes();
  }
}

void PosixTerminal::InstallHandlers() {
  const auto install = [this](int signalNumber, void (*handler)(int),
                              Restart restart = Restart::kYes) {
    previousActions_.emplace_back(signalNumber, SetDisposition(signalNumber, handler, restart));
  };
  // These never return: restarting means nothing to them.
  for (const int signalNumber : EndingSignals(kHandledOtherwise)) {
    install(signalNumber, EndBySignal);
  }
  // A window change: the call it cuts into has nothing to do with it and goes on as if it had
  // not come, so a slow file system never sees it.
  install(SIGWINCH, NoteResize);
  // A stop and a continue cut a key read short: a job stopped by reading from the background
  // (SIGTTIN) would otherwise go on waiting in that read after `fg`, with the shell's screen
  // still up. Every other call is made again on EINTR.
  install(SIGTSTP, StopBySignal, Restart::kNo);
  install(SIGCONT, ContinueAfterStop, Restart::kNo);
  // A break cuts a waiting call short: the file system looks for it before the call is made
  // again, so a run held up by a slow file ends at once.
  install(SIGINT, NoteInterrupt, Restart::kNo);
  // A reader that went away is a failed write, not the end of the process.
  install(SIGPIPE, SIG_IGN);
  // A write past the file size limit fails with EFBIG, a disk write error at its guarded place.
  install(SIGXFSZ, SIG_IGN);
}

TerminalSize PosixTerminal::Size() const {
  winsize size{};
  if (Uninterrupted([&] { return ioctl(outputFd_, TIOCGWINSZ, &size); }) != 0 || size.ws_col == 0 ||
      size.ws_row == 0) {
    return TerminalSize{};
  }
  return TerminalSize{.columns = size.ws_col, .rows = size.ws_row};
}

std::optional<TerminalSize> PosixTerminal::TakeResize() {
  if (terminalState.resized == 0) {
    return std::nullopt;
  }
  terminalState.resized = 0;
  return Size();
}

bool PosixTerminal::TakeRedrawRequest() {
  // From the background nothing is drawn: the request waits for the foreground.
  if (terminalState.redrawWanted == 0 || !TerminalIsOurs()) {
    return false;
  }
  terminalState.redrawWanted = 0;
  return true;
}

bool PosixTerminal::TakeInterrupt() {
  if (terminalState.interrupted == 0) {
    return false;
  }
  terminalState.interrupted = 0;
  return true;
}

bool PosixTerminal::SignalWaiting() {
  return terminalState.interrupted != 0 || terminalState.redrawWanted != 0;
}

void PosixTerminal::LeaveWithoutEscapes() {
  SetShellModes({});
}

void PosixTerminal::SetShellModes(std::string_view sequences) {
  const std::size_t length = std::min(sequences.size(), sizeof terminalState.shellModes);
  // A handler that comes meanwhile sends nothing rather than half a sequence.
  terminalState.shellModesLength = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::copy_n(sequences.begin(), length, terminalState.shellModes);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminalState.shellModesLength = static_cast<sig_atomic_t>(length);
}

bool PosixTerminal::IsOurs() const {
  return TerminalIsOurs();
}

bool PosixTerminal::AwaitOutputTurn() {
  while (!Ours(terminalState.outputFd)) {
    if (!MayStopForTerminal()) {
      return false;
    }
    // Stops the job as the system stops a background write to a terminal set to TOSTOP; the
    // shell's `fg` continues it, its `bg` lets it come here and stop again.
    kill(0, SIGTTOU);
    // The stop takes effect as the signal is delivered: no need to spin until then.
    const timespec moment{.tv_sec = 0, .tv_nsec = 1000000};
    nanosleep(&moment, nullptr);
  }
  return true;
}

void PosixTerminal::OnHandlerStep(void (*step)(HandlerPoint point)) {
  terminalState.handlerStep = step;
}

void PosixTerminal::SilenceOnSignal(void (*silence)()) {
  terminalState.silence = silence;
}

void PosixTerminal::Restore() {
  if (restored_) {
    return;
  }
  restored_ = true;
  // The normal way out leaves the terminal as the signal handlers do.
  LeaveTerminal();
  terminalState.raw = 0;
  for (const auto& [signalNumber, previous] : previousActions_) {
    sigaction(signalNumber, &previous, nullptr);
  }
  previousActions_.clear();
  terminalState.inputFd = -1;
  terminalState.outputFd = -1;
  terminalState.inUse = 0;
}

}  // namespace tavix
