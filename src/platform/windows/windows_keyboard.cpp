#include "platform/windows/windows_keyboard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/windows/windows_key_events.h"

namespace tavix {

namespace {

// A line pasted or piped in costs one read, not one per byte.
constexpr DWORD kChunkSize = 4096;
constexpr DWORD kRecordsPerRead = 128;
// How often a pipe is looked at while a lone ESC waits to be decided.
constexpr std::chrono::milliseconds kQuietPoll{5};

}  // namespace

WindowsKeyboard::WindowsKeyboard(WindowsConsole& console)
    : console_(console),
      input_(console.Input()),
      pipe_(GetFileType(input_) == FILE_TYPE_PIPE),
      keys_(console.InputIsConsole()) {}

std::optional<Key> WindowsKeyboard::NextKey() {
  return keys_.Next([this] { CollectInterrupt(); }, [this] { AwaitInput(); });
}

bool WindowsKeyboard::TakeBreak() {
  if (keys_.WantsReadAhead()) {
    ReadAvailable();
  }
  CollectInterrupt();
  return keys_.TakeBreak();
}

void WindowsKeyboard::DiscardWaitingKeys() {
  if (keys_.DiscardTypedAhead()) {
    FlushConsoleInputBuffer(input_);
  }
}

void WindowsKeyboard::AwaitInput() {
  if (keys_.Typist()) {
    const std::array<HANDLE, 2> handles = {input_, console_.InterruptEvent()};
    if (WaitForMultipleObjects(handles.size(), handles.data(), FALSE, INFINITE) == WAIT_FAILED) {
      keys_.End();
      return;
    }
    ReadConsoleEvents();
  } else if (keys_.HoldsPartialSequence()) {
    AwaitQuietScript();
  } else {
    ReadScript(0);
  }
}

void WindowsKeyboard::ReadAvailable() {
  if (keys_.Typist()) {
    ReadConsoleEvents();
    return;
  }
  if (!pipe_) {
    ReadScript(kChunkSize);  // a file never makes a read wait
    return;
  }
  if (const auto waiting = PipeBytesWaiting(); waiting && *waiting > 0) {
    ReadScript(std::min(*waiting, kChunkSize));
  }
}

void WindowsKeyboard::ReadConsoleEvents() {
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &count)) {
    keys_.End();
    return;
  }
  if (count == 0) {
    return;  // ReadConsoleInput would wait
  }
  std::array<INPUT_RECORD, kRecordsPerRead> records{};
  std::vector<KeyEvent> decoded;
  DWORD read = 0;
  if (!ReadConsoleInputW(input_, records.data(), std::min(count, kRecordsPerRead), &read)) {
    keys_.End();
    return;
  }
  for (DWORD i = 0; i < read; ++i) {
    if (records[i].EventType == KEY_EVENT) {
      DecodeKeyEvent(records[i].Event.KeyEvent, decoded);
    }
  }
  keys_.Add(decoded);
}

void WindowsKeyboard::ReadScript(DWORD limit) {
  std::array<char, kChunkSize> buffer;
  DWORD count = 0;
  const DWORD size = limit == 0 ? kChunkSize : limit;
  // A failed read is a broken pipe or a vanished file: no key comes again.
  if (!ReadFile(input_, buffer.data(), size, &count, nullptr) || count == 0) {
    keys_.End();
    return;
  }
  keys_.Feed(std::string_view(buffer.data(), count));
}

std::optional<DWORD> WindowsKeyboard::PipeBytesWaiting() {
  DWORD available = 0;
  if (PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
    return available;
  }
  if (GetLastError() == ERROR_BROKEN_PIPE) {
    keys_.End();  // the writer has gone and the pipe is empty
  }
  // Wine cannot look into a Unix pipe: what waits there is not known, and the next read finds it.
  return std::nullopt;
}

// Held bytes (a lone ESC) wait a quiet moment for the rest of a sequence, as elsewhere.
void WindowsKeyboard::AwaitQuietScript() {
  if (!pipe_) {
    ReadScript(kChunkSize);
    return;
  }
  const auto quietAt = std::chrono::steady_clock::now() + KeyDecoder::kQuietTime;
  while (std::chrono::steady_clock::now() < quietAt) {
    const auto waiting = PipeBytesWaiting();
    if (!waiting) {
      break;  // ended, or not to be known: the held bytes mean what they mean alone
    }
    if (*waiting > 0) {
      ReadScript(std::min(*waiting, kChunkSize));
      return;
    }
    std::this_thread::sleep_for(kQuietPoll);
  }
  keys_.Quiet();
}

void WindowsKeyboard::CollectInterrupt() {
  if (console_.TakeInterrupt()) {
    keys_.RaiseBreak();
  }
}

}  // namespace tavix
