#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  tavix::PosixPlatform posix;
  tavix::RunOutcome outcome;
  try {
    outcome = tavix::RunTavix(posix.Get(), parameters);
  } catch (const std::exception& error) {
    posix.Finish({});
    std::fprintf(stderr, "tavix: %s\n", error.what());
    return 70;  // EX_SOFTWARE: the program itself failed
  }
  posix.Finish(outcome.report);
  return outcome.exitCode;
}
