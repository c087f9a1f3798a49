// Every way a run can stop, in each phase, with what the files keep: always the first lines of
// what a complete run writes, as far as the stop let it come.

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

enum class Folder { kEmpty, kConfigured, kConfiguredWithoutExtras };

void Prepare(Folder folder) {
  if (folder != Folder::kEmpty) {
    ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  }
  if (folder == Folder::kConfigured) {
    ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  }
}

// The keys of a complete run from each folder: the wizard's answers for one CD, its last key,
// the status answers, and the key that ends the extras warning.
std::string CompleteRunKeys(Folder folder) {
  switch (folder) {
    case Folder::kEmpty:
      return FirstRunOfOneCd().PipedKeys();
    case Folder::kConfigured:
      return "123";
    case Folder::kConfiguredWithoutExtras:
      return "123x";
  }
  return "";
}

// The files of a complete run with the same parameters, without a terminal. A refused parameter
// makes no complete run: its folder stays as it was prepared.
FolderFiles CompleteRunFiles(Folder folder, const std::vector<std::string>& arguments) {
  ScratchDirectory scratch;
  Prepare(folder);
  RunPiped(scratch.Path(), arguments, CompleteRunKeys(folder));
  return FilesIn(scratch.Path());
}

constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

struct Stop {
  std::string name;
  Folder folder;
  std::vector<std::string> arguments;
  RunScript steps;
  int exitCode;
  std::string lastWords;
  // The files there afterwards, each with the number of lines it keeps of the complete run's.
  std::map<std::string, std::size_t> linesKept;

  friend void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }
};

const RunScript kWizardUpToTheCd = WizardAnswers("Board").Cd(kDiscCd).Opening();
const RunScript kWizardCd = WizardAnswers::CdFields(kDiscCd);

const RunScript kFirstCdOnline = {{"3 = REQUEST", "1"}};
const RunScript kAllThreeAnswered = {{"3 = REQUEST", "1"},
                                     {"Please put CD Shareware", "2"},
                                     {"What is the status of CD Clip Art ?", "3"}};

const Stop kStops[] = {
    {"RefusedParameter",
     Folder::kConfigured,
     {"-Red"},
     {},
     1,
     "Bad Parameter! Try Again!",
     {{"TAVIX.CFG", kWhole}, {"TAVIX.ADD", kWhole}}},
    {"NoToTheWizardsOffer",
     Folder::kEmpty,
     {},
     {{"Would you like to create one now?", "n"}},
     1,
     "Try Again!",
     {}},
    {"CtrlCInTheWizard",
     Folder::kEmpty,
     {},
     kWizardUpToTheCd.Then({{"What is the name of the CD?", "\x03"}}),
     255,
     "^C",
     {{"TAVIX.CFG", 3}}},
    {"NoToTheWizardsContinue",
     Folder::kEmpty,
     {},
     kWizardUpToTheCd.Then(kWizardCd).Then({{"Do you want to continue? Y or N", "n"}}),
     1,
     "Try Again!",
     {{"TAVIX.CFG", 9}}},
    {"RejectedStatusKey",
     Folder::kConfigured,
     {"-red"},
     kFirstCdOnline.Then({{"Please put CD Shareware", "x"}}),
     1,
     "Try Again!",
     {{"TAVIX.CFG", kWhole},
      {"TAVIX.ADD", kWhole},
      {"ezrom.mas", 2},
      {"main.clr", 5},
      {"main.bbs", 4}}},
    {"CtrlCAtAStatusPrompt",
     Folder::kConfigured,
     {},
     kFirstCdOnline.Then({{"Please put CD Shareware", "\x03"}}),
     255,
     "^C",
     {{"TAVIX.CFG", kWhole},
      {"TAVIX.ADD", kWhole},
      {"ezrom.mas", 2},
      {"main.clr", 5},
      {"main.bbs", 4}}},
    {"CtrlCAtTheExtrasKeyWait",
     Folder::kConfiguredWithoutExtras,
     {},
     kAllThreeAnswered.Then({{"Press a key...", "\x03"}}),
     255,
     "^C",
     {{"TAVIX.CFG", kWhole},
      {"TAVIX.ADD", kWhole},
      {"ezrom.mas", 4},
      {"main.clr", kWhole},
      {"main.bbs", kWhole}}},
};

class Stops : public testing::TestWithParam<Stop> {};

TEST_P(Stops, LeaveTheFilesAsFarAsTheRunCameAndTheTerminalAsFound) {
  const Stop& stop = GetParam();
  const FolderFiles complete = CompleteRunFiles(stop.folder, stop.arguments);
  ScratchDirectory scratch;
  Prepare(stop.folder);
  PtySession session(scratch.Path(), {.arguments = stop.arguments});
  ASSERT_TRUE(Play(session, stop.steps));
  EXPECT_EQ(session.WaitForExit(), stop.exitCode) << session.Output();
  EXPECT_TRUE(session.ScreenContains(stop.lastWords)) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));

  FolderFiles expected;
  for (const auto& [name, lines] : stop.linesKept) {
    ASSERT_EQ(complete.count(name), 1u) << name;
    expected[name] = FirstLines(complete.at(name), lines);
  }
  EXPECT_EQ(FilesIn(scratch.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(PhaseTable, Stops, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<Stop>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace tavix
