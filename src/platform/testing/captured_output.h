#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace tavix {

// Catches what the process writes to standard output and standard error while it lives, for
// tests of code that must stay quiet (a library message would land on the sysop's screen).
class CapturedOutput {
 public:
  CapturedOutput() : file_(std::tmpfile()) {
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(fileno(file_), STDOUT_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~CapturedOutput() {
    Restore();
    std::fclose(file_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Ends the capture and returns what was caught.
  std::string Finish() {
    Restore();
    std::rewind(file_);
    std::string text;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
      text += static_cast<char>(c);
    }
    return text;
  }

 private:
  void Restore() {
    if (savedOutput_ < 0) {
      return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOutput_, STDOUT_FILENO);
    dup2(savedError_, STDERR_FILENO);
    close(savedOutput_);
    close(savedError_);
    savedOutput_ = -1;
    savedError_ = -1;
  }

  int savedOutput_ = dup(STDOUT_FILENO);
  int savedError_ = dup(STDERR_FILENO);
  std::FILE* file_;
};

}  // namespace tavix
