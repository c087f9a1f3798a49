#pragma once

#include <signal.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/terminal_size.h"

namespace tavix {

// The process's terminal: keys arrive one at a time and unechoed, line feeds only move down,
// and whatever way the process leaves (normal end, any signal that ends it, a stop) the
// terminal gets its own settings back. It also turns the signals that concern the console into
// flags: SIGWINCH and SIGCONT into a pending resize, SIGINT into a break. One per process: the
// signal handlers reach it, and a process has one terminal.
//
// Job control as shells expect it: whenever the process is not in the terminal's foreground
// process group it writes nothing to the terminal and changes none of its modes, in the signal
// handlers too. A continue in the background leaves the terminal as the shell has it; the
// continue of `fg` brings the raw modes back and asks for a repaint.
class PosixTerminal {
 public:
  // Saves the modes of whichever of the two is a terminal, makes them raw, installs the
  // handlers. Throws std::logic_error if another PosixTerminal is alive.
  PosixTerminal(int inputFd, int outputFd);
  ~PosixTerminal() { Restore(); }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  bool InputIsTerminal() const { return inputIsTerminal_; }
  bool OutputIsTerminal() const { return outputIsTerminal_; }
  // Of the output terminal; 80 x 25 when unknown.
  TerminalSize Size() const;
  // The size after a SIGWINCH, or after SIGCONT (the screen was someone else's meanwhile and
  // must be painted again), if one came since the last call.
  std::optional<TerminalSize> TakeResize();
  // Whether a SIGWINCH or SIGCONT came since the last call, for a key wait that must not sit on
  // a screen the sysop cannot see; independent of TakeResize, which the display asks.
  bool TakeRedrawRequest();
  // Whether a SIGINT came since the last call: a break from outside, like a typed Ctrl-C.
  bool TakeInterrupt();
  // Whether a SIGINT, SIGWINCH or SIGCONT waits to be taken, without taking it.
  static bool SignalWaiting();
  // Puts back the saved modes and the signal handlers found; later calls do nothing.
  void Restore();
  // `silence` runs first when a signal ends the process; it must be async-signal-safe.
  static void SilenceOnSignal(void (*silence)());
  // The terminal understands no escape sequences: leaving it puts back the modes only.
  void LeaveWithoutEscapes();
  // What leaving the terminal sends for the shell, instead of the ANSI reset of colours,
  // autowrap and cursor: only what the terminal has.
  void SetShellModes(std::string_view sequences);
  // Whether the terminal is ours now (our process group is its foreground), or no terminal.
  bool IsOurs() const;
  // Before output to the terminal: returns true once it is ours, having stopped the job (SIGTTOU)
  // while it is in the background; false when the job cannot stop (its shell has gone, or it
  // ignores SIGTTOU), and the output must go nowhere. True at once for output that is no
  // terminal. Safe from any thread.
  static bool AwaitOutputTurn();

  // The points of the stop and continue handlers' work where another signal may come.
  enum class HandlerPoint {
    kStopping,         // the stop handler, before anything
    kHandedBack,       // the terminal handed back, the stop not raised yet
    kStopRaised,       // the stop raised, still blocked
    kStopOver,         // past the stop, continued or never stopped
    kContinuing,       // the continue handler, before anything
    kForegroundFound,  // the terminal found ours, the raw modes not set yet
  };
  // For tests: `step` runs at each of those points; it must be async-signal-safe.
  static void OnHandlerStep(void (*step)(HandlerPoint point));

 private:
  void InstallHandlers();

  int outputFd_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  bool restored_ = false;
  std::vector<std::pair<int, struct sigaction>> previousActions_;
};

}  // namespace tavix
