// Runs a program on the console this driver was started in and records what the console holds
// while it runs, cell by cell with the colours, which a terminal emulator reading Wine's
// rendering of it could not tell exactly.
//
//   console_driver.exe RECORD ATTRIBUTE PROGRAM [ARGUMENT...]
//
// ATTRIBUTE (two hex digits, or "-" to keep the console as it is) becomes the console's colours
// first, as "color 1f" and "cls" would leave them. Every change of the console's window is
// appended to RECORD as a snapshot: one line per row, the row's text in UTF-8, a tab, then each
// cell's attribute as two hex digits; a line "--" ends a snapshot. The driver's exit code is the
// program's.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPollMilliseconds = 40;

struct Window {
  SMALL_RECT region{};
  std::vector<CHAR_INFO> cells;
  int Columns() const { return region.Right - region.Left + 1; }
  int Rows() const { return region.Bottom - region.Top + 1; }
};

HANDLE ConsoleOutput() {
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void PaintConsole(HANDLE output, WORD attribute) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  const auto cellCount = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(output, L' ', cellCount, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(output, attribute, cellCount, COORD{0, 0}, &done);
  SetConsoleTextAttribute(output, attribute);
  SetConsoleCursorPosition(output, COORD{0, 0});
}

Window ReadWindow(HANDLE output) {
  Window window;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) {
    return window;
  }
  window.region = info.srWindow;
  window.cells.resize(static_cast<std::size_t>(window.Columns() * window.Rows()));
  SMALL_RECT region = info.srWindow;
  ReadConsoleOutputW(output, window.cells.data(),
                     COORD{static_cast<SHORT>(window.Columns()), static_cast<SHORT>(window.Rows())},
                     COORD{0, 0}, &region);
  return window;
}

bool SameCells(const Window& a, const Window& b) {
  if (a.cells.size() != b.cells.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    if (a.cells[i].Char.UnicodeChar != b.cells[i].Char.UnicodeChar ||
        a.cells[i].Attributes != b.cells[i].Attributes) {
      return false;
    }
  }
  return true;
}

std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

void Record(std::FILE* record, const Window& window) {
  for (int row = 0; row < window.Rows(); ++row) {
    std::wstring text;
    std::string attributes;
    for (int column = 0; column < window.Columns(); ++column) {
      const CHAR_INFO& cell =
          window.cells[static_cast<std::size_t>(row * window.Columns() + column)];
      text.push_back(cell.Char.UnicodeChar);
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", cell.Attributes & 0xFF);
      attributes += hex;
    }
    std::fprintf(record, "%s\t%s\n", Utf8(text).c_str(), attributes.c_str());
  }
  std::fputs("--\n", record);
  std::fflush(record);
}

// A Ctrl-C reaches every process on the console; it is the program's to act on, not the driver's.
BOOL WINAPI StayOnBreak(DWORD type) {
  return type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT;
}

// The program's command line, each argument quoted.
std::wstring CommandLine(int count, wchar_t** arguments) {
  std::wstring line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      line.push_back(L' ');
    }
    line += L'"';
    line += arguments[i];
    line += L'"';
  }
  return line;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fputs("usage: console_driver RECORD ATTRIBUTE PROGRAM [ARGUMENT...]\n", stderr);
    return 120;
  }
  std::FILE* record = _wfopen(argv[1], L"wb");
  const HANDLE output = ConsoleOutput();
  if (record == nullptr || output == INVALID_HANDLE_VALUE) {
    return 121;
  }
  if (std::wstring(argv[2]) != L"-") {
    PaintConsole(output, static_cast<WORD>(std::wcstoul(argv[2], nullptr, 16)));
  }
  SetConsoleCtrlHandler(StayOnBreak, TRUE);
  std::wstring commandLine = CommandLine(argc - 3, argv + 3);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 122;
  }
  Window last;
  for (bool running = true; running;) {
    running = WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_TIMEOUT;
    const Window now = ReadWindow(output);
    if (!SameCells(now, last)) {
      Record(record, now);
      last = now;
    }
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  std::fclose(record);
  return static_cast<int>(exitCode);
}
