#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "platform/system_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  tavix::SystemPlatform machine;
  tavix::RunOutcome outcome;
  try {
    outcome = tavix::RunTavix(machine.Get(), parameters);
  } catch (const std::exception& error) {
    machine.Finish({});
    std::fprintf(stderr, "tavix: %s\n", error.what());
    return 70;  // EX_SOFTWARE: the program itself failed
  }
  machine.Finish(outcome.report);
  return outcome.exitCode;
}
