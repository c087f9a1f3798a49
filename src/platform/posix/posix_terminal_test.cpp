#include "platform/posix/posix_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace tavix {
namespace {

constexpr std::string_view kResetSequence = "\x1b[0m\x1b[?7h\x1b[?25h";

// A pseudo-terminal pair: the program's side (`slave`) and the user's side (`master`).
struct PseudoTerminal {
  PseudoTerminal() {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
  }
  ~PseudoTerminal() {
    close(master);
    close(slave);
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(slave, &modes);
    return modes;
  }
  void SetSize(unsigned short columns, unsigned short rows) const {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ioctl(master, TIOCSWINSZ, &size);
  }
  // What the program wrote to its side, as far as it has arrived.
  std::string Written() const {
    std::string text;
    char buffer[256];
    pollfd ready{.fd = master, .events = POLLIN, .revents = 0};
    while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) {
        break;
      }
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }

  int master = -1;
  int slave = -1;
};

struct Pipe {
  Pipe() {
    if (pipe(fds) != 0) {
      throw std::runtime_error("pipe failed");
    }
  }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int ReadEnd() const { return fds[0]; }
  int WriteEnd() const { return fds[1]; }
  int fds[2] = {-1, -1};
};

bool Has(tcflag_t flags, tcflag_t flag) {
  return (flags & flag) != 0;
}

bool IsRawInput(const termios& modes) {
  return !Has(modes.c_lflag, ICANON) && !Has(modes.c_lflag, ECHO) && !Has(modes.c_lflag, ISIG) &&
         !Has(modes.c_lflag, IEXTEN) && !Has(modes.c_iflag, IXON) && !Has(modes.c_iflag, ICRNL) &&
         modes.c_cc[VMIN] == 1 && modes.c_cc[VTIME] == 0;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A new pseudo-terminal starts cooked, so raw modes seen later were set by the code under test.
void ExpectCooked(const termios& modes) {
  ASSERT_TRUE(Has(modes.c_lflag, ICANON) && Has(modes.c_lflag, ECHO) && Has(modes.c_lflag, ISIG));
  ASSERT_TRUE(Has(modes.c_oflag, OPOST));
}

TEST(PosixTerminalTest, MakesOneTerminalRawAndRestoresItsModes) {
  PseudoTerminal tty;
  const termios original = tty.Modes();
  ExpectCooked(original);
  PosixTerminal terminal(tty.slave, tty.slave);
  EXPECT_TRUE(terminal.InputIsTerminal());
  EXPECT_TRUE(terminal.OutputIsTerminal());
  const termios raw = tty.Modes();
  EXPECT_TRUE(IsRawInput(raw));
  EXPECT_FALSE(Has(raw.c_oflag, OPOST));
  // Only what the console needs changes.
  EXPECT_EQ(raw.c_cflag, original.c_cflag);
  EXPECT_EQ(raw.c_cc[VINTR], original.c_cc[VINTR]);

  terminal.Restore();
  EXPECT_TRUE(SameModes(tty.Modes(), original));
  terminal.Restore();
  EXPECT_TRUE(SameModes(tty.Modes(), original));
}

// The input gets the input modes and the output the output modes, each restored to its own.
TEST(PosixTerminalTest, TreatsSeparateInputAndOutputTerminalsEachAsItself) {
  PseudoTerminal input;
  PseudoTerminal output;
  const termios originalInput = input.Modes();
  const termios originalOutput = output.Modes();
  {
    PosixTerminal terminal(input.slave, output.slave);
    EXPECT_TRUE(IsRawInput(input.Modes()));
    EXPECT_TRUE(Has(input.Modes().c_oflag, OPOST));
    EXPECT_FALSE(Has(output.Modes().c_oflag, OPOST));
    EXPECT_TRUE(Has(output.Modes().c_lflag, ICANON));
  }
  EXPECT_TRUE(SameModes(input.Modes(), originalInput));
  EXPECT_TRUE(SameModes(output.Modes(), originalOutput));
}

TEST(PosixTerminalTest, LeavesWhatIsNoTerminalAlone) {
  PseudoTerminal tty;
  tty.SetSize(132, 50);
  Pipe output;
  PosixTerminal terminal(tty.slave, output.WriteEnd());
  EXPECT_TRUE(terminal.InputIsTerminal());
  EXPECT_FALSE(terminal.OutputIsTerminal());
  EXPECT_EQ(terminal.Size(), (TerminalSize{80, 25}));
}

TEST(PosixTerminalTest, SizeIsTheOutputTerminalsAndResizesAreReportedOnce) {
  PseudoTerminal tty;
  tty.SetSize(132, 50);
  PosixTerminal terminal(tty.slave, tty.slave);
  EXPECT_EQ(terminal.Size(), (TerminalSize{132, 50}));
  EXPECT_EQ(terminal.TakeResize(), std::nullopt);

  EXPECT_FALSE(terminal.TakeRedrawRequest());

  tty.SetSize(100, 30);
  raise(SIGWINCH);
  EXPECT_EQ(terminal.TakeResize(), (TerminalSize{100, 30}));
  EXPECT_EQ(terminal.TakeResize(), std::nullopt);
  // The key wait learns of it on its own, whoever took the size first.
  EXPECT_TRUE(terminal.TakeRedrawRequest());
  EXPECT_FALSE(terminal.TakeRedrawRequest());
}

TEST(PosixTerminalTest, SigintIsAnInterruptNotAnEnd) {
  Pipe input;
  PosixTerminal terminal(input.ReadEnd(), input.WriteEnd());
  EXPECT_FALSE(terminal.TakeInterrupt());
  raise(SIGINT);
  EXPECT_TRUE(terminal.TakeInterrupt());
  EXPECT_FALSE(terminal.TakeInterrupt());
}

TEST(PosixTerminalTest, ContinuingTakesTheTerminalBackAndAsksForARepaint) {
  PseudoTerminal tty;
  const termios original = tty.Modes();
  PosixTerminal terminal(tty.slave, tty.slave);
  // What a shell does with the terminal while the job is stopped.
  tcsetattr(tty.slave, TCSANOW, &original);
  raise(SIGCONT);
  EXPECT_TRUE(IsRawInput(tty.Modes()));
  EXPECT_FALSE(Has(tty.Modes().c_oflag, OPOST));
  EXPECT_TRUE(terminal.TakeResize().has_value());
  EXPECT_TRUE(terminal.TakeRedrawRequest());
}

// A break cuts a blocked call short (EINTR), so the file system can look for it at once, and so
// does a continue, so a key read a background stop cut into goes back to the key wait, which
// redraws; a window change lets the call go on, so a slow file system never sees it.
TEST(PosixTerminalTest, ABreakAndAContinueCutABlockedReadShort) {
  struct Case {
    int signalNumber;
    bool cutsShort;
  };
  for (const Case c : {Case{SIGINT, true}, Case{SIGWINCH, false}, Case{SIGCONT, true}}) {
    SCOPED_TRACE(strsignal(c.signalNumber));
    Pipe input;
    PosixTerminal terminal(input.ReadEnd(), input.WriteEnd());
    const pthread_t reader = pthread_self();
    std::atomic<bool> woken = false;
    std::thread signaller([&] {
      for (int i = 0; i < 10 && !woken; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pthread_kill(reader, c.signalNumber);
      }
      if (!woken) {
        [[maybe_unused]] const ssize_t written = write(input.WriteEnd(), "x", 1);
      }
    });
    char byte = 0;
    const ssize_t count = read(input.ReadEnd(), &byte, 1);
    const int readError = errno;
    woken = true;
    signaller.join();
    EXPECT_EQ(count, c.cutsShort ? -1 : 1);
    if (c.cutsShort) {
      EXPECT_EQ(readError, EINTR);
    }
    EXPECT_TRUE(terminal.TakeInterrupt() || terminal.TakeRedrawRequest());
  }
}

TEST(PosixTerminalTest, IgnoresSigpipeUntilRestored) {
  // Whoever started the test may have left SIGPIPE ignored already.
  struct sigaction before {};
  before.sa_handler = SIG_DFL;
  struct sigaction inherited {};
  sigaction(SIGPIPE, &before, &inherited);
  Pipe input;
  Pipe output;
  close(output.fds[0]);
  output.fds[0] = -1;
  PosixTerminal terminal(input.ReadEnd(), output.WriteEnd());
  errno = 0;
  EXPECT_EQ(write(output.WriteEnd(), "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);

  terminal.Restore();
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
  sigaction(SIGPIPE, &inherited, nullptr);
}

TEST(PosixTerminalTest, OnlyOneAtATime) {
  Pipe pipe;
  {
    PosixTerminal first(pipe.ReadEnd(), pipe.WriteEnd());
    EXPECT_THROW(PosixTerminal(pipe.ReadEnd(), pipe.WriteEnd()), std::logic_error);
  }
  EXPECT_NO_THROW(PosixTerminal(pipe.ReadEnd(), pipe.WriteEnd()));
}

// Runs `body` in a child process with a PosixTerminal on `inputFd` and `outputFd`; the child
// ends with what `body` returns, leaving the terminal as it is then.
pid_t RunChild(int inputFd, int outputFd, const std::function<int(PosixTerminal&)>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // A process group of its own with its parent outside, so a stop signal really stops it.
    setpgid(0, 0);
    PosixTerminal terminal(inputFd, outputFd);
    _exit(body(terminal));
  }
  return child;
}

class EndingSignalTest : public testing::TestWithParam<int> {};

std::function<int(PosixTerminal&)> Raise(int signalNumber) {
  return [signalNumber](PosixTerminal&) { return raise(signalNumber); };
}

// A crash or a kill still gives the terminal its modes back, resets what the screen showed,
// and ends the process by the same signal, so the parent sees the true cause.
TEST_P(EndingSignalTest, RestoresTheTerminalAndDiesOfTheSignal) {
  PseudoTerminal tty;
  const termios original = tty.Modes();
  const pid_t child = RunChild(tty.slave, tty.slave, Raise(GetParam()));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_TRUE(SameModes(tty.Modes(), original));
  EXPECT_EQ(tty.Written(), kResetSequence);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                         SIGABRT),
                         [](const testing::TestParamInfo<int>& signalInfo) {
                           return std::string(sigabbrev_np(signalInfo.param));
                         });

TEST(PosixTerminalTest, WritesNoResetSequenceToWhatIsNoTerminal) {
  PseudoTerminal tty;
  Pipe output;
  const pid_t child = RunChild(tty.slave, output.WriteEnd(), Raise(SIGTERM));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  close(output.fds[1]);
  output.fds[1] = -1;
  char byte = 0;
  EXPECT_EQ(read(output.ReadEnd(), &byte, 1), 0);
}

int StopAndAskForRepaint(PosixTerminal& terminal) {
  raise(SIGTSTP);
  return terminal.TakeResize().has_value() ? 0 : 1;
}

// Ctrl-Z from the shell's job control: the shell gets its terminal while the job is stopped,
// and the job takes it back, raw, when continued.
TEST(PosixTerminalTest, StopGivesTheTerminalBackUntilContinued) {
  PseudoTerminal tty;
  const termios original = tty.Modes();
  const pid_t child = RunChild(tty.slave, tty.slave, StopAndAskForRepaint);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  EXPECT_TRUE(SameModes(tty.Modes(), original));
  EXPECT_EQ(tty.Written(), kResetSequence);

  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "no repaint asked for after continuing";
  EXPECT_TRUE(IsRawInput(tty.Modes()));
  EXPECT_FALSE(Has(tty.Modes().c_oflag, OPOST));
}

// A stop and a continue raced at every point of the handlers' work: another signal comes
// there, once, optionally while the handler lingers. The parent is the shell: it continues the
// job whenever it stops. However they fall, the job that runs on is raw again, and a stop gives
// the terminal back. In a group whose shell has gone (a session leader, as in a terminal
// multiplexer's pane) the system drops the stop, so the stop handler must take the terminal
// back itself: without that the program waits for keys in the shell's modes.
struct Race {
  PosixTerminal::HandlerPoint point;
  int signalNumber;
  bool linger;
};
volatile sig_atomic_t raceFired = 0;
Race race{};

void RaceStep(PosixTerminal::HandlerPoint point) {
  if (raceFired != 0 || point != race.point) {
    return;
  }
  raceFired = 1;
  kill(getpid(), race.signalNumber);
  if (race.linger) {
    const timespec moment{.tv_sec = 0, .tv_nsec = 30000000};
    nanosleep(&moment, nullptr);
  }
}

// Sleeps `milliseconds` whatever signals come.
void Linger(int milliseconds) {
  timespec left{.tv_sec = 0, .tv_nsec = milliseconds * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

TEST(PosixTerminalTest, AStopAndAContinueRacedAtEveryPointLeaveTheJobRaw) {
  using Point = PosixTerminal::HandlerPoint;
  const Point points[] = {Point::kStopping, Point::kHandedBack, Point::kStopRaised,
                          Point::kStopOver, Point::kContinuing, Point::kForegroundFound};
  for (const bool shellGone : {false, true}) {
    for (const Point point : points) {
      for (const int signalNumber : {SIGCONT, SIGTSTP}) {
        for (const bool linger : {false, true}) {
          PseudoTerminal tty;
          const termios original = tty.Modes();
          const pid_t child = fork();
          if (child == 0) {
            if (shellGone) {
              setsid();
            } else {
              setpgid(0, 0);
            }
            race = Race{point, signalNumber, linger};
            PosixTerminal terminal(tty.slave, tty.slave);
            PosixTerminal::OnHandlerStep(RaceStep);
            raise(SIGTSTP);
            // The program waits for keys now; whatever is still coming has come meanwhile.
            Linger(100);
            _exit(IsRawInput(tty.Modes()) ? 0 : 1);
          }
          const std::string name = std::string(shellGone ? "shell gone" : "shell there") +
                                   ", point " + std::to_string(static_cast<int>(point)) + ", " +
                                   sigabbrev_np(signalNumber) + (linger ? ", lingering" : "");
          int status = 0;
          while (waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
            EXPECT_TRUE(SameModes(tty.Modes(), original)) << name << ": stopped raw";
            kill(child, SIGCONT);
          }
          ASSERT_TRUE(WIFEXITED(status)) << name << ": status " << status;
          EXPECT_EQ(WEXITSTATUS(status), 0) << name << ": runs on in the shell's modes";
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavix
