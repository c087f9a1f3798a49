#include "platform/windows/windows_text_output.h"

#include <algorithm>
#include <utility>

namespace tavix {

namespace {

// Console and file writes take a DWORD count; longer text goes in pieces.
constexpr std::size_t kLargestWrite = 1u << 16;

// How many bytes the UTF-8 character led by `lead` has; 1 for a byte that leads nothing.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  if (lead >= 0xE0) {
    return lead <= 0xEF ? 3 : 1;
  }
  return lead >= 0xC2 ? 2 : 1;
}

// The length of the text without a last character whose bytes have not all come yet.
std::size_t CompleteLength(std::string_view text) {
  constexpr std::size_t kLongestSequence = 4;
  const std::size_t earliest = text.size() > kLongestSequence ? text.size() - kLongestSequence : 0;
  for (std::size_t start = text.size(); start > earliest;) {
    --start;
    const auto byte = static_cast<unsigned char>(text[start]);
    if ((byte & 0xC0) != 0x80) {
      return start + SequenceLength(byte) > text.size() ? start : text.size();
    }
  }
  return text.size();
}

std::wstring Utf16Of(std::string_view utf8) {
  std::wstring wide;
  if (utf8.empty()) {
    return wide;
  }
  const int length = static_cast<int>(utf8.size());
  // Bytes that are no UTF-8 become U+FFFD rather than stopping the output.
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  wide.resize(static_cast<std::size_t>(wideLength));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
  return wide;
}

}  // namespace

Utf16Writer::Utf16Writer(Sink sink) : sink_(std::move(sink)) {}

void Utf16Writer::Write(std::string_view utf8) {
  held_.append(utf8);
  const std::size_t complete = CompleteLength(held_);
  if (complete == 0) {
    return;
  }
  const std::wstring wide = Utf16Of(std::string_view(held_).substr(0, complete));
  held_.erase(0, complete);
  sink_(wide);
}

void WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(std::min(text.size(), kLargestWrite));
    if (!WriteConsoleW(console, text.data(), count, &written, nullptr) || written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

void WriteToHandle(HANDLE output, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    if (!WriteFile(output, bytes.data(), count, &written, nullptr) || written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

}  // namespace tavix
