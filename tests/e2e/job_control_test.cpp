// Job control as a shell does it: the program as a job of a small shell of the test's own,
// stopped from outside, continued in the background and brought back with fg. In the background
// it leaves the terminal alone; back in the foreground it is raw again and redraws at once.
// Keys typed before the program starts are read as typed.

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

using std::chrono::milliseconds;

// Long enough for a redraw or a mode change to have happened if one were coming.
constexpr milliseconds kQuietSpell{400};
constexpr milliseconds kRedrawDeadline{100};

bool IsRaw(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// The question the cursor waits under, on screen again.
bool AskedAgain(PtySession& session) {
  const VTermScreenModel::Position cursor = session.Screen().Cursor();
  for (int row = cursor.row; row >= 1 && row >= cursor.row - 4; --row) {
    if (session.Row(row).find("3 = REQUEST") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Whether the last time autowrap went off, it came on again after.
bool AutowrapOn(const std::string& output) {
  const std::size_t off = output.rfind("\x1b[?7l");
  return off == std::string::npos || output.find("\x1b[?7h", off) != std::string::npos;
}

struct Job {
  explicit Job(const std::filesystem::path& folder, std::filesystem::path output = {})
      : shell(std::move(output)), session(folder, {.shell = &shell}) {}

  std::function<bool(const std::function<bool()>&)> Pump() {
    return [this](const std::function<bool()>& done) { return session.WaitUntil(done); };
  }

  // Asking its first question in raw mode, as a job the shell started in the foreground.
  testing::AssertionResult Asking() {
    if (!shell.Start(Pump())) {
      return testing::AssertionFailure() << "the shell did not start the job";
    }
    if (!session.WaitUntil([&] { return AskedAgain(session) && IsRaw(session.Modes()); })) {
      return testing::AssertionFailure() << session.Output();
    }
    return testing::AssertionSuccess();
  }

  // Asking, then stopped from outside and continued in the background.
  testing::AssertionResult AskingInTheBackground() {
    if (testing::AssertionResult asking = Asking(); !asking) {
      return asking;
    }
    if (!shell.StopFromOutside(Pump()) || !shell.Background(Pump())) {
      return testing::AssertionFailure() << "not stopped and continued\n" << session.Output();
    }
    return testing::AssertionSuccess();
  }

  // Brought back with fg over the shell's own screen: raw again and asking within 100 ms.
  testing::AssertionResult BackAtOnceAfterFg() {
    session.Screen().Feed("\x1b[H\x1b[2J$ fg");
    const auto fg = PtySession::Clock::now();
    if (!shell.Foreground(Pump()) ||
        !session.WaitUntil([&] { return AskedAgain(session) && IsRaw(session.Modes()); })) {
      return testing::AssertionFailure() << "not back after fg\n" << session.Output();
    }
    const auto took = PtySession::Clock::now() - fg;
    if (took > kRedrawDeadline) {
      return testing::AssertionFailure()
             << "back after " << std::chrono::duration_cast<milliseconds>(took).count() << " ms";
    }
    return testing::AssertionSuccess();
  }

  JobShell shell;
  PtySession session;
};

// In the background the job writes nothing and changes no mode, whatever it is sent; `fg` gives
// raw modes and the whole screen again within 100 ms.
TEST(JobControl, ABackgroundContinueLeavesTheTerminalAloneAndFgRedrawsAtOnce) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  Job job(scratch.Path());
  PtySession& session = job.session;
  ASSERT_TRUE(job.Asking());

  ASSERT_TRUE(job.shell.StopFromOutside(job.Pump())) << session.Output();
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart())) << "a stop gives the modes back";
  EXPECT_TRUE(AutowrapOn(session.Output())) << "a stop turns autowrap back on";

  const std::size_t before = session.Output().size();
  ASSERT_TRUE(job.shell.Background(job.Pump()));
  session.WaitUntil([] { return false; }, kQuietSpell);
  ASSERT_TRUE(job.shell.WindowChanged(job.Pump()));
  session.WaitUntil([] { return false; }, kQuietSpell);
  EXPECT_EQ(session.Output().substr(before), "") << "written from the background";
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()))
      << "modes set from the background";

  ASSERT_TRUE(job.BackAtOnceAfterFg());
  EXPECT_TRUE(session.ScreenContains("What is the status of CD Shareware Breakthrough ?"));

  session.Send("1");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?"));
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?"));
  session.Send("3");
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

// A line typed for the shell while the job waits in the background: the job's look at it stops
// the job (a background read), the shell reads it, and its `fg` still redraws at once.
TEST(JobControl, AJobStoppedByReadingFromTheBackgroundRedrawsAtOnceAfterFg) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  Job job(scratch.Path());
  PtySession& session = job.session;
  ASSERT_TRUE(job.AskingInTheBackground());
  session.Send("fg\r");
  ASSERT_TRUE(session.WaitUntil([&] { return job.shell.StoppedAgain(); }))
      << "the job did not stop to read";
  ASSERT_TRUE(job.shell.ReadTypedLine(job.Pump()));

  ASSERT_TRUE(job.BackAtOnceAfterFg());
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?")) << session.Output();
}

// A break from outside while in the background: its "^C" waits, the job stopped, until fg.
TEST(JobControl, OutputFromTheBackgroundStopsTheJobUntilFg) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  Job job(scratch.Path());
  PtySession& session = job.session;
  ASSERT_TRUE(job.AskingInTheBackground());
  const std::size_t before = session.Output().size();
  ASSERT_TRUE(job.shell.Interrupt(job.Pump()));
  EXPECT_TRUE(session.WaitUntil([&] { return job.shell.StoppedAgain(); }))
      << "the job did not stop to write";
  EXPECT_EQ(session.Output().substr(before), "") << "written from the background";
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));

  ASSERT_TRUE(job.shell.Foreground(job.Pump()));
  EXPECT_EQ(session.WaitForExit(), 255) << session.Output();
  EXPECT_TRUE(session.ScreenContains("^C")) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

// Input the terminal, output a file: the input terminal is the one whose foreground counts.
TEST(JobControl, WithOutputToAFileABackgroundContinueLeavesTheModesAsTheShellHasThem) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  const std::filesystem::path transcript = scratch.Path() / "transcript.txt";
  Job job(scratch.Path(), transcript);
  PtySession& session = job.session;
  ASSERT_TRUE(job.shell.Start(job.Pump()));
  const auto asked = [&] {
    return ScratchDirectory::ReadFile("transcript.txt").find("3 = REQUEST") != std::string::npos;
  };
  ASSERT_TRUE(session.WaitUntil([&] { return asked() && IsRaw(session.Modes()); }));

  ASSERT_TRUE(job.shell.StopFromOutside(job.Pump()));
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
  ASSERT_TRUE(job.shell.Background(job.Pump()));
  session.WaitUntil([] { return false; }, kQuietSpell);
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart())) << "left raw from the background";

  const auto fg = PtySession::Clock::now();
  ASSERT_TRUE(job.shell.Foreground(job.Pump()));
  ASSERT_TRUE(session.WaitUntil([&] { return IsRaw(session.Modes()); }));
  EXPECT_LE(PtySession::Clock::now() - fg, kRedrawDeadline);
  session.Send("123");
  EXPECT_EQ(session.WaitForExit(), 0) << ScratchDirectory::ReadFile("transcript.txt");
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
  EXPECT_EQ(session.Output(), "") << "the terminal is only the input";
}

// Typed while the shell still had the terminal, so cooked: Enter became LF there. The keys
// wait in the terminal and are read as typed once the program is raw.
TEST(JobControl, KeysTypedBeforeTheStartAreReadAsTyped) {
  FolderFiles expected;
  {
    ScratchDirectory reference;
    RunPiped(reference.Path(), {}, FirstRunOfOneCd("Night Owl").PipedKeys());
    expected = FilesIn(reference.Path());
  }
  ScratchDirectory scratch;
  Job job(scratch.Path());
  PtySession& session = job.session;
  session.Send("y");
  session.Send("Night Owl\r");
  session.Send("1\r");
  ASSERT_TRUE(job.shell.Start(job.Pump()));
  ASSERT_TRUE(Play(session, FirstRunOfOneCd("Night Owl").After("How many CD's do you have?")));
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_EQ(FilesIn(scratch.Path()), expected);
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

}  // namespace
}  // namespace tavix
