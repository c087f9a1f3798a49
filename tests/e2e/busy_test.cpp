// While the program is busy (sounding the alarm, merging a long TAVIX.ADD) a window change is
// drawn and a Ctrl-C ends the run at once, as they do at a prompt.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

using std::chrono::milliseconds;

// What "at once" means while busy.
constexpr milliseconds kAtOnce(100);
// Seconds of merging on an idle machine, more on a busy one.
constexpr int kExtraLines = 3000000;

// A run of the sample site with a long TAVIX.ADD, answered up to the merge, which runs now.
void AnswerUpToALongMerge(PtySession& session) {
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  session.Send("1");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?"));
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?"));
  session.Send("3");
  ASSERT_TRUE(session.WaitForText("You picked REQ!", milliseconds(20000))) << session.Output();
  ASSERT_FALSE(session.Exited()) << "the merge ended before the test could act in it";
}

void WriteLongMergeSite() {
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  std::string extras;
  for (int line = 0; line < kExtraLines; ++line) {
    extras += "EXTRA LINE\r\n";
  }
  ScratchDirectory::WriteFile("TAVIX.ADD", extras);
}

// The window changes and the test's terminal forgets its screen: how long until the program has
// shown `text` again.
milliseconds TimeToRedraw(PtySession& session, std::string_view text) {
  const auto start = PtySession::Clock::now();
  session.Resize(60, 24);
  session.Screen().Feed("\x1b[H\x1b[2J");
  EXPECT_TRUE(session.WaitUntil([&] { return session.ScreenContains(text); })) << session.Output();
  return std::chrono::duration_cast<milliseconds>(PtySession::Clock::now() - start);
}

TEST(AtOnceWhileBusy, AWindowChangeDuringTheAlarmIsDrawn) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  session.Send("x");
  ASSERT_TRUE(session.WaitForText("Try Again!")) << session.Output();
  EXPECT_LT(TimeToRedraw(session, "Try Again!"), kAtOnce);
  EXPECT_FALSE(session.Exited()) << "drawn only at the end of the alarm";
  EXPECT_EQ(session.WaitForExit(), 1) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

TEST(AtOnceWhileBusy, AWindowChangeDuringALongMergeIsDrawn) {
  ScratchDirectory scratch;
  WriteLongMergeSite();
  PtySession session(scratch.Path(), {});
  AnswerUpToALongMerge(session);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_LT(TimeToRedraw(session, "You picked REQ!"), kAtOnce);
  EXPECT_FALSE(session.Exited()) << "drawn only at the end of the merge";
  EXPECT_EQ(session.WaitForExit(milliseconds(60000)), 0) << session.Output();
  EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("ezrom.mas")),
            static_cast<std::size_t>(kExtraLines) + 4u);
}

// A typed Ctrl-C and a SIGINT from outside.
class BreakDuringALongMerge : public testing::TestWithParam<bool> {};

TEST_P(BreakDuringALongMerge, EndsTheRunAtOnceWithTheFilesAsTheyAre) {
  const bool typed = GetParam();
  ScratchDirectory scratch;
  WriteLongMergeSite();
  PtySession session(scratch.Path(), {});
  AnswerUpToALongMerge(session);
  ASSERT_FALSE(HasFatalFailure());
  const auto start = PtySession::Clock::now();
  if (typed) {
    session.Send("\x03");
  } else {
    session.Signal(SIGINT);
  }
  EXPECT_EQ(session.WaitForExit(milliseconds(60000)), 255) << session.Output();
  EXPECT_LT(PtySession::Clock::now() - start, kAtOnce);
  EXPECT_TRUE(session.ScreenContains("^C")) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
  const std::size_t lines = LineCount(ScratchDirectory::ReadFile("ezrom.mas"));
  EXPECT_GT(lines, 4u);
  EXPECT_LT(lines, static_cast<std::size_t>(kExtraLines) + 4u) << "the merge went on to its end";
}

INSTANTIATE_TEST_SUITE_P(TypedAndSignalled, BreakDuringALongMerge, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "CtrlCTyped" : "Sigint";
                         });

}  // namespace
}  // namespace tavix
