#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct PipedOutcome {
  int exitCode = -1;   // or 128 + the signal that ended it
  std::string output;  // standard output and standard error
};

// The real binary with its keys from standard input instead of a terminal, as a script runs it.
PipedOutcome RunPiped(const std::filesystem::path& workingDirectory,
                      const std::vector<std::string>& arguments, std::string_view keys);

// The same, started through `launcher`: a program and its options that run the command after
// them, such as setpriv with fewer rights. An empty launcher starts the binary itself.
PipedOutcome RunPipedThrough(const std::vector<std::string>& launcher,
                             const std::filesystem::path& workingDirectory,
                             const std::vector<std::string>& arguments, std::string_view keys);

}  // namespace tavix
