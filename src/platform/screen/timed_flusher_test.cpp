/*
 * Checks when the flusher writes and how the bytes are split between writes. Most of the timing
 * runs on a clock that moves only when a test sets it, so a deadline can be met to the
 * millisecond. Each write is stored as its own string, which shows whether pieces were joined.
 */
#include "platform/screen/timed_flusher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavix {
namespace {

using std::chrono::milliseconds;

// A flusher on a clock the test moves, with the writes it made.
struct FlusherRig {
  // Both lambdas hold the rig's address, so the rig must stay where it was built; the flusher's
  // deleted copy constructor sees to that.
  explicit FlusherRig(milliseconds delay = milliseconds(20))
      : flusher([this](std::string_view bytes) { writes.emplace_back(bytes); }, delay,
                [this] { return now; }) {}

  void At(int millisecond) { now = TimedFlusher::Clock::time_point(milliseconds(millisecond)); }

  TimedFlusher::Clock::time_point now{};
  std::vector<std::string> writes;
  // Declared last so that it is destroyed first: its destructor may still write into `writes`.
  TimedFlusher flusher;
};

TEST(TimedFlusher, HeldTextGoesOutOnceItIsDueAndNotBefore) {
  FlusherRig rig;
  rig.At(0);
  rig.flusher.SendSoon("You picked ");
  rig.At(5);
  rig.flusher.SendSoon("OFF!");
  rig.At(19);
  rig.flusher.SendIfDue();
  EXPECT_TRUE(rig.writes.empty()) << "held for the delay, so a prompt goes out in one write";
  // The deadline itself counts as due: 0 + 20 is reached at 20, and the send at 5 did not move it.
  rig.At(20);
  rig.flusher.SendIfDue();
  EXPECT_EQ(rig.writes, std::vector<std::string>{"You picked OFF!"});
  rig.flusher.SendIfDue();
  EXPECT_EQ(rig.writes.size(), 1u) << "nothing held, nothing written";
}

TEST(TimedFlusher, AStreamOfSendsCloserThanTheDelayGoesOutWithinTheDelayOfTheFirst) {
  // Each send comes 15 ms after the one before, with a delay of 20 ms: the first is due at 20,
  // and the send at 30 must take it out whatever came since.
  FlusherRig rig;
  // The send at 45 finds nothing held and sets the deadline to 65, so 60 is held and 75 sends all
  // three; 90 then waits for 110.
  for (int at = 0; at <= 90; at += 15) {
    rig.At(at);
    rig.flusher.SendSoon(std::to_string(at) + " ");
    if (at == 30) {
      EXPECT_EQ(rig.writes, std::vector<std::string>{"0 15 30 "}) << "a send must not push the "
                                                                     "deadline back";
    }
  }
  EXPECT_EQ(rig.writes, (std::vector<std::string>{"0 15 30 ", "45 60 75 "}))
      << "the next deadline counts from the first bytes held after the write";
  rig.At(110);
  rig.flusher.SendSoon({});
  EXPECT_EQ(rig.writes.back(), "90 ") << "an operation with no output of its own still sends "
                                         "what is due";
}

TEST(TimedFlusher, SendingNowTakesTheHeldTextAlongInOneWriteInOrder) {
  std::vector<std::string> writes;
  // The optional lets the test destroy the flusher and still look at `writes` afterwards. With the
  // real clock, a delay of a minute keeps the deadline out of the way.
  std::optional<TimedFlusher> flusher;
  flusher.emplace([&writes](std::string_view bytes) { writes.emplace_back(bytes); },
                  milliseconds(60000));
  flusher->SendSoon("What is the status? ");
  flusher->SendSoon("1 = ONLINE");
  flusher->SendNow("\a");
  EXPECT_EQ(writes, std::vector<std::string>{"What is the status? 1 = ONLINE\a"});
  flusher->SendNow({});
  flusher->SendSoon("");
  flusher->SendSoon("left over");
  flusher.reset();
  EXPECT_EQ(writes, (std::vector<std::string>{"What is the status? 1 = ONLINE\a", "left over"}))
      << "nothing empty is written, and what is held at the end goes out";
}

}  // namespace
}  // namespace tavix
