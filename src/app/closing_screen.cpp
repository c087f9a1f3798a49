#include "app/closing_screen.h"

#include <array>
#include <string_view>

#include "routines/colours.h"

namespace tavix {

namespace {

// Four groups of three lines: a dedication with an invitation to comment; who wrote it and
// where it lives; three ways to reach the project; where the latest version is, and custom menus.
constexpr std::array<std::string_view, 15> kCreditBlock = {
    "Dedicated to every sysop who keeps a board online.",
    "Comments and ideas are always welcome:",
    "tell the TAVIX project what you think.",
    "",
    "Written by the TAVIX project.",
    "It has no postal address: it lives in its source",
    "repository, with the README beside the program.",
    "",
    "Report a fault in the project's issue tracker,",
    "ask a question there, or send a change against",
    "the repository; the README says how.",
    "",
    "The latest version is in the project repository.",
    "Want custom menus for your board? Describe them",
    "in an issue and we will see what we can do.",
};

}  // namespace

void ShowClosingScreen(Console& console) {
  console.ConsoleWriteLine();
  console.ConsoleWriteLine();
  console.SetForeground(colour::kWhite);
  console.ConsoleWriteLine("TAVIX VERSION 3.1b");
  console.SetForeground(colour::kLightBlue);
  for (std::string_view line : kCreditBlock) {
    console.ConsoleWriteLine(line);
  }
  console.ConsoleWriteLine("Try the -RED parameter!");
  console.SetForeground(colour::kWhite);
  console.ConsoleWriteLine("Don't forget to put your CD's in the correct drives!");
  console.RestoreNormalColours();
  console.ConsoleWriteLine(" ");
}

}  // namespace tavix
