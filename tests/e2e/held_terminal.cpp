// Starts a program on a terminal that another program left non-blocking and whose output is held
// (as XOFF holds a serial line): `held_terminal PROGRAM ARGUMENTS...`. The test lets the output
// go on (tcflow TCOON) when it chooses.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    return 2;
  }
  // Standard input, output and error share the terminal's one open file description.
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0 ||
      tcflow(STDOUT_FILENO, TCOOFF) != 0) {
    return 3;
  }
  execv(argv[1], argv + 1);
  return 127;
}
