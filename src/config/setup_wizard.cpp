#include "config/setup_wizard.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "config/parse_count.h"
#include "config/site_config.h"
#include "routines/check_io.h"
#include "routines/colours.h"
#include "routines/console_routines.h"

namespace tavix {

namespace {

constexpr GuardedPlace kCountNotANumber{0x0301};
constexpr GuardedPlace kCountOutOfRange{0x0302};

// Only the start of the first word of the count answer is looked at.
constexpr std::size_t kCountWordLength = 32;
// The count line is read back through three characters; a count outside these would come back
// as another number (1000 as 100), so it is refused before anything is written.
constexpr std::int32_t kLowestCount = -99;
constexpr std::int32_t kHighestCount = 999;

constexpr char kBlank = ' ';

bool IsNo(std::uint8_t key) {
  return key == 'N' || key == 'n';
}

// A yes/no question: N or n stops the run, any other key (an extended one too) goes on.
void StopOnNo(Platform& platform) {
  if (IsNo(platform.console.AwaitKey())) {
    RejectAndStop(platform);
  }
}

// One line built from pieces, ended by one line end.
void WriteLine(Console& console, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    console.ConsoleWrite(piece);
  }
  console.ConsoleWriteLine();
}

void Ask(Console& console, std::uint8_t foreground,
         std::initializer_list<std::string_view> pieces) {
  console.SetForeground(foreground);
  WriteLine(console, pieces);
}

// The field keeps what fits; the rest of the line is dropped without a word.
std::string ReadTextAnswer(Console& console, std::size_t maxLength) {
  std::string line = console.ReadConsoleLine();
  line.resize(std::min(line.size(), maxLength));
  return line;
}

bool HoldsOnlyBlanks(std::string_view line) {
  return line.find_first_not_of(kBlank) == std::string_view::npos;
}

std::string_view FirstWord(std::string_view line) {
  line.remove_prefix(std::min(line.find_first_not_of(kBlank), line.size()));
  return line.substr(0, std::min(line.find(kBlank), kCountWordLength));
}

bool FitsTheCountLine(std::int32_t count) {
  return count >= kLowestCount && count <= kHighestCount;
}

// Lines of blanks only are read again; in the first other line the first word is the count.
std::int16_t ReadCountAnswer(Console& console) {
  std::string line;
  do {
    line = console.ReadConsoleLine();
  } while (HoldsOnlyBlanks(line));
  const std::optional<std::int32_t> count = ParseCount(FirstWord(line));
  CheckIo(count ? IoError::kNone : IoError::kInvalidNumber, kCountNotANumber);
  CheckIo(FitsTheCountLine(*count) ? IoError::kNone : IoError::kInvalidNumber, kCountOutOfRange);
  return static_cast<std::int16_t>(*count);
}

void OfferToCreate(Platform& platform) {
  Console& console = platform.console;
  console.SetForeground(colour::kBlinkingLightRed);
  console.ConsoleWriteLine("You need a TAVIX.CFG file!");
  console.ConsoleWriteLine("See the README.1ST file!");
  console.RestoreNormalColours();
  console.SetForeground(colour::kWhite);
  console.ConsoleWriteLine("Would you like to create one now?");
  StopOnNo(platform);
  console.ClearScreen();
}

SiteConfig AskSite(Console& console) {
  SiteConfig site;
  Ask(console, colour::kWhite, {"What is the name of your BBS?"});
  site.bbsName = ReadTextAnswer(console, field_length::kBbsName);
  Ask(console, colour::kYellow, {"How many CD's do you have?"});
  site.cdCount = ReadCountAnswer(console);
  return site;
}

// The questions that name the CD show it as stored, already cut to its field.
CdEntry AskCd(Console& console) {
  CdEntry cd;
  Ask(console, colour::kWhite, {"What is the name of the CD?"});
  cd.cdName = ReadTextAnswer(console, field_length::kCdName);
  Ask(console, colour::kYellow, {"What key do you want to access the ", cd.cdName, " CD?"});
  cd.accessKey = ReadTextAnswer(console, field_length::kAccessKey);
  Ask(console, colour::kWhite, {"What is the path to the ", cd.cdName, " CD configuration file?"});
  WriteLine(console, {"Example: C:\\CDROM\\", cd.cdName, "\\EZROM.CFG"});
  cd.doorConfigPath = ReadTextAnswer(console, field_length::kDoorConfigPath);
  Ask(console, colour::kYellow, {"What is the security of ", cd.cdName, " CD? Example: >25"});
  cd.security = ReadTextAnswer(console, field_length::kSecurity);
  Ask(console, colour::kWhite, {"What is the CDROM drive letter of this CD?"});
  cd.driveLetter = ReadTextAnswer(console, field_length::kDriveLetter);
  return cd;
}

void AskToContinue(Platform& platform) {
  Ask(platform.console, colour::kLightBlue, {"Do you want to continue? Y or N"});
  StopOnNo(platform);
  platform.console.RestoreNormalColours();
  platform.console.ConsoleWriteLine();
}

}  // namespace

void RunSetupWizard(Platform& platform, SiteConfigFile& siteFile) {
  Console& console = platform.console;
  OfferToCreate(platform);
  const SiteConfig site = AskSite(console);
  siteFile.WriteSiteHeader(site);
  // The count is tested after each CD, so a count of 1, 0 or less still asks one CD.
  int entered = 0;
  do {
    siteFile.AppendCdRecord(AskCd(console));
    ++entered;
    AskToContinue(platform);
  } while (entered < site.cdCount);
  console.ConsoleWriteLine("Configuration Complete... Press any key!");
  console.AwaitKey();
  console.ClearScreen();
}

}  // namespace tavix
