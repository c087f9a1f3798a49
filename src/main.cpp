/*
 * Passes the arguments after the program name to RunOnMachine and returns its result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_on_machine.h"
#include "system_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  return tavix::RunOnMachine<tavix::SystemPlatform>(parameters, stderr);
}
