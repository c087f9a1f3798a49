#pragma once

#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "app/run_sequence.h"
#include "platform/exit_codes.h"

namespace tavix {

// The process around the run: makes the machine, runs, hands the terminal back, then writes the
// report. A failure anywhere, making the machine included, ends with a message on `errors` and
// exit_code::kSoftwareFailure instead of an abort.
template <typename Machine>
int RunOnMachine(std::span<const std::string> parameters, std::FILE* errors) {
  std::optional<Machine> machine;
  RunOutcome outcome;
  try {
    machine.emplace();
    outcome = RunTavix(machine->Get(), parameters);
  } catch (const std::exception& error) {
    if (machine) {
      machine->Finish({});
    }
    std::fprintf(errors, "tavix: %s\n", error.what());
    return exit_code::kSoftwareFailure;
  }
  machine->Finish(outcome.report);
  return outcome.exitCode;
}

}  // namespace tavix
