#include "platform/windows_keyboard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/windows_key_events.h"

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
      typist_(console.InputIsConsole()),
      pipe_(GetFileType(input_) == FILE_TYPE_PIPE) {}

std::optional<Key> WindowsKeyboard::NextKey() {
  for (;;) {
    CollectBreaks();
    if (breakPending_) {
      return std::nullopt;
    }
    if (!waiting_.empty()) {
      const Key key = waiting_.front().key;
      waiting_.pop_front();
      return key;
    }
    if (ended_) {
      return std::nullopt;
    }
    AwaitInput();
  }
}

bool WindowsKeyboard::TakeBreak() {
  if (!ended_ && waiting_.size() < kMaxWaitingEvents) {
    ReadAvailable();
  }
  CollectBreaks();
  const bool taken = breakPending_;
  breakPending_ = false;
  return taken;
}

void WindowsKeyboard::DiscardWaitingKeys() {
  if (!typist_) {
    return;
  }
  waiting_.clear();
  FlushConsoleInputBuffer(input_);
}

void WindowsKeyboard::AwaitInput() {
  if (typist_) {
    const std::array<HANDLE, 2> handles = {input_, console_.InterruptEvent()};
    if (WaitForMultipleObjects(handles.size(), handles.data(), FALSE, INFINITE) == WAIT_FAILED) {
      EndInput();
      return;
    }
    ReadConsoleEvents();
  } else if (decoder_.Pending()) {
    AwaitQuietScript();
  } else {
    ReadScript(0);
  }
}

void WindowsKeyboard::ReadAvailable() {
  if (typist_) {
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
    EndInput();
    return;
  }
  if (count == 0) {
    return;  // ReadConsoleInput would wait
  }
  std::array<INPUT_RECORD, kRecordsPerRead> records{};
  DWORD read = 0;
  if (!ReadConsoleInputW(input_, records.data(), std::min(count, kRecordsPerRead), &read)) {
    EndInput();
    return;
  }
  for (DWORD i = 0; i < read; ++i) {
    if (records[i].EventType == KEY_EVENT) {
      DecodeKeyEvent(records[i].Event.KeyEvent, decoded_);
    }
  }
  Queue();
}

void WindowsKeyboard::ReadScript(DWORD limit) {
  std::array<char, kChunkSize> buffer;
  DWORD count = 0;
  const DWORD size = limit == 0 ? kChunkSize : limit;
  // A failed read is a broken pipe or a vanished file: no key comes again.
  if (!ReadFile(input_, buffer.data(), size, &count, nullptr) || count == 0) {
    EndInput();
    return;
  }
  decoder_.Feed(std::string_view(buffer.data(), count), decoded_);
  Queue();
}

std::optional<DWORD> WindowsKeyboard::PipeBytesWaiting() {
  DWORD available = 0;
  if (PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
    return available;
  }
  if (GetLastError() == ERROR_BROKEN_PIPE) {
    EndInput();  // the writer has gone and the pipe is empty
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
  decoder_.Quiet(decoded_);
  Queue();
}

void WindowsKeyboard::EndInput() {
  ended_ = true;
  decoder_.Quiet(decoded_);
  Queue();
}

void WindowsKeyboard::Queue() {
  for (const KeyEvent& event : decoded_) {
    if (event.isBreak && typist_) {
      breakPending_ = true;
    } else {
      waiting_.push_back(event);
    }
  }
  decoded_.clear();
}

void WindowsKeyboard::CollectBreaks() {
  if (console_.TakeInterrupt()) {
    breakPending_ = true;
  }
  // A script's Ctrl-C is reached in turn.
  if (!breakPending_ && !waiting_.empty() && waiting_.front().isBreak) {
    waiting_.pop_front();
    breakPending_ = true;
  }
}

}  // namespace tavix
