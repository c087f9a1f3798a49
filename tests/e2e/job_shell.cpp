/*
 * Acts as a small job-control shell steered through two pipes: one carries one-letter orders to
 * it, the other one-letter replies back. Run waits for 'g', starts the program in a process group
 * of its own and gives it the terminal. Obey then alternates between watching the job and taking
 * orders, and exits with the job's status. Send and TakeReply are the steering side's ends of the
 * pipes.
 */
#include "job_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace tavix {

namespace {

// The signals an interactive shell ignores for itself and resets for its jobs.
constexpr int kShellIgnores[] = {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT};

void SetAll(void (*disposition)(int)) {
  for (const int signalNumber : kShellIgnores) {
    signal(signalNumber, disposition);
  }
}

void Reply(int fd, char reply) {
  [[maybe_unused]] const ssize_t written = write(fd, &reply, 1);
}

}  // namespace

JobShell::JobShell(std::filesystem::path output) : output_(std::move(output)) {
  if (pipe2(orders_, O_CLOEXEC) != 0 || pipe2(replies_, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  // TakeReply reads until the pipe is empty, which must end its loop instead of blocking it.
  fcntl(replies_[0], F_SETFL, O_NONBLOCK);
}

JobShell::~JobShell() {
  for (const int fd : {orders_[0], orders_[1], replies_[0], replies_[1]}) {
    close(fd);
  }
}

void JobShell::Run(const std::string& binary, char* const argv[]) {
  // While this copy of the write end stayed open, Obey could never see the end of file that makes
  // it kill the job.
  close(orders_[1]);
  close(replies_[0]);
  SetAll(SIG_IGN);
  char order = 0;
  while (read(orders_[0], &order, 1) == 1 && order != 'g') {
  }
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    // Ignored signals stay ignored across execv, so the job needs this reset, but only after
    // tcsetpgrp: called from a background group, that would raise SIGTTOU.
    SetAll(SIG_DFL);
    if (!output_.empty()) {
      const int file = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(file, STDOUT_FILENO);
      close(file);
    }
    execv(binary.c_str(), argv);
    _exit(127);
  }
  // Both sides set the group and the foreground, so neither waits for the other.
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  Reply(replies_[1], 'G');
  Obey(job);
}

void JobShell::Obey(pid_t job) {
  for (;;) {
    int status = 0;
    const pid_t changed = waitpid(job, &status, WNOHANG | WUNTRACED);
    if (changed == job && WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      Reply(replies_[1], 'S');
    } else if (changed == job && WIFEXITED(status)) {
      _exit(WEXITSTATUS(status));
    } else if (changed == job && WIFSIGNALED(status)) {
      // The usual shell convention: a job ended by SIGTERM, 15, gives 143.
      _exit(128 + WTERMSIG(status));
    }
    pollfd orders{.fd = orders_[0], .events = POLLIN, .revents = 0};
    // The 5 ms limit brings the loop back to waitpid, so a stop or an end is noticed without any
    // order.
    if (poll(&orders, 1, 5) <= 0) {
      continue;
    }
    char order = 0;
    if (read(orders_[0], &order, 1) != 1) {
      kill(-job, SIGKILL);  // the test has gone
      _exit(126);
    }
    if (order == 'z') {
      // No reply here: 'S' follows once waitpid reports the stop.
      kill(-job, SIGTSTP);
    } else if (order == 'b') {
      kill(-job, SIGCONT);
      Reply(replies_[1], 'B');
    } else if (order == 'i') {
      kill(-job, SIGINT);
      Reply(replies_[1], 'I');
    } else if (order == 'w') {
      kill(-job, SIGWINCH);
      Reply(replies_[1], 'W');
    } else if (order == 'r') {
      // As a shell's line editor takes its command line: the bytes are the shell's, not the job's.
      tcflush(STDIN_FILENO, TCIFLUSH);
      Reply(replies_[1], 'R');
    } else if (order == 'f') {
      // The terminal changes hands before SIGCONT, so the job wakes already in the foreground.
      tcsetpgrp(STDIN_FILENO, job);
      kill(-job, SIGCONT);
      Reply(replies_[1], 'F');
    }
  }
}

void JobShell::Send(char order) {
  [[maybe_unused]] const ssize_t written = write(orders_[1], &order, 1);
}

bool JobShell::TakeReply(char reply) {
  char buffer[64];
  ssize_t count = 0;
  while ((count = read(replies_[0], buffer, sizeof buffer)) > 0) {
    replied_.append(buffer, static_cast<std::size_t>(count));
  }
  const std::size_t at = replied_.find(reply);
  if (at == std::string::npos) {
    return false;
  }
  // Takes out one reply and keeps the rest: with "GS" held, asking for 'S' leaves "G" for a later
  // call.
  replied_.erase(at, 1);
  return true;
}

bool JobShell::StoppedAgain() {
  return TakeReply('S');
}

}  // namespace tavix
