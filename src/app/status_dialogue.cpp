/*
 * Asks for the status of one CD, turns the key into a CdStatus, and shows the notice to insert a
 * disc. StatusForKey returns an empty optional for a key other than 1, 2 or 3, and AskCdStatus
 * then ends the run.
 */
#include "app/status_dialogue.h"

#include <string>

#include "routines/colours.h"
#include "routines/console_routines.h"

namespace tavix {

namespace {

std::optional<CdStatus> StatusForKey(std::uint8_t key) {
  switch (key) {
    case '1':
      return CdStatus::kOnline;
    case '2':
      return CdStatus::kOffline;
    case '3':
      return CdStatus::kRequest;
    default:
      return std::nullopt;
  }
}

}  // namespace

CdStatus AskCdStatus(Platform& platform, std::string_view cdName) {
  Console& console = platform.console;
  console.ConsoleWriteLine();
  console.SetForeground(colour::kYellow);
  console.ConsoleWriteLine("What is the status of CD " + std::string(cdName) + " ?");
  console.SetForeground(colour::kWhite);
  console.ConsoleWriteLine("1 = ONLINE");
  console.ConsoleWriteLine("2 = OFFLINE");
  console.ConsoleWriteLine("3 = REQUEST");
  const std::optional<CdStatus> status = StatusForKey(console.AwaitKey());
  console.SetForeground(colour::kLightGreen);
  // RejectAndStop must not return, because the code below reads the status without checking it
  // again.
  if (!status) {
    RejectAndStop(platform);
  }
  console.ConsoleWriteLine("You picked " + std::string(StatusText(*status)) + "!");
  return *status;
}

// Leaves the normal colours behind, which also ends the light green that AskCdStatus keeps in
// effect.
void ShowInsertNotice(Console& console, const CdEntry& entry) {
  console.SetForeground(colour::kBlinkingLightRed);
  console.ConsoleWriteLine("Please put CD " + entry.cdName + " in the " + entry.driveLetter +
                           " drive...");
  console.RestoreNormalColours();
}

}  // namespace tavix
