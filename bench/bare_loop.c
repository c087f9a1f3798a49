/* The file calls a 999-CD TAVIX run cannot do without, and nothing else: the yardstick that
 * bench/measure.sh times TAVIX against. Run it in a folder holding TAVIX.CFG and TAVIX.ADD,
 * with the answers on standard input, like TAVIX itself.
 *
 * Per CD: one open-read-close of TAVIX.CFG (the reader re-scans its buffer, not the disk), one
 * console write for the prompt, and for each of the three generated files an append: open, a
 * type-and-mode statx, the last 128 bytes read for the Ctrl-Z check, write, close, and the
 * verify step's reopen, statx and close.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kBufferSize = 64 * 1024, kCtrlZWindow = 128 };

static char buffer[kBufferSize];

static void Fail(const char* what) {
  perror(what);
  exit(2);
}

static ssize_t ReadWhole(const char* name) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    Fail(name);
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got < 0)
    Fail(name);
  close(fd);
  return got;
}

static void TypeAndMode(int fd, const char* name, struct statx* status) {
  if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_SIZE, status) != 0)
    Fail(name);
}

static void OpenAndClose(const char* name) {
  struct statx status;
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    Fail(name);
  TypeAndMode(fd, name, &status);
  close(fd);
}

static void Create(const char* name, const char* text) {
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || write(fd, text, strlen(text)) < 0)
    Fail(name);
  close(fd);
  OpenAndClose(name);
}

static void Append(const char* name, const char* text) {
  char tail[kCtrlZWindow];
  struct statx status;
  int fd = open(name, O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0)
    Fail(name);
  TypeAndMode(fd, name, &status);
  off_t size = (off_t)status.stx_size;
  off_t start = size > kCtrlZWindow ? size - kCtrlZWindow : 0;
  if (pread(fd, tail, (size_t)(size - start), start) < 0)
    Fail(name);
  if (write(fd, text, strlen(text)) < 0)
    Fail(name);
  close(fd);
  OpenAndClose(name);
}

int main(void) {
  char keys[4096];
  (void)!read(STDIN_FILENO, keys, sizeof keys);
  OpenAndClose("TAVIX.CFG");
  ReadWhole("TAVIX.CFG");
  const char* countLine = memchr(buffer, '\n', kBufferSize);
  const int count = countLine != NULL ? atoi(countLine + 1) : 0;

  Create("ezrom.mas", "DISKS\r\n");
  Create("main.clr", "\x1b[40m\x1b[2J\x1b[40m\r\n header of the colour menu, about 280 bytes\r\n");
  Create("main.bbs", "                   Night Owl BBS\r\n\r\n\r\n");
  for (int cd = 0; cd < count; ++cd) {
    ReadWhole("TAVIX.CFG");
    const char prompt[] =
        "\nWhat is the status of CD CD number 001 ?\n1 = ONLINE\n2 = OFFLINE\n3 = REQUEST\n"
        "You picked ON !\nPlease put CD CD number 001 in the E drive...\n";
    if (write(STDOUT_FILENO, prompt, sizeof prompt - 1) < 0)
      Fail("stdout");
    Append("ezrom.mas", "K1  ON    >25   0   C:\\CDROM\\CD001\\EZROM.CFG\r\n");
    Append("main.clr",
           "\x1b[14C\x1b[0;36m\xb3 \x1b[0;1m\xb0\x1b[0;1;47m  a colour menu row of about 116 "
           "bytes, with its colour changes \x1b[0m\r\n");
    Append("main.bbs", "                 [K1]    CD number 001          ON\r\n");
  }
  Append("main.clr", "footer of the colour menu\r\n");
  Append("main.bbs", "\r\nfooter of the plain menu\r\n");
  OpenAndClose("TAVIX.ADD");
  ReadWhole("TAVIX.ADD");
  Append("ezrom.mas", "the extras lines\r\n");
  return 0;
}
