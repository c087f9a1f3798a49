/*
 * Runs the program in a pseudo-terminal and plays the user at its other end. The constructor forks
 * the child onto the terminal and keeps the master side, where keys are written and output is
 * read. Output moves only while a wait calls Pump, which adds the raw bytes to output_ and feeds
 * the same bytes to screen_. Exited collects the child's status once and keeps it in exitStatus_,
 * where -1 means not collected yet; the destructor relies on that.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/exit_codes.h"

namespace tavix {

namespace {

// The modes as a pseudo-terminal keeps them: the kernel fixes some of its own (8 data bits, no
// parity), whatever was asked.
termios AsAPtyKeepsThem(const termios& modes) {
  int master = -1;
  int slave = -1;
  // When no pseudo-terminal can be opened, the modes come back as they were asked for.
  termios kept = modes;
  if (openpty(&master, &slave, nullptr, &modes, nullptr) == 0) {
    tcgetattr(slave, &kept);
    close(slave);
    close(master);
  }
  return kept;
}

}  // namespace

termios PtySession::CookedModes() {
  termios modes{};
  modes.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL | IUTF8;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_cflag = CS8 | CREAD | HUPCL;
  modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  // The control characters by their codes: 3 is Ctrl-C, 28 Ctrl-\, 127 the backspace key, 21
  // Ctrl-U, 4 Ctrl-D, 17 Ctrl-Q, 19 Ctrl-S and 26 Ctrl-Z.
  modes.c_cc[VINTR] = 3;
  modes.c_cc[VQUIT] = 28;
  modes.c_cc[VERASE] = 127;
  modes.c_cc[VKILL] = 21;
  modes.c_cc[VEOF] = 4;
  modes.c_cc[VSTART] = 17;
  modes.c_cc[VSTOP] = 19;
  modes.c_cc[VSUSP] = 26;
  modes.c_cc[VMIN] = 1;
  cfsetispeed(&modes, B38400);
  cfsetospeed(&modes, B38400);
  return modes;
}

std::string PtySession::Binary() {
  const char* binary = std::getenv("TAVIX_BINARY");
  if (binary == nullptr) {
    throw std::runtime_error("TAVIX_BINARY is not set");
  }
  return binary;
}

PtySession::PtySession(const std::filesystem::path& workingDirectory, PtyOptions options)
    : screen_(options.columns, options.rows),
      modesAtStart_(AsAPtyKeepsThem(options.modes.value_or(CookedModes()))) {
  const std::string binary = Binary();
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  // modesAtStart_ has already been through a pseudo-terminal, so a later comparison with Modes()
  // does not trip over bits the kernel changes by itself.
  child_ = forkpty(&master_, nullptr, &modesAtStart_, &size);
  if (child_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (child_ == 0) {
    if (::chdir(workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    ::setenv("TERM", "xterm-256color", 1);
    for (const std::string& variable : options.environment) {
      // Only the first '=' splits: "A=b=c" sets A to "b=c", "A=" sets it to nothing, and "A" alone
      // removes it.
      const std::size_t equals = variable.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(variable.c_str());
      } else {
        ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (std::string& argument : options.arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Run never returns, so the exec below is reached only without a shell.
    if (options.shell != nullptr) {
      options.shell->Run(binary, argv.data());
    }
    ::execv(binary.c_str(), argv.data());
    _exit(127);
  }
}

PtySession::~PtySession() {
  // Once the status has been collected the process number may belong to another process, so only
  // an uncollected child is killed, and then waited for so that no zombie stays.
  if (exitStatus_ < 0 && child_ > 0) {
    ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }
  if (master_ >= 0) {
    ::close(master_);
  }
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // The terminal may take only part of the bytes; the loop goes on with the rest and gives up
    // silently on an error.
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
  // The emulator must have the size the program is told, or its rows would wrap and scroll
  // differently.
  screen_.Resize(columns, rows);
}

void PtySession::Signal(int signalNumber) {
  ::kill(child_, signalNumber);
}

bool PtySession::Pump(std::chrono::milliseconds timeout) {
  if (closed_) {
    return false;
  }
  pollfd ready{master_, POLLIN, 0};
  // A timeout is no end: true means that the terminal is still open, not that something was read.
  if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) {
    return true;
  }
  std::array<char, 4096> buffer{};
  const ssize_t count = ::read(master_, buffer.data(), buffer.size());
  if (count <= 0) {
    // On Linux the read fails with EIO once the last process has closed its side of the terminal.
    // An interrupted or empty read leaves the session open.
    closed_ = errno != EINTR && errno != EAGAIN;
    return !closed_;
  }
  const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
  output_.append(bytes);
  screen_.Feed(bytes);
  return true;
}

bool PtySession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (!done()) {
    if (Clock::now() >= deadline || !Pump(std::chrono::milliseconds(20))) {
      // The condition is asked once more, as the last bytes may have fulfilled it just as time ran
      // out or the terminal closed.
      return done();
    }
  }
  return true;
}

bool PtySession::WaitForText(std::string_view utf8, std::chrono::milliseconds patience) {
  return WaitUntil([&] { return ScreenContains(utf8); }, patience);
}

bool PtySession::Exited() {
  int status = 0;
  // A child can be collected only once, so later calls answer from the stored status.
  if (exitStatus_ < 0 && ::waitpid(child_, &status, WNOHANG) == child_) {
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : exit_code::ForSignal(WTERMSIG(status));
  }
  return exitStatus_ >= 0;
}

int PtySession::WaitForExit(std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (!Exited() && Clock::now() < deadline) {
    // The output is read during the wait too: a program blocked on a full terminal buffer would
    // never get to its exit. If patience runs out first, the result stays -1.
    Pump(std::chrono::milliseconds(20));
  }
  // Whatever is still in the terminal's buffer.
  while (Pump(std::chrono::milliseconds(50)) && !closed_) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0) {
      break;
    }
  }
  return exitStatus_;
}

bool PtySession::ScreenContains(std::string_view utf8) const {
  // Each row is searched by itself, so a text that wraps onto the next row is not found.
  for (int row = 1; row <= screen_.Rows(); ++row) {
    if (ToUtf8(screen_.RowText(row)).find(utf8) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string PtySession::Row(int row) const {
  std::string text = ToUtf8(screen_.RowText(row));
  // On a blank row nothing is found, npos + 1 wraps to 0, and the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

termios PtySession::Modes() const {
  termios modes{};
  ::tcgetattr(master_, &modes);
  return modes;
}

bool SameModes(const termios& a, const termios& b) {
  // Of the control characters only VMIN and VTIME are compared; line speeds are left out too.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

}  // namespace tavix
