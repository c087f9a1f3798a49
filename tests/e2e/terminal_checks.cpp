/*
 * Judges how a session left its terminal from three sources: the terminal modes, the raw bytes
 * sent and the emulated screen. The first check that fails ends the judgement with its own
 * message. The colour check prints into the emulator, so it comes after the cursor check. The
 * transcript joins scrollback and visible rows into one list.
 */
#include "terminal_checks.h"

#include <string_view>

namespace tavix {

namespace {

// Whether the last time `off` was sent, `on` came after it (or `off` never came).
bool SwitchedBackOn(const std::string& output, std::string_view off, std::string_view on) {
  // Searching from the last `off` keeps an earlier `on` from counting: hide then show passes, show
  // then hide fails.
  const std::size_t lastOff = output.rfind(off);
  return lastOff == std::string::npos || output.find(on, lastOff) != std::string::npos;
}

}  // namespace

testing::AssertionResult LeftTheTerminalAsFound(PtySession& session) {
  if (!SameModes(session.Modes(), session.ModesAtStart())) {
    return testing::AssertionFailure() << "terminal modes not restored";
  }
  const std::string& output = session.Output();
  if (!SwitchedBackOn(output, "\x1b[?25l", "\x1b[?25h")) {
    return testing::AssertionFailure() << "cursor left hidden";
  }
  if (!SwitchedBackOn(output, "\x1b[?7l", "\x1b[?7h")) {
    return testing::AssertionFailure() << "autowrap left off";
  }
  if (session.Screen().Cursor().column != 1) {
    return testing::AssertionFailure()
           << "cursor left in column " << session.Screen().Cursor().column;
  }
  // What a shell prints next comes out in the terminal's own colours.
  const VTermScreenModel::Position at = session.Screen().Cursor();
  // The probe character takes on the pen's current colours, so its cell shows how a shell's text
  // would look; the position is read first because printing moves the cursor.
  session.Screen().Feed("X");
  const VTermScreenModel::CellView next = session.Screen().CellAt(at.column, at.row);
  // Backspace, space, backspace blanks the probe's cell and puts the cursor back in column 1.
  session.Screen().Feed("\b \b");
  if (next.foreground != VTermScreenModel::Colour::Default() ||
      next.background != VTermScreenModel::Colour::Default() || next.blink || next.bold) {
    return testing::AssertionFailure() << "colours left set";
  }
  return testing::AssertionSuccess();
}

std::vector<std::string> Transcript(PtySession& session) {
  std::vector<std::string> lines;
  for (const std::u32string& line : session.Screen().Scrollback()) {
    lines.push_back(ToUtf8(line));
  }
  for (int row = 1; row <= session.Screen().Rows(); ++row) {
    lines.push_back(session.Row(row));
  }
  return lines;
}

}  // namespace tavix
