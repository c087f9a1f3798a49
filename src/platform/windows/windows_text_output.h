#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace tavix {

// Console text leaves as UTF-16 through WriteConsoleW, so the code page 437 glyphs show right
// whatever code page the console has been set to. The displays produce UTF-8; this turns it into
// UTF-16, holding back a character cut in two between writes until its last byte comes.
class Utf16Writer {
 public:
  using Sink = std::function<void(std::wstring_view)>;

  explicit Utf16Writer(Sink sink);

  void Write(std::string_view utf8);

 private:
  Sink sink_;
  std::string held_;
};

// Writes the UTF-16 text to a console; a console that has gone away takes nothing more.
void WriteToConsole(HANDLE console, std::wstring_view text);
// Writes the bytes unchanged to a pipe or a file, with the same indifference to failure.
void WriteToHandle(HANDLE output, std::string_view bytes);

}  // namespace tavix
