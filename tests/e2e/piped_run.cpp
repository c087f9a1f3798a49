/*
 * Runs the real binary on prepared keys and captures what it prints. The keys go into one
 * temporary file and both output streams into another, so neither process can block on a full
 * pipe, however long the text. The parent waits for the child to end before it reads the output
 * back.
 */
#include "piped_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/exit_codes.h"
#include "pty_session.h"

namespace tavix {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TemporaryFile = std::unique_ptr<std::FILE, FileCloser>;

TemporaryFile MakeTemporaryFile() {
  TemporaryFile file(std::tmpfile());
  if (!file) {
    throw std::runtime_error("no temporary file");
  }
  return file;
}

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string bytes;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  return bytes;
}

}  // namespace

PipedOutcome RunPiped(const std::filesystem::path& workingDirectory,
                      const std::vector<std::string>& arguments, std::string_view keys) {
  return RunPipedThrough({}, workingDirectory, arguments, keys);
}

PipedOutcome RunPipedThrough(const std::vector<std::string>& launcher,
                             const std::filesystem::path& workingDirectory,
                             const std::vector<std::string>& arguments, std::string_view keys) {
  // Looked up before the fork, so that a missing TAVIX_BINARY throws in the test itself and not in
  // the child.
  const std::string binary = PtySession::Binary();
  TemporaryFile input = MakeTemporaryFile();
  TemporaryFile output = MakeTemporaryFile();
  std::fwrite(keys.data(), 1, keys.size(), input.get());
  // The child reads through the descriptor, not this stream: the keys must leave the buffer first,
  // and the offset, which the fork shares, must go back to the start, or the child would find end
  // of file at once.
  std::fflush(input.get());
  std::rewind(input.get());
  const pid_t child = ::fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    if (::chdir(workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    ::dup2(::fileno(input.get()), STDIN_FILENO);
    ::dup2(::fileno(output.get()), STDOUT_FILENO);
    ::dup2(::fileno(output.get()), STDERR_FILENO);
    // The pointers borrow from the launcher, the binary and the arguments, which outlive the exec.
    // With a launcher, its first word becomes argv[0], the program that is started.
    std::vector<char*> argv;
    for (const std::string& word : launcher) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  PipedOutcome outcome;
  outcome.exitCode =
      WIFEXITED(status) ? WEXITSTATUS(status) : exit_code::ForSignal(WTERMSIG(status));
  outcome.output = ReadAll(output.get());
  return outcome;
}

}  // namespace tavix
