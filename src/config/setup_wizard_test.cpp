/*
 * Runs the whole wizard against a fake platform and compares what it leaves behind: the bytes of
 * TAVIX.CFG, the lines and colours on the display, and the way the run ended. Each test first
 * queues the complete sequence of keys, then starts the wizard, which takes them in order without
 * further help, so one key too many or too few shifts the later answers. A stop arrives as a
 * RunEnded exception, which the fixture turns into a value. Tables of cases share the same fixture
 * for the offer, the empty answers, the stops and the count.
 */
#include "config/setup_wizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fakes/fake_platform.h"
#include "platform/run_ended.h"

namespace tavix {
namespace {

// An extended key gives two codes, a zero and then a second one. A wait for a single key takes the
// zero and leaves the second code queued, which several tests below depend on.
constexpr Key kF1{0, 59};
constexpr Key kCursorUp{0, 72};

// The keys of answers typed one after the other, each ended by Enter.
std::string Entered(std::initializer_list<std::string> answers) {
  std::string keys;
  for (const std::string& answer : answers) {
    keys += answer + "\r";
  }
  return keys;
}

// The five answers of one CD.
std::string CdAnswers(const CdEntry& cd) {
  return Entered({cd.cdName, cd.accessKey, cd.doorConfigPath, cd.security, cd.driveLetter});
}

// Each field but the drive letter carries the number, so records that were swapped or repeated
// show up in the file. Number 2 gives "CD 2", "K2", "C:\CD2\EZROM.CFG", ">2" and "E". Even at 999
// each text fits its field, so what is typed is also what is stored.
CdEntry NumberedCd(int number) {
  const std::string n = std::to_string(number);
  return CdEntry{"CD " + n, "K" + n, "C:\\CD" + n + "\\EZROM.CFG", ">" + n, "E"};
}

// What the file holds for these lines: each one ended by CR LF.
std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line + "\r\n";
  }
  return bytes;
}

// The count is passed as text because the stored form can differ from the typed one: "$A" is
// stored as "10". The empty third line is the separator.
std::vector<std::string> HeaderLines(const std::string& bbsName, const std::string& count) {
  return {bbsName, count, ""};
}

// `status` is left out because the file does not hold it. The empty sixth line is the separator
// that ends a record.
std::vector<std::string> RecordLines(const CdEntry& cd) {
  return {cd.cdName, cd.accessKey, cd.doorConfigPath, cd.security, cd.driveLetter, ""};
}

// The fold over the comma operator runs the inserts from left to right, so a header followed by
// records comes out in file order.
template <typename... Parts>
std::vector<std::string> Joined(const Parts&... parts) {
  std::vector<std::string> lines;
  (lines.insert(lines.end(), parts.begin(), parts.end()), ...);
  return lines;
}

// Names the instances of a table of cases after their `name`.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& instance) {
  // GoogleTest builds the test's name from this, so each `name` must be unique within its table
  // and hold letters, digits or underscores, without blanks.
  return instance.param.name;
}

struct WizardRun : testing::Test {
  FakePlatform fake;
  // Must stay below `fake`: it keeps references to that object's files and console, and members
  // are constructed in the order they are declared.
  SiteConfigFile siteFile{fake.files, fake.console};

  void Type(std::string_view keys) { fake.keyboard.Type(keys); }
  void Press(Key key) { fake.keyboard.Press(key); }

  // How the run ended, or nothing when the wizard returned.
  std::optional<RunEnded> Run() {
    // Only RunEnded is turned into a result; another exception passes through and fails the test.
    try {
      RunSetupWizard(fake.platform, siteFile);
    } catch (const RunEnded& ended) {
      return ended;
    }
    return std::nullopt;
  }
  // The wizard returned; otherwise the failure tells how the run ended.
  testing::AssertionResult Completes() {
    if (const std::optional<RunEnded> ended = Run()) {
      return testing::AssertionFailure()
             << "the run ended with exit code " << ended->exitCode << ": " << ended->report;
    }
    return testing::AssertionSuccess();
  }

  // Answers every question of `cds` numbered CDs, going on after each and at the end.
  void AnswerCds(int cds) {
    for (int number = 1; number <= cds; ++number) {
      Type(CdAnswers(NumberedCd(number)) + "y");
    }
    // Answers the closing "Press any key!". For one CD the queue is thus five answers with Enter,
    // then y, then x.
    Type("x");
  }

  std::vector<std::string> Shown() const { return fake.display.Lines(); }
  // Only whole lines count, so a question with a different CD name in it is not a match. Lines
  // shown before a screen clear are counted too.
  std::ptrdiff_t TimesShown(std::string_view line) const {
    const std::vector<std::string> lines = Shown();
    return std::count(lines.begin(), lines.end(), line);
  }
  std::string FileText() const { return fake.files.ReadFile("TAVIX.CFG"); }
};

using Wizard = WizardRun;

TEST_F(Wizard, TwoCdsAreAskedWrittenAndReadBack) {
  const CdEntry first{"Shareware 1", "A", "C:\\CDROM\\SW1\\EZROM.CFG", ">25", "E"};
  const CdEntry second{"Games", "G", "D:\\GAMES.CFG", "10", "F"};
  // The yes/no questions take one key without Enter. A "\r" after this y would be read as an empty
  // BBS name and push each later answer one question down.
  Type("y" + Entered({"The Board", "2"}));
  Type(CdAnswers(first) + "y" + CdAnswers(second) + "Y" + "x");

  ASSERT_TRUE(Completes());
  EXPECT_EQ(FileText(),
            "The Board\r\n2\r\n\r\n"
            "Shareware 1\r\nA\r\nC:\\CDROM\\SW1\\EZROM.CFG\r\n>25\r\nE\r\n\r\n"
            "Games\r\nG\r\nD:\\GAMES.CFG\r\n10\r\nF\r\n\r\n");
  // Typed lines are echoed and so appear here, but the keys at the yes/no questions do not. The
  // empty line after each "Do you want to continue?" is written by AskToContinue; the last empty
  // entry is what follows the final line end.
  const std::vector<std::string> expectedScreen = {
      "You need a TAVIX.CFG file!",
      "See the README.1ST file!",
      "Would you like to create one now?",
      "What is the name of your BBS?",
      "The Board",
      "How many CD's do you have?",
      "2",
      "What is the name of the CD?",
      "Shareware 1",
      "What key do you want to access the Shareware 1 CD?",
      "A",
      "What is the path to the Shareware 1 CD configuration file?",
      "Example: C:\\CDROM\\Shareware 1\\EZROM.CFG",
      "C:\\CDROM\\SW1\\EZROM.CFG",
      "What is the security of Shareware 1 CD? Example: >25",
      ">25",
      "What is the CDROM drive letter of this CD?",
      "E",
      "Do you want to continue? Y or N",
      "",
      "What is the name of the CD?",
      "Games",
      "What key do you want to access the Games CD?",
      "G",
      "What is the path to the Games CD configuration file?",
      "Example: C:\\CDROM\\Games\\EZROM.CFG",
      "D:\\GAMES.CFG",
      "What is the security of Games CD? Example: >25",
      "10",
      "What is the CDROM drive letter of this CD?",
      "F",
      "Do you want to continue? Y or N",
      "",
      "Configuration Complete... Press any key!",
      "",
  };
  EXPECT_EQ(Shown(), expectedScreen);
  // One clear follows the accepted offer, the other the closing key.
  EXPECT_EQ(fake.display.clears, 2);
  EXPECT_EQ(fake.display.shown, ScreenBuffer{}) << "cleared in the normal colours";
  EXPECT_EQ(fake.keyboard.KeysLeft(), 0u);

  // The header has to be read first, as it sets reading to the first record; each ReadCdEntry then
  // moves on by one record.
  const SiteConfig site = siteFile.ReadSiteHeader();
  EXPECT_EQ(site.bbsName, "The Board");
  EXPECT_EQ(site.cdCount, 2);
  // Comparing the entries as lines keeps `status` out of it and prints the differing field on
  // failure.
  for (const CdEntry& expected : {first, second}) {
    const CdEntry read = siteFile.ReadCdEntry();
    EXPECT_EQ(RecordLines(read), RecordLines(expected));
  }
}

TEST_F(Wizard, QuestionsAndTheirAnswersShowInTheirColours) {
  // Each answer is a text that does not occur earlier with a line end after it, because the search
  // below takes the first match. "01" is echoed as typed yet counts as 1, so one CD is asked.
  Type("y" + Entered({"bbs-answer", "01"}));
  Type(CdAnswers(CdEntry{"name-answer", "key-ans", "path-answer", "sec-ans", "Q"}) + "y" + "x");
  ASSERT_TRUE(Completes());
  struct Case {
    std::string_view text;
    std::uint8_t attribute;
  };
  // The low four bits of an attribute are the foreground and the top bit is blinking: 0x8C is 0x80
  // plus light red, 12. The last text starts with a line end because AskToContinue returns to the
  // normal colours before it writes its blank line.
  const Case cases[] = {
      {"You need a TAVIX.CFG file!\r\n", 0x8C},
      {"See the README.1ST file!\r\n", 0x8C},
      {"Would you like to create one now?\r\n", 0x0F},
      {"What is the name of your BBS?\r\n", 0x0F},
      {"bbs-answer\r\n", 0x0F},
      {"How many CD's do you have?\r\n", 0x0E},
      {"01\r\n", 0x0E},
      {"What is the name of the CD?\r\n", 0x0F},
      {"name-answer\r\n", 0x0F},
      {"What key do you want to access the name-answer CD?\r\n", 0x0E},
      {"key-ans\r\n", 0x0E},
      {"What is the path to the name-answer CD configuration file?\r\n", 0x0F},
      {"Example: C:\\CDROM\\name-answer\\EZROM.CFG\r\n", 0x0F},
      {"path-answer\r\n", 0x0F},
      {"What is the security of name-answer CD? Example: >25\r\n", 0x0E},
      {"sec-ans\r\n", 0x0E},
      {"What is the CDROM drive letter of this CD?\r\n", 0x0F},
      {"Q\r\n", 0x0F},
      {"Do you want to continue? Y or N\r\n", 0x09},
      {"\r\nConfiguration Complete... Press any key!\r\n", 0x07},
  };
  const std::string& text = fake.display.text;
  for (const Case& c : cases) {
    const std::size_t at = text.find(c.text);
    ASSERT_NE(at, std::string::npos) << c.text;
    const auto first = fake.display.attributes.begin() + static_cast<std::ptrdiff_t>(at);
    // `attributes` runs parallel to `text`, one byte per character. The slice includes the CR and
    // LF, so the line end must have been written in the same colour as its line.
    const std::vector<std::uint8_t> attributes(first,
                                               first + static_cast<std::ptrdiff_t>(c.text.size()));
    EXPECT_EQ(attributes, std::vector<std::uint8_t>(c.text.size(), c.attribute)) << c.text;
  }
}

TEST_F(Wizard, AnswersAreCutToTheirFieldsAndKeptByteForByte) {
  // "é" as the PC keyboard gives it: code page 437 byte 130.
  const std::string bbsName = "Caf\x82 " + std::string(45, 'b');
  Type("y" + Entered({bbsName, "1"}));
  Type(CdAnswers(CdEntry{"  Disc One  ", "123456789", std::string(100, 'p'), ">250 and up", "EF"}) +
       "y" + "x");
  ASSERT_TRUE(Completes());
  // The BBS name has 50 bytes: five for "Caf\x82 " and 45 b's, of which 35 survive the cut to 40.
  // The access key loses its ninth character, the path its last 20, and ">250 and up" ends after
  // seven. The blanks around "Disc One" stay, since text answers are not trimmed.
  EXPECT_EQ(FileText(), FileOf(Joined(HeaderLines(bbsName.substr(0, 40), "1"),
                                      RecordLines(CdEntry{"  Disc One  ", "12345678",
                                                          std::string(80, 'p'), ">250 an", "E"}))));
}

TEST_F(Wizard, ALongCdNameIsShownAsStoredInTheLaterQuestions) {
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  // 30 characters are typed and 22 kept, so the stored name ends at V. If a later question used
  // the typed name, its line would not match and would be counted 0 times.
  const std::string stored = typed.substr(0, 22);
  Type("y" + Entered({"B", "1"}) + CdAnswers(CdEntry{typed, "K", "P", "S", "D"}) + "y" + "x");
  ASSERT_TRUE(Completes());
  for (const std::string& line : {"What key do you want to access the " + stored + " CD?",
                                  "What is the path to the " + stored + " CD configuration file?",
                                  "Example: C:\\CDROM\\" + stored + "\\EZROM.CFG",
                                  "What is the security of " + stored + " CD? Example: >25"}) {
    EXPECT_EQ(TimesShown(line), 1) << line;
  }
  EXPECT_EQ(FileText(), FileOf(Joined(HeaderLines("B", "1"),
                                      RecordLines(CdEntry{stored, "K", "P", "S", "D"}))));
}

TEST_F(Wizard, EditingKeysShapeTheStoredAnswers) {
  const std::string backspace = "\b", ctrlS = "\x13", esc = "\x1b", ctrlA = "\x01";
  const std::string ctrlD = "\x04", ctrlF = "\x06", ctrlZ = "\x1a";
  Type("y");
  // Backspace takes back the X, giving "My BBS". Ctrl-Z leaves no trace, so the count is read as
  // 1.
  Type(Entered({"My BBX" + backspace + "S", ctrlZ + "1"}));
  // Esc throws away "Shareware" and starts the line afresh; Ctrl-S rubs out one character like
  // Backspace, so "Disc" and k become "Disk".
  Type("Shareware" + esc + Entered({"Disc" + ctrlS + "k"}));
  Type(Entered({ctrlF}));  // the previous answer again
  // Ctrl-A discards the line just as Esc does, so only the path typed afterwards is stored.
  Type("C:\\X" + ctrlA);
  Press(kCursorUp);  // does nothing while a line is typed
  Type(Entered({"C:\\CD\\EZROM.CFG"}));
  Type(Entered({">25" + backspace + backspace + ctrlD + "0"}));  // takes back the erased 2
  Type(Entered({"E"}) + "y" + "x");
  ASSERT_TRUE(Completes());
  EXPECT_EQ(FileText(),
            FileOf(Joined(HeaderLines("My BBS", "1"),
                          RecordLines(CdEntry{"Disk", "Disk", "C:\\CD\\EZROM.CFG", ">20", "E"}))));
}

TEST_F(Wizard, AnExistingFileIsNeverOverwritten) {
  fake.files.WriteFile("TAVIX.CFG", "Old Board\r\n0\r\n");
  Type("y" + Entered({"New Board", "1"}));
  // With the answers for a whole CD waiting, a wizard that did write over the file would run to
  // its end and fail the check that the run was stopped.
  AnswerCds(1);
  const std::optional<RunEnded> ended = Run();
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->exitCode, 5);
  EXPECT_EQ(FileText(), "Old Board\r\n0\r\n");
}

TEST_F(Wizard, ExtendedKeysAtContinueGoOn) {
  Type("y" + Entered({"B", "2"}) + CdAnswers(NumberedCd(1)));
  Press(kF1);  // its second code is dropped by the next CD's first answer
  Type(CdAnswers(NumberedCd(2)));
  Press(kCursorUp);  // its second code answers "Press any key!" at once
  ASSERT_TRUE(Completes());
  // 59 is also the code of a semicolon: had it not been dropped, the second CD would be stored as
  // ";CD 2".
  EXPECT_EQ(FileText(), FileOf(Joined(HeaderLines("B", "2"), RecordLines(NumberedCd(1)),
                                      RecordLines(NumberedCd(2)))));
  EXPECT_EQ(TimesShown("Configuration Complete... Press any key!"), 1);
  EXPECT_EQ(fake.display.clears, 2);
}

// Any key but N or n at the offer clears the screen and starts the questions.
struct OfferKey {
  const char* name;
  Key key;

  // GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
  // the struct.
  friend void PrintTo(const OfferKey& c, std::ostream* out) { *out << c.name; }
};

struct OfferAccepted : WizardRun, testing::WithParamInterface<OfferKey> {};

TEST_P(OfferAccepted, ByTheKey) {
  Press(GetParam().key);
  Type(Entered({"Board", "1"}));
  AnswerCds(1);
  ASSERT_TRUE(Completes());
  // For F1 the second code is still queued when the BBS name is asked; finding plain "Board" shows
  // that it did not become part of the answer.
  EXPECT_EQ(FileText(), FileOf(Joined(HeaderLines("Board", "1"), RecordLines(NumberedCd(1)))));
  EXPECT_EQ(fake.display.clears, 2);
}

INSTANTIATE_TEST_SUITE_P(Wizard, OfferAccepted,
                         testing::Values(OfferKey{"y", Key{'y', 0}},
                                         OfferKey{"Enter", Key{'\r', 0}},
                                         OfferKey{"Esc", Key{27, 0}}, OfferKey{"F1", kF1}),
                         CaseName<OfferKey>);

// Enter alone at a text question stores an empty field and moves on to the next question.
struct EmptyCase {
  const char* name;
  std::vector<bool> empty;  // per text answer: BBS name, then the five fields of the CD

  friend void PrintTo(const EmptyCase& c, std::ostream* out) { *out << c.name; }
};

struct EmptyAnswers : WizardRun, testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyAnswers, GiveEmptyFields) {
  const CdEntry cd = NumberedCd(1);
  std::vector<std::string> answers = {"Board",           cd.cdName,   cd.accessKey,
                                      cd.doorConfigPath, cd.security, cd.driveLetter};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // `at` throws if a row of the table has fewer than six flags, instead of reading past its end.
    if (GetParam().empty.at(i)) {
      answers[i].clear();
    }
  }
  const CdEntry stored{answers[1], answers[2], answers[3], answers[4], answers[5]};
  // The count is not among the answers that can be emptied, because the wizard reads an empty
  // count line again instead of storing it.
  Type("y" + Entered({answers[0], "1"}) + CdAnswers(stored) + "y" + "x");
  ASSERT_TRUE(Completes());
  EXPECT_EQ(FileText(), FileOf(Joined(HeaderLines(answers[0], "1"), RecordLines(stored))));
  // Reaching the last question once with no keys left over shows that an empty answer neither
  // repeats its question nor uses up the next answer.
  EXPECT_EQ(TimesShown("What is the CDROM drive letter of this CD?"), 1);
  EXPECT_EQ(fake.keyboard.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, EmptyAnswers,
    testing::Values(EmptyCase{"BbsName", {true, false, false, false, false, false}},
                    EmptyCase{"CdName", {false, true, false, false, false, false}},
                    EmptyCase{"AccessKey", {false, false, true, false, false, false}},
                    EmptyCase{"DoorConfigPath", {false, false, false, true, false, false}},
                    EmptyCase{"Security", {false, false, false, false, true, false}},
                    EmptyCase{"DriveLetter", {false, false, false, false, false, true}},
                    EmptyCase{"Every", {true, true, true, true, true, true}}),
    CaseName<EmptyCase>);

// Where a stopped run leaves TAVIX.CFG.
struct StopCase {
  const char* name;
  std::string typedBeforeStop;
  bool breakPressed;  // Ctrl-Break after the typed keys
  int exitCode;
  std::optional<std::vector<std::string>> fileLines;  // nothing: no file

  friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

struct WizardStops : WizardRun, testing::WithParamInterface<StopCase> {};

TEST_P(WizardStops, LeavingTheFileAsFarAsItGot) {
  const StopCase& c = GetParam();
  Type(c.typedBeforeStop);
  if (c.breakPressed) {
    fake.keyboard.PressBreak();
  }
  // Keys waiting behind the stop would be taken as answers if the wizard went on. In
  // BreakAtTheCount they would make the line "1more keys", whose first word is refused with 106
  // instead of the expected 255.
  Type("more keys\r");
  const std::optional<RunEnded> ended = Run();
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->exitCode, c.exitCode);
  if (c.fileLines) {
    EXPECT_EQ(FileText(), FileOf(*c.fileLines));
  } else {
    EXPECT_FALSE(fake.files.Exists("TAVIX.CFG"));
  }
  EXPECT_EQ(TimesShown("Configuration Complete... Press any key!"), 0);
  // Ctrl-Break ends the run without the rejection message and alarm that an N brings. The last
  // shown entry is the empty text after the final line end, so the message is the one before it.
  if (!c.breakPressed) {
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(shown.at(shown.size() - 2), "Try Again!");
    EXPECT_EQ(fake.tone.changes.size(), 5u) << "the alarm";
  }
}

// Ends right at the yes/no question, so the caller adds the key that answers it.
std::string ThreeCdsUpToTheFirstContinue() {
  return "y" + Entered({"B", "3"}) + CdAnswers(NumberedCd(1));
}

// A record is written before its continue question, so an N there keeps that CD while the count
// line still says 3. Nothing of a CD is written until its five answers are in, so a break after
// "CD 2" leaves the first record alone. An n after the last CD still ends with code 1, although
// the file is complete.
std::vector<StopCase> StopCases() {
  return {
      {"NAtTheOffer", "N", false, 1, std::nullopt},
      {"LowerNAtTheOffer", "n", false, 1, std::nullopt},
      {"BreakAtTheCount", "y" + Entered({"B"}) + "1", true, 255, std::nullopt},
      {"NAfterTheFirstOfThree", ThreeCdsUpToTheFirstContinue() + "N", false, 1,
       Joined(HeaderLines("B", "3"), RecordLines(NumberedCd(1)))},
      {"BreakDuringTheSecondOfThree", ThreeCdsUpToTheFirstContinue() + "y" + Entered({"CD 2"}),
       true, 255, Joined(HeaderLines("B", "3"), RecordLines(NumberedCd(1)))},
      {"LowerNAfterTheLast", "y" + Entered({"B", "1"}) + CdAnswers(NumberedCd(1)) + "n", false, 1,
       Joined(HeaderLines("B", "1"), RecordLines(NumberedCd(1)))},
  };
}

INSTANTIATE_TEST_SUITE_P(Wizard, WizardStops, testing::ValuesIn(StopCases()), CaseName<StopCase>);

// The count answer: what is typed, and what the count line then holds (nothing: error 106 and
// no file).
struct CountCase {
  const char* name;
  // Holds its own Enters, because some cases need several lines before the count is accepted.
  std::string typed;
  std::optional<std::string> countLine;
  // Rows that expect a refusal leave this out and get 0.
  int cdsAsked = 0;

  friend void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }
};

struct CountAnswer : WizardRun, testing::WithParamInterface<CountCase> {};

TEST_P(CountAnswer, IsReadAsTheCountLineOrRefused) {
  const CountCase& c = GetParam();
  Type("y" + Entered({"B"}) + c.typed);
  // Refused counts also get the answers for one CD, so a count accepted by mistake would go on to
  // ask for a CD and be noticed.
  AnswerCds(std::max(c.cdsAsked, 1));
  const std::optional<RunEnded> ended = Run();
  if (!c.countLine) {
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->exitCode, 106);
    // Searching backwards from position 0 can match only there, so this tests the start of the
    // report; the place that follows is left open.
    EXPECT_EQ(ended->report.rfind("Runtime error 106 at ", 0), 0u) << ended->report;
    EXPECT_FALSE(fake.files.Exists("TAVIX.CFG"));
    EXPECT_EQ(TimesShown("What is the name of the CD?"), 0);
    return;
  }
  // The streamed text is evaluated only when the check fails, and then `ended` holds a value.
  ASSERT_FALSE(ended.has_value()) << "the run ended with exit code " << ended->exitCode;
  EXPECT_EQ(TimesShown("What is the name of the CD?"), c.cdsAsked);
  std::vector<std::string> lines = HeaderLines("B", *c.countLine);
  for (int number = 1; number <= c.cdsAsked; ++number) {
    lines = Joined(lines, RecordLines(NumberedCd(number)));
  }
  EXPECT_EQ(FileText(), FileOf(lines));
}

// The word is cut to 32 characters, so 31 zeros and "12" lose the 2 and give 1. The range is
// tested before the count is narrowed: $10000 is 65536, whose low sixteen bits are 0 and would
// otherwise pass as a valid count. -100 is refused because three characters of it would read back
// as -10.
std::vector<CountCase> CountCases() {
  return {
      {"BlankLinesAreReadAgain", Entered({"", "   ", "2"}), "2", 2},
      {"WordsAfterTheNumber", Entered({"  5 words"}), "5", 5},
      {"Hexadecimal", Entered({"$A"}), "10", 10},
      {"PlusSign", Entered({"+3"}), "3", 3},
      {"OneAsksOne", Entered({"1"}), "1", 1},
      {"ZeroAsksOne", Entered({"0"}), "0", 1},
      {"NegativeAsksOne", Entered({"-2"}), "-2", 1},
      {"LowestCount", Entered({"-99"}), "-99", 1},
      {"HighestCount", Entered({"999"}), "999", 999},
      {"OnlyTheFirst32Characters", Entered({std::string(31, '0') + "12"}), "1", 1},
      {"TrailingLetter", Entered({"5x"}), std::nullopt},
      {"Word", Entered({"five"}), std::nullopt},
      {"SignAlone", Entered({"-"}), std::nullopt},
      {"AboveTheCountLine", Entered({"1000"}), std::nullopt},
      {"BelowTheCountLine", Entered({"-100"}), std::nullopt},
      {"ChangedBySixteenBits", Entered({"70000"}), std::nullopt},
      {"HexadecimalAboveTheCountLine", Entered({"$10000"}), std::nullopt},
  };
}

INSTANTIATE_TEST_SUITE_P(Wizard, CountAnswer, testing::ValuesIn(CountCases()), CaseName<CountCase>);

}  // namespace
}  // namespace tavix
