// The raw mode makes the terminal what the program needs, whatever modes it was found in: a
// mode the program forgets to set shows up as a changed byte in what is typed.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

struct InitialModes {
  const char* name;
  tcflag_t iflagOn = 0;
  tcflag_t iflagOff = 0;
  tcflag_t cflagOn = 0;
};

void PrintTo(const InitialModes& modes, std::ostream* out) {
  *out << modes.name;
}

termios Apply(const InitialModes& initial) {
  termios modes = PtySession::CookedModes();
  modes.c_iflag = (modes.c_iflag | initial.iflagOn) & ~initial.iflagOff;
  modes.c_cflag |= initial.cflagOn;
  return modes;
}

class InitialTerminalModes : public testing::TestWithParam<InitialModes> {};

// é, typed as UTF-8, reaches the wizard's BBS name as its code page 437 byte.
TEST_P(InitialTerminalModes, KeepEveryBitOfTypedText) {
  ScratchDirectory scratch;
  PtySession session(scratch.Path(), {.modes = Apply(GetParam())});
  ASSERT_TRUE(session.WaitForText("create one now?")) << session.Output();
  session.Send("y");
  ASSERT_TRUE(session.WaitForText("What is the name of your BBS?")) << session.Output();
  session.Send("Caf\xc3\xa9\r1\r");
  ASSERT_TRUE(session.WaitForText("What is the name of the CD?")) << session.Output();
  EXPECT_EQ(ScratchDirectory::ReadFile("TAVIX.CFG"), "Caf\x82\r\n1\r\n\r\n");
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(LeftTheTerminalAsFound(session)) << session.Output();
}

INSTANTIATE_TEST_SUITE_P(Table, InitialTerminalModes,
                         testing::Values(InitialModes{.name = "cooked"},
                                         InitialModes{.name = "istrip", .iflagOn = ISTRIP},
                                         InitialModes{.name = "icrnl already off",
                                                      .iflagOff = ICRNL},
                                         InitialModes{.name = "parenb", .cflagOn = PARENB},
                                         InitialModes{.name = "istrip inpck parmrk",
                                                      .iflagOn = ISTRIP | INPCK | PARMRK}));

}  // namespace
}  // namespace tavix
