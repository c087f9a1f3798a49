#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tavix {

// A job-control shell of the test's own, in place of bash: the session leader of the pseudo-
// terminal, which runs the program as a job in a process group of its own, gives it the
// terminal's foreground, and does what the test asks: stop it from outside (`kill -TSTP`),
// continue it in the background (`bg`), bring it back (`fg`). When the job stops it takes the
// foreground back at once, as shells do, but leaves the terminal's modes as the job left them,
// so the test sees what the program did. It ends with the job's exit status (128 + a signal).
class JobShell {
 public:
  // The job's standard output is `output` when given, else the terminal.
  explicit JobShell(std::filesystem::path output = {});
  ~JobShell();
  JobShell(const JobShell&) = delete;
  JobShell& operator=(const JobShell&) = delete;

  // In the pseudo-terminal's child, instead of the program itself; never returns.
  [[noreturn]] void Run(const std::string& binary, char* const argv[]);

  // The test's side. Each returns once the shell has done it (false when it did not within the
  // patience); `pump` reads the terminal meanwhile.
  template <typename Pump>
  bool Start(Pump pump) {
    return Order('g', 'G', pump);
  }
  // Stops the job with SIGTSTP and waits until it has stopped and the shell has the terminal.
  template <typename Pump>
  bool StopFromOutside(Pump pump) {
    return Order('z', 'S', pump);
  }
  template <typename Pump>
  bool Background(Pump pump) {
    return Order('b', 'B', pump);
  }
  // Sends the job a SIGINT, as `kill -INT` does.
  template <typename Pump>
  bool Interrupt(Pump pump) {
    return Order('i', 'I', pump);
  }
  // Sends the job a SIGWINCH, as a window change in the foreground would.
  template <typename Pump>
  bool WindowChanged(Pump pump) {
    return Order('w', 'W', pump);
  }
  // Reads the line typed at its prompt (the job stopped and the shell has the terminal).
  template <typename Pump>
  bool ReadTypedLine(Pump pump) {
    return Order('r', 'R', pump);
  }
  template <typename Pump>
  bool Foreground(Pump pump) {
    return Order('f', 'F', pump);
  }
  // Whether the job has stopped again since the last order (a background write or read).
  bool StoppedAgain();

 private:
  template <typename Pump>
  bool Order(char order, char reply, Pump pump) {
    Send(order);
    return pump([&] { return TakeReply(reply); });
  }
  void Send(char order);
  // Reads the replies that have come; true when `reply` was among them.
  bool TakeReply(char reply);
  [[noreturn]] void Obey(pid_t job);

  std::filesystem::path output_;
  int orders_[2] = {-1, -1};
  int replies_[2] = {-1, -1};
  std::string replied_;
};

}  // namespace tavix
