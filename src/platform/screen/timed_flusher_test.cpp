#include "platform/screen/timed_flusher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavix {
namespace {

using std::chrono::milliseconds;

// The writes a flusher made, from whichever thread.
struct Writes {
  TerminalWriter Writer() {
    return [this](std::string_view bytes) {
      {
        const std::lock_guard lock(mutex);
        all.emplace_back(bytes);
      }
      written.notify_all();
    };
  }
  std::vector<std::string> Wait(std::size_t count, milliseconds patience) {
    std::unique_lock lock(mutex);
    written.wait_for(lock, patience, [&] { return all.size() >= count; });
    return all;
  }
  std::vector<std::string> Now() {
    const std::lock_guard lock(mutex);
    return all;
  }

  std::mutex mutex;
  std::condition_variable written;
  std::vector<std::string> all;
};

// A delay no step of a test takes, so what is sent early is plainly the flusher's doing.
constexpr milliseconds kLongDelay(60000);

TEST(TimedFlusher, HeldTextGoesOutOnTimeWithNoFlush) {
  Writes writes;
  TimedFlusher flusher(writes.Writer(), milliseconds(20));
  flusher.SendSoon("You picked ");
  flusher.SendSoon("OFF!");
  EXPECT_EQ(writes.Wait(1, milliseconds(5000)), std::vector<std::string>{"You picked OFF!"});
  flusher.SendSoon("next");
  EXPECT_EQ(writes.Wait(2, milliseconds(5000)),
            (std::vector<std::string>{"You picked OFF!", "next"}));
}

TEST(TimedFlusher, SendingNowTakesTheHeldTextAlongInOneWriteInOrder) {
  Writes writes;
  std::optional<TimedFlusher> flusher;
  flusher.emplace(writes.Writer(), kLongDelay);
  flusher->SendSoon("What is the status? ");
  flusher->SendSoon("1 = ONLINE");
  flusher->SendNow("\a");
  EXPECT_EQ(writes.Now(), std::vector<std::string>{"What is the status? 1 = ONLINE\a"});
  flusher->SendNow({});
  flusher->SendSoon("");
  flusher->SendSoon("left over");
  flusher.reset();
  EXPECT_EQ(writes.Now(),
            (std::vector<std::string>{"What is the status? 1 = ONLINE\a", "left over"}))
      << "nothing empty is written, and what is held at the end goes out";
}

}  // namespace
}  // namespace tavix
