#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job_shell.h"
#include "platform/testing/vterm_screen.h"

namespace tavix {

// How a session starts the program.
struct PtyOptions {
  std::vector<std::string> arguments = {};
  int columns = 80;
  int rows = 25;
  std::optional<termios> modes = {};  // the terminal's modes at start; a shell's usual ones if none
  // Set after TERM=xterm-256color: "NAME=value" sets a variable, "NAME" alone removes it.
  std::vector<std::string> environment = {};
  // With a shell, the program runs as that shell's job, started by JobShell::Start.
  JobShell* shell = nullptr;
};

// The real tavix binary in a pseudo-terminal of a given size, its output read through a
// terminal emulator. Keys are sent as the terminal would send them.
class PtySession {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kPatience{8000};

  explicit PtySession(const std::filesystem::path& workingDirectory, PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // A shell's usual terminal: line editing, echo, signal keys, CR turned into LF.
  static termios CookedModes();
  // The binary under test, from the TAVIX_BINARY environment variable.
  static std::string Binary();

  void Send(std::string_view bytes);
  void Resize(int columns, int rows);
  void Signal(int signalNumber);
  pid_t Pid() const { return child_; }

  // Reads output until `done` holds; false when the patience ran out first.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience);
  bool WaitForText(std::string_view utf8, std::chrono::milliseconds patience = kPatience);
  // Whether the program has ended (without waiting; the exit code stays for WaitForExit).
  bool Exited();
  // Reads the rest of the output and returns the exit code, or 128 + the signal that ended it.
  int WaitForExit(std::chrono::milliseconds patience = kPatience);

  bool ScreenContains(std::string_view utf8) const;
  // The screen row as UTF-8 with trailing blanks removed.
  std::string Row(int row) const;
  VTermScreenModel& Screen() { return screen_; }
  const std::string& Output() const { return output_; }
  // The terminal modes as the program left them (or has them now).
  termios Modes() const;
  const termios& ModesAtStart() const { return modesAtStart_; }

 private:
  // Reads what is there within `timeout`; false once the terminal has closed.
  bool Pump(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t child_ = -1;
  int exitStatus_ = -1;
  bool closed_ = false;
  VTermScreenModel screen_;
  std::string output_;
  termios modesAtStart_{};
};

// The terminal settings that matter to a shell after the program has gone.
bool SameModes(const termios& a, const termios& b);

}  // namespace tavix
