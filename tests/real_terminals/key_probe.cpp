// Prints the PC's codes of every key typed, read through the program's own platform (the same
// terminal modes, terminfo key strings and decoder), so a real terminal's keys can be compared
// with the PC's table. A test tool, never installed.
//   tavix_key_probe LOG    # one line per key in LOG: "00 3B" for F1, "61" for a; Ctrl-C ends

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/run_ended.h"
#include "system_platform.h"

namespace {

std::string CodesOfNextKey(tavix::Console& console) {
  const std::uint8_t code = console.AwaitKey();
  char text[8];
  if (code != 0) {
    std::snprintf(text, sizeof text, "%02X", code);
  } else {
    std::snprintf(text, sizeof text, "00 %02X", console.AwaitKey());
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavix_key_probe LOG\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  tavix::SystemPlatform machine;
  tavix::Console& console = machine.Get().console;
  console.ClearScreen();
  console.ConsoleWriteLine("KEY PROBE READY");
  std::fputs("READY\n", log);
  std::fflush(log);
  try {
    for (;;) {
      const std::string codes = CodesOfNextKey(console);
      console.ConsoleWriteLine(codes);
      std::fprintf(log, "%s\n", codes.c_str());
      std::fflush(log);
    }
  } catch (const tavix::RunEnded&) {
  }
  machine.Finish({});
  std::fclose(log);
  return 0;
}
