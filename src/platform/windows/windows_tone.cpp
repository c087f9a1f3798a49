/*
 * Plays tones on a thread that calls Beep slice by slice, while Sound and Silence just change the
 * wanted frequency under mutex_ and wake it through changed_. Once a Beep fails, the thread ends
 * and later tones go to the bell.
 */
#include "platform/windows/windows_tone.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace tavix {

namespace {

bool SystemBeep(std::uint32_t frequency, std::uint32_t milliseconds) {
  return Beep(frequency, milliseconds) != 0;
}

}  // namespace

WindowsTone::WindowsTone(std::function<void(std::string_view)> writeToTerminal)
    : WindowsTone(std::move(writeToTerminal), SystemBeep) {}

WindowsTone::WindowsTone(std::function<void(std::string_view)> writeToTerminal, BeepFunction beep)
    : beep_(std::move(beep)), bell_(std::move(writeToTerminal)) {}

WindowsTone::~WindowsTone() {
  {
    // The flag changes under the lock so the thread cannot miss it between testing its condition
    // and going to sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    frequency_ = 0;
  }
  changed_.notify_all();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void WindowsTone::Sound(std::uint16_t frequency) {
  std::unique_lock lock(mutex_);
  if (beepFailed_) {
    lock.unlock();
    bell_.StartTone(frequency);
    return;
  }
  // A pitch change is no new tone: 1200 followed by 600 without a Silence counts once.
  if (frequency_ == 0) {
    ++tonesStarted_;
  }
  frequency_ = frequency;
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { RunToneThread(); });
  }
  lock.unlock();
  changed_.notify_all();
}

void WindowsTone::Silence() {
  {
    const std::lock_guard lock(mutex_);
    // A slice already sounding plays out, for up to 40 ms.
    frequency_ = 0;
  }
  changed_.notify_all();
  bell_.StopTone();
}

void WindowsTone::RunToneThread() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || frequency_ != 0; });
    if (stopping_) {
      return;
    }
    if (!BeepSlice(frequency_, lock)) {
      beepFailed_ = true;
      return;
    }
    if (beepReturnsAtOnce_) {
      AwaitNextTone(lock);
    }
  }
}

bool WindowsTone::BeepSlice(std::uint16_t frequency, std::unique_lock<std::mutex>& lock) {
  const auto beepFrequency = std::clamp<std::uint32_t>(frequency, kLowestBeep, kHighestBeep);
  // Beep blocks, so holding the lock here would make Sound and Silence wait out the slice.
  lock.unlock();
  const auto started = std::chrono::steady_clock::now();
  const bool sounded = beep_(beepFrequency, static_cast<std::uint32_t>(kSlice.count()));
  const auto took = std::chrono::steady_clock::now() - started;
  lock.lock();
  if (sounded && !beepTimed_) {
    beepTimed_ = true;
    // A Beep that sounds blocks for the whole slice; one that took less than half of it did not.
    beepReturnsAtOnce_ = took < kSlice / 2;
  }
  return sounded;
}

void WindowsTone::AwaitNextTone(std::unique_lock<std::mutex>& lock) {
  const std::uint64_t rung = tonesStarted_;
  // Waits on the count, not the frequency, so that a stop and restart at the same pitch still
  // wakes it.
  changed_.wait(lock, [this, rung] { return stopping_ || tonesStarted_ != rung; });
}

}  // namespace tavix
