#include "platform/posix/posix_keyboard.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tavix {

void PrintTo(const Key& key, std::ostream* out) {
  *out << "Key{" << int{key.code} << ", " << int{key.scanCode} << "}";
}

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr Key Char(std::uint8_t code) {
  return Key{code, 0};
}
constexpr Key Ext(std::uint8_t scanCode) {
  return Key{0, scanCode};
}

void WriteAll(int fd, std::string_view bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool WaitReadable(int fd, milliseconds limit) {
  pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
  return poll(&ready, 1, static_cast<int>(limit.count())) > 0;
}

// Does things to the test's thread from other threads after a while. What is still to come
// when it goes out of scope never happens, so a fallback that was not needed costs no time.
class Later {
 public:
  Later() : target_(pthread_self()) {}
  ~Later() { Cancel(); }
  void Cancel() {
    {
      const std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    wakeUp_.notify_all();
    for (std::thread& thread : threads_) {
      thread.join();
    }
    threads_.clear();
  }
  void Signal(milliseconds delay, int signalNumber) {
    After(delay, [this, signalNumber] { pthread_kill(target_, signalNumber); });
  }
  void Write(milliseconds delay, int fd, std::string_view bytes) {
    After(delay, [fd, bytes] {
      [[maybe_unused]] const ssize_t written = write(fd, bytes.data(), bytes.size());
    });
  }

 private:
  void After(milliseconds delay, std::function<void()> action) {
    threads_.emplace_back([this, delay, action = std::move(action)] {
      std::unique_lock lock(mutex_);
      if (!wakeUp_.wait_for(lock, delay, [this] { return cancelled_; })) {
        action();
      }
    });
  }

  pthread_t target_;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool cancelled_ = false;
  std::vector<std::thread> threads_;
};

// A key that never comes fails the test instead of hanging it: SIGINT ends the wait.
constexpr milliseconds kWatchdogTime(3000);

// A keyboard reading a pipe: a script of keystrokes.
class PipeKeyboardTest : public testing::Test {
 protected:
  PipeKeyboardTest() {
    if (pipe(fds_) != 0) {
      throw std::runtime_error("pipe failed");
    }
    terminal_.emplace(fds_[0], fds_[1]);
    keyboard_.emplace(fds_[0], *terminal_);
    watchdog_.Signal(kWatchdogTime, SIGINT);
  }
  ~PipeKeyboardTest() override {
    watchdog_.Cancel();
    keyboard_.reset();
    terminal_.reset();
    close(fds_[0]);
    EndInput();
  }

  void Type(std::string_view bytes) { WriteAll(fds_[1], bytes); }
  void EndInput() {
    if (fds_[1] >= 0) {
      close(fds_[1]);
      fds_[1] = -1;
    }
  }
  int WriteEnd() const { return fds_[1]; }
  PosixKeyboard& Keys() { return *keyboard_; }
  void OnTerminalChanged(PosixKeyboard::TerminalChanged changed) {
    keyboard_.emplace(fds_[0], *terminal_, std::move(changed));
  }

 private:
  int fds_[2] = {-1, -1};
  std::optional<PosixTerminal> terminal_;
  std::optional<PosixKeyboard> keyboard_;
  Later watchdog_;
};

TEST_F(PipeKeyboardTest, GivesTheKeysInOrderThenTheEndForGood) {
  Type("1\x1b[A\xc3\xa9");
  Type("\x1b[21;5~\r\x1b");
  EndInput();
  for (const Key expected : {Char('1'), Ext(72), Char(130), Ext(103), Char(13), Char(27)}) {
    EXPECT_EQ(Keys().NextKey(), expected);
  }
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
  EXPECT_FALSE(Keys().TakeBreak());
}

// `printf '12' | tavix` answers two prompts, even when the program drops the keys typed ahead
// of a prompt: a script's keys are not typed ahead.
TEST_F(PipeKeyboardTest, ScriptKeysWaitForTheirPrompts) {
  Type("12");
  EndInput();
  EXPECT_FALSE(Keys().TakeBreak());
  Keys().DiscardWaitingKeys();
  EXPECT_EQ(Keys().NextKey(), Char('1'));
  EXPECT_FALSE(Keys().TakeBreak());
  Keys().DiscardWaitingKeys();
  EXPECT_EQ(Keys().NextKey(), Char('2'));
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
}

TEST_F(PipeKeyboardTest, CtrlCInAScriptBreaksOnceTheKeysBeforeItAreRead) {
  Type("a\x03z");
  EndInput();
  EXPECT_FALSE(Keys().TakeBreak());
  EXPECT_EQ(Keys().NextKey(), Char('a'));
  EXPECT_EQ(Keys().NextKey(), std::nullopt) << "a pending break ends the wait at once";
  EXPECT_TRUE(Keys().TakeBreak());
  EXPECT_FALSE(Keys().TakeBreak());
  EXPECT_EQ(Keys().NextKey(), Char('z'));
}

TEST_F(PipeKeyboardTest, SigintIsABreakAheadOfTheWaitingKeys) {
  Type("a");
  raise(SIGINT);
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
  EXPECT_TRUE(Keys().TakeBreak());
  EXPECT_FALSE(Keys().TakeBreak());
  EXPECT_EQ(Keys().NextKey(), Char('a'));
}

// The fallback key arrives only if the wait was not ended as it should have been.
TEST_F(PipeKeyboardTest, SigintEndsAWaitForAKey) {
  Later later;
  later.Signal(milliseconds(30), SIGINT);
  later.Write(milliseconds(2000), WriteEnd(), "z");
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
  EXPECT_TRUE(Keys().TakeBreak());
}

TEST_F(PipeKeyboardTest, ResizeDoesNotEndAWaitForAKey) {
  Later later;
  later.Signal(milliseconds(20), SIGWINCH);
  later.Write(milliseconds(60), WriteEnd(), "k");
  EXPECT_EQ(Keys().NextKey(), Char('k'));
  EXPECT_FALSE(Keys().TakeBreak());
}

// The screen is shown again while the wait goes on; the fallback key comes only if it was not.
TEST_F(PipeKeyboardTest, AWindowChangeOrAContinueRedrawsDuringTheWaitWithoutAKey) {
  for (const int signalNumber : {SIGWINCH, SIGCONT}) {
    int redraws = 0;
    OnTerminalChanged([&] {
      ++redraws;
      Type("k");
    });
    Later later;
    later.Signal(milliseconds(20), signalNumber);
    later.Write(milliseconds(2000), WriteEnd(), "z");
    EXPECT_EQ(Keys().NextKey(), Char('k')) << sigabbrev_np(signalNumber);
    EXPECT_EQ(redraws, 1) << sigabbrev_np(signalNumber);
  }
}

TEST_F(PipeKeyboardTest, LoneEscapeIsEscOnceTheInputIsQuiet) {
  Type("\x1b");
  Later later;
  later.Write(milliseconds(300), WriteEnd(), "z");  // would make Alt-Z of a held ESC
  const auto start = steady_clock::now();
  EXPECT_EQ(Keys().NextKey(), Char(27));
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, KeyDecoder::kQuietTime - milliseconds(5));
  EXPECT_LT(waited, milliseconds(1000));
  EXPECT_EQ(Keys().NextKey(), Char('z'));
}

TEST_F(PipeKeyboardTest, EscapeSequenceMayArriveInPieces) {
  Type("\x1b");
  Later later;
  later.Write(milliseconds(10), WriteEnd(), "[B");
  EXPECT_EQ(Keys().NextKey(), Ext(80));
}

// `tavix < answers.txt`: a line costs one read, not one per byte.
TEST(FileKeyboardTest, ReadsAheadInChunks) {
  FILE* file = tmpfile();
  ASSERT_NE(file, nullptr);
  const int fd = fileno(file);
  WriteAll(fd, "hello\r");
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  {
    PosixTerminal terminal(fd, fd);
    PosixKeyboard keyboard(fd, terminal);
    EXPECT_EQ(keyboard.NextKey(), Char('h'));
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 6);
    for (const char c : std::string_view("ello\r")) {
      EXPECT_EQ(keyboard.NextKey(), Char(static_cast<std::uint8_t>(c)));
    }
    EXPECT_EQ(keyboard.NextKey(), std::nullopt);
  }
  fclose(file);
}

// A keyboard on the program's side of a pseudo-terminal; the test types on the other side.
class TerminalKeyboardTest : public testing::Test {
 protected:
  TerminalKeyboardTest() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    terminal_.emplace(slave_, slave_);
    keyboard_.emplace(slave_, *terminal_);
    watchdog_.Signal(kWatchdogTime, SIGINT);
  }
  ~TerminalKeyboardTest() override {
    watchdog_.Cancel();
    keyboard_.reset();
    terminal_.reset();
    HangUp();
    close(slave_);
  }

  // Types the bytes and waits until the program's side can read them.
  void Type(std::string_view bytes) {
    WriteAll(master_, bytes);
    ASSERT_TRUE(WaitReadable(slave_, milliseconds(1000))) << "typed bytes never arrived";
  }
  void HangUp() {
    if (master_ >= 0) {
      close(master_);
      master_ = -1;
    }
  }
  PosixKeyboard& Keys() { return *keyboard_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::optional<PosixTerminal> terminal_;
  std::optional<PosixKeyboard> keyboard_;
  Later watchdog_;
};

// Raw mode at work: no line to wait for, Enter stays 13, and the keys that would otherwise be
// signals or flow control are keys.
TEST_F(TerminalKeyboardTest, GivesEachKeyAsTyped) {
  Type("\x1b[A\r\x13\x11\x1a\x1c\x16");
  for (const Key expected : {Ext(72), Char(13), Char(19), Char(17), Char(26), Char(28), Char(22)}) {
    EXPECT_EQ(Keys().NextKey(), expected);
  }
}

// On a terminal Ctrl-C is Ctrl-Break: it counts at once, ahead of keys typed before it, and the
// console then drops all typed ahead, also what the terminal holds unread.
TEST_F(TerminalKeyboardTest, TypedCtrlCBreaksAtOnceAndTheTypeAheadIsDropped) {
  Type("ab\x03");
  EXPECT_TRUE(Keys().TakeBreak());
  EXPECT_FALSE(Keys().TakeBreak());
  Type("xy");
  Keys().DiscardWaitingKeys();
  Type("c");
  EXPECT_EQ(Keys().NextKey(), Char('c'));
}

TEST_F(TerminalKeyboardTest, ACtrlCTypedWhileKeysWaitStillBreaksAtTheNextCheck) {
  Type("a");
  EXPECT_FALSE(Keys().TakeBreak());
  Type("\x03");
  EXPECT_TRUE(Keys().TakeBreak());
}

TEST_F(TerminalKeyboardTest, HangUpEndsTheInputForGood) {
  Type("k");
  EXPECT_FALSE(Keys().TakeBreak());
  HangUp();
  EXPECT_EQ(Keys().NextKey(), Char('k'));
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
  EXPECT_EQ(Keys().NextKey(), std::nullopt);
}

}  // namespace
}  // namespace tavix
