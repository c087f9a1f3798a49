// Every file operation of a complete run fails once, in turn: each must end the run through the
// guard with its own location, and leave the files as they were just before it. Together the runs
// reach every place the sources declare, and the generated files are written piece by piece, each
// piece closed and verified before the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/run_sequence.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/faulty_file_system.h"

namespace tavix {
namespace {

using Files = std::map<std::string, std::string>;
using Records = std::vector<FileOperationRecord>;

// Two CDs through the wizard; the second key after the wizard answers the extras warning.
constexpr std::string_view kFirstRunKeys =
    "y"
    "Board\r"
    "2\r"
    "Disc One\rA\rC:\\ONE\\EZROM.CFG\r>10\rE\r"
    "y"
    "Disc Two\rB\rC:\\TWO\\EZROM.CFG\r>20\rF\r"
    "y"
    " "
    "12"
    "x";
constexpr std::string_view kSecondRunKeys = "12";

enum class RunKind { kFirst, kSecond };

void PrintTo(RunKind kind, std::ostream* out) {
  *out << (kind == RunKind::kFirst ? "first run" : "second run");
}

Files FilesOf(const InMemoryFileSystem& folder) {
  Files files;
  for (const std::string& name : folder.Names()) {
    files[name] = folder.ReadFile(name);
  }
  return files;
}

void WriteFiles(InMemoryFileSystem& folder, const Files& files) {
  for (const auto& [name, bytes] : files) {
    folder.WriteFile(name, bytes);
  }
}

struct RunResult {
  RunOutcome outcome;
  Records operations;
  Files files;
};

// One run over a folder holding `initial`, with operation `failing` (0 for none) failing.
RunResult RunOnce(const Files& initial, std::string_view keys, std::size_t failing = 0,
                  IoError error = IoError::kNone) {
  FakePlatform fake;
  WriteFiles(fake.files, initial);
  FaultyFileSystem faulty(fake.files);
  faulty.FailOperation(failing, error);
  Platform platform{fake.console, fake.tone, fake.clock, faulty};
  fake.keyboard.Type(keys);
  const RunOutcome outcome = RunTavix(platform, {});
  return RunResult{outcome, faulty.Operations(), FilesOf(fake.files)};
}

// The existence test opens and closes without a guard: its open, failed or followed at once by
// its close, is no guarded place.
bool IsQuietProbe(const Records& records, std::size_t index) {
  const FileOperationRecord& open = records[records[index].session];
  if (open.operation != FileOperation::kOpenForReading ||
      (open.file != "TAVIX.CFG" && open.file != "TAVIX.ADD")) {
    return false;
  }
  const std::size_t openIndex = records[index].session;
  return open.result != IoError::kNone ||
         (openIndex + 1 < records.size() && records[openIndex + 1].session == openIndex &&
          records[openIndex + 1].operation == FileOperation::kClose);
}

// What the files hold when only the operations before `end` have happened.
Files Replay(Files files, const Records& records, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) {
    const FileOperationRecord& record = records[i];
    if (record.result != IoError::kNone) {
      continue;
    }
    if (record.operation == FileOperation::kCreate ||
        record.operation == FileOperation::kCreateNew) {
      files[record.file].clear();
    } else if (record.operation == FileOperation::kWrite) {
      files[record.file] += record.bytes;
    }
  }
  return files;
}

bool ReadsByNumber(FileOperation kind) {
  return kind == FileOperation::kRewind || kind == FileOperation::kReadLine ||
         kind == FileOperation::kSkipLines;
}

// Which step of its opening the operation is: the n-th of its kind since the opening's last
// turn began. A turn is a run of the opening's operations with no other file's operation in
// between; a line read by number counts once, by its rewind. A loop that copies one file into
// another line by line goes back and forth between the two, so each of its rounds is a turn of
// its own and repeats the same steps.
int StepInTurn(const Records& records, std::size_t index) {
  const std::size_t session = records[index].session;
  std::size_t turnStart = index;
  while (turnStart > 0 && records[turnStart - 1].session == session) {
    --turnStart;
  }
  const FileOperation kind = records[index].operation;
  const bool byNumber = ReadsByNumber(kind);
  int step = 0;
  for (std::size_t i = turnStart; i <= index; ++i) {
    const FileOperation other = records[i].operation;
    step += byNumber ? other == FileOperation::kRewind : other == kind;
  }
  return std::max(step, 1);
}

// The check after writing: the file opened for reading as soon as a writing opening closed
// it, and closed again with nothing read.
bool ChecksTheWriting(const Records& records, std::size_t session) {
  const FileOperationRecord& open = records[session];
  if (open.operation != FileOperation::kOpenForReading || session == 0) {
    return false;
  }
  const FileOperationRecord& before = records[session - 1];
  const FileOperation opened = records[before.session].operation;
  const bool wrote = opened == FileOperation::kCreate || opened == FileOperation::kCreateNew ||
                     opened == FileOperation::kOpenForAppending;
  int operations = 0;
  for (const FileOperationRecord& record : records) {
    operations += record.session == session && record.operation != FileOperation::kClose;
  }
  return before.operation == FileOperation::kClose && before.file == open.file && wrote &&
         operations == 1;
}

// How an opening went: how it was opened, how often it rewound and wrote, and for the check
// after writing (an opening for reading right after the file was closed) the opening it checks.
std::string OpeningShape(const Records& records, std::size_t session) {
  int rewinds = 0;
  int writes = 0;
  for (const FileOperationRecord& record : records) {
    if (record.session == session) {
      rewinds += record.operation == FileOperation::kRewind;
      writes += record.operation == FileOperation::kWrite;
    }
  }
  const FileOperationRecord& open = records[session];
  std::string shape = std::string(NameOf(open.operation)) + " with " + std::to_string(rewinds) +
                      " rewinds and " + std::to_string(writes) + " writes";
  if (ChecksTheWriting(records, session)) {
    shape += ", checking " + OpeningShape(records, records[session - 1].session);
  }
  return shape;
}

// What tells one guarded place from another as seen from the files: the operation, the file,
// the shape of its opening and the step within its turn, so that the fields of one record and
// the lines of one header are places of their own. A line read by number rewinds and reads under
// one place, and the check after writing closes and opens again under one place. Two places
// sharing a location must never differ in this.
std::string PlaceSignature(const Records& records, std::size_t index) {
  const FileOperationRecord& record = records[index];
  const FileOperation kind = record.operation;
  if (kind == FileOperation::kOpenForReading && ChecksTheWriting(records, index)) {
    return PlaceSignature(records, index - 1);
  }
  return std::string(ReadsByNumber(kind) ? "read by number" : NameOf(kind)) + " " + record.file +
         " opened by " + OpeningShape(records, record.session) + ", step " +
         std::to_string(StepInTurn(records, index));
}

std::string ReportPattern(IoError error) {
  std::array<char, 64> pattern{};
  std::snprintf(pattern.data(), pattern.size(), "Runtime error %03d at 0000:([0-9A-F]{4})\\.\r\n",
                ErrorNumber(error));
  return pattern.data();
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

class GuardedPlaces : public testing::TestWithParam<std::tuple<RunKind, IoError>> {};

TEST_P(GuardedPlaces, EveryOperationFailsIntoItsOwnReportAndKeepsWhatWasWritten) {
  const auto [runKind, error] = GetParam();
  Files initial;
  if (runKind == RunKind::kSecond) {
    const RunResult first = RunOnce({}, kFirstRunKeys);
    ASSERT_EQ(first.outcome.exitCode, 0) << first.outcome.report;
    initial = first.files;
  }
  const std::string_view keys = runKind == RunKind::kFirst ? kFirstRunKeys : kSecondRunKeys;

  RunResult complete = RunOnce(initial, keys);
  ASSERT_EQ(complete.outcome.exitCode, 0) << complete.outcome.report;
  const Records& records = complete.operations;

  const std::regex report(ReportPattern(error));
  std::map<std::string, std::string> signatureAt;  // location -> the place it names
  std::set<char> libraries;
  for (std::size_t n = 1; n <= records.size(); ++n) {
    if (IsQuietProbe(records, n - 1)) {
      continue;
    }
    const std::string failing = std::to_string(n) + ": " +
                                std::string(NameOf(records[n - 1].operation)) + " " +
                                records[n - 1].file;
    const RunResult failed = RunOnce(initial, keys, n, error);

    EXPECT_EQ(failed.outcome.exitCode, ErrorNumber(error)) << failing;
    std::smatch location;
    if (!std::regex_match(failed.outcome.report, location, report)) {
      ADD_FAILURE() << failing << " reported \"" << failed.outcome.report << "\"";
      continue;
    }
    // The run stops at the failure: no later operation, nothing tidied up.
    EXPECT_EQ(failed.operations.size(), n) << failing;
    EXPECT_EQ(failed.files, Replay(initial, records, n - 1)) << failing;
    for (const auto& [name, bytes] : failed.files) {
      EXPECT_TRUE(StartsWith(complete.files[name], bytes)) << failing << " left " << name;
    }

    const std::string signature = PlaceSignature(records, n - 1);
    const auto [known, added] = signatureAt.emplace(location[1], signature);
    EXPECT_TRUE(added || known->second == signature)
        << "location " << location[1] << " names both \"" << known->second << "\" and \""
        << signature << "\"";
    libraries.insert(location[1].str()[1]);
  }
  // The walk went through every library that touches a file.
  EXPECT_EQ(libraries, (std::set<char>{'2', '4', '5', '6', '7'}));
}

INSTANTIATE_TEST_SUITE_P(
    AllErrors, GuardedPlaces,
    testing::Combine(testing::Values(RunKind::kFirst, RunKind::kSecond),
                     testing::Values(IoError::kFileNotFound, IoError::kAccessDenied,
                                     IoError::kDiskWrite, IoError::kDeviceReadFault)),
    [](const testing::TestParamInfo<GuardedPlaces::ParamType>& param) {
      return std::string(std::get<0>(param.param) == RunKind::kFirst ? "FirstRun" : "SecondRun") +
             "Error" + std::to_string(ErrorNumber(std::get<1>(param.param)));
    });

// The locations the failure reports of `keys` over `initial` name when each guarded operation
// fails in turn.
std::set<std::string> LocationsOfTheWalk(const Files& initial, std::string_view keys) {
  const Records records = RunOnce(initial, keys).operations;
  const std::regex report(ReportPattern(IoError::kAccessDenied));
  std::set<std::string> locations;
  for (std::size_t n = 1; n <= records.size(); ++n) {
    if (IsQuietProbe(records, n - 1)) {
      continue;
    }
    const RunResult failed = RunOnce(initial, keys, n, IoError::kAccessDenied);
    std::smatch location;
    if (std::regex_match(failed.outcome.report, location, report)) {
      locations.insert(location[1]);
    }
  }
  return locations;
}

// Every place the program declares, read from its sources: each GuardedPlace constant, and every
// place of a "one place per line" range that lines written one after the other take.
std::set<std::string> DeclaredPlaces() {
  const std::regex constant(R"(GuardedPlace\s+\w+\s*=?\s*\{\s*0x([0-9A-Fa-f]{1,4})\s*\})");
  const std::regex range(R"(one place per line: ([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4}))");
  std::set<std::string> places;
  const auto add = [&places](unsigned long place) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04lX", place);
    places.insert(text.data());
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVIX_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.ends_with("_test.cpp")) {
      continue;
    }
    std::ifstream source(entry.path());
    for (std::string line; std::getline(source, line);) {
      std::smatch match;
      if (std::regex_search(line, match, constant)) {
        add(std::stoul(match[1], nullptr, 16));
      }
      if (std::regex_search(line, match, range)) {
        for (unsigned long place = std::stoul(match[1], nullptr, 16);
             place <= std::stoul(match[2], nullptr, 16); ++place) {
          add(place);
        }
      }
    }
  }
  return places;
}

// A place no run reaches is a step that has vanished from the program (or a guard that no
// longer guards anything): the walks of a first and a second run, and the two refusals of the
// wizard's count, together reach every place the sources declare, and no other.
TEST(GuardedPlacesTable, EveryDeclaredPlaceIsReachedBySomeRun) {
  const std::set<std::string> declared = DeclaredPlaces();
  ASSERT_GT(declared.size(), 50u) << "sources read from " << TAVIX_SOURCE_DIR;

  const RunResult first = RunOnce({}, kFirstRunKeys);
  ASSERT_EQ(first.outcome.exitCode, 0) << first.outcome.report;
  std::set<std::string> reached = LocationsOfTheWalk({}, kFirstRunKeys);
  reached.merge(LocationsOfTheWalk(first.files, kSecondRunKeys));
  const std::regex countReport("Runtime error 106 at 0000:([0-9A-F]{4})\\.\r\n");
  for (const std::string_view count : {"many\r", "1000\r"}) {
    const RunResult refused = RunOnce({}, std::string("yBoard\r") + std::string(count));
    std::smatch location;
    ASSERT_TRUE(std::regex_match(refused.outcome.report, location, countReport))
        << refused.outcome.report;
    reached.insert(location[1]);
  }

  std::vector<std::string> neverReached;
  std::set_difference(declared.begin(), declared.end(), reached.begin(), reached.end(),
                      std::back_inserter(neverReached));
  EXPECT_EQ(neverReached, std::vector<std::string>{}) << "declared but reached by no run";
  std::vector<std::string> undeclared;
  std::set_difference(reached.begin(), reached.end(), declared.begin(), declared.end(),
                      std::back_inserter(undeclared));
  EXPECT_EQ(undeclared, std::vector<std::string>{}) << "reported, but the sources declare them not";
}

using Step = InMemoryFileSystem::Step;
using StepKind = Step::Kind;

std::string NameOf(StepKind kind) {
  switch (kind) {
    case StepKind::kOpenForReading:
      return "open for reading";
    case StepKind::kCreate:
      return "create";
    case StepKind::kCreateNew:
      return "create new";
    case StepKind::kOpenForAppending:
      return "open for appending";
    case StepKind::kRead:
      return "read";
    case StepKind::kSeekToStart:
      return "seek";
    case StepKind::kWrite:
      return "write";
    case StepKind::kClose:
      return "close";
  }
  return "?";
}

bool IsGeneratedFile(const std::string& name) {
  return name == "ezrom.mas" || name == "main.clr" || name == "main.bbs";
}

bool OpensForWriting(StepKind kind) {
  return kind == StepKind::kCreate || kind == StepKind::kCreateNew ||
         kind == StepKind::kOpenForAppending;
}

// What the files saw of one writing opening and what follows it on the same file: how it was
// opened, whether it was written, and every later step of that file up to the close of a
// reading opening.
std::string StepsFrom(const std::vector<Step>& trace, std::size_t open) {
  const std::string& file = trace[open].file;
  std::string steps = NameOf(trace[open].kind) + " " + file + ":";
  std::size_t i = open + 1;
  bool written = false;
  for (; i < trace.size() && trace[i].opening == open && trace[i].kind == StepKind::kWrite; ++i) {
    written = true;
  }
  steps += written ? " written" : " nothing written";
  for (; i < trace.size() && trace[i].file == file; ++i) {
    steps += ", " + NameOf(trace[i].kind);
    if (trace[i].kind == StepKind::kClose &&
        trace[trace[i].opening].kind == StepKind::kOpenForReading) {
      break;
    }
  }
  return steps;
}

// How a run of `cds` CDs writes the generated files, one opening after the other: the headers
// of the master list and the two menus, each CD's line in all three, the menus' footers; each
// written, closed, opened for reading and closed again with nothing read in between.
std::vector<std::string> GeneratedFileSteps(int cds) {
  const auto step = [](const std::string& open, const std::string& file) {
    return open + " " + file + ": written, close, open for reading, close";
  };
  std::vector<std::string> steps;
  for (const char* file : {"ezrom.mas", "main.clr", "main.bbs"}) {
    steps.push_back(step("create", file));
  }
  for (int cd = 0; cd < cds; ++cd) {
    for (const char* file : {"ezrom.mas", "main.clr", "main.bbs"}) {
      steps.push_back(step("open for appending", file));
    }
  }
  for (const char* file : {"main.clr", "main.bbs"}) {
    steps.push_back(step("open for appending", file));
  }
  return steps;
}

TEST(GeneratedFiles, EachPieceIsWrittenClosedAndVerifiedInTurn) {
  FakePlatform first;
  first.keyboard.Type(kFirstRunKeys);
  ASSERT_EQ(RunTavix(first.platform, {}).exitCode, 0);
  FakePlatform second;
  WriteFiles(second.files, FilesOf(first.files));
  second.keyboard.Type(kSecondRunKeys);
  ASSERT_EQ(RunTavix(second.platform, {}).exitCode, 0);

  for (const FakePlatform* run : {&first, &second}) {
    SCOPED_TRACE(run == &first ? "first run" : "second run");
    const std::vector<Step>& trace = run->files.Trace();
    std::vector<std::size_t> writings;
    for (std::size_t i = 0; i < trace.size(); ++i) {
      if (OpensForWriting(trace[i].kind) && IsGeneratedFile(trace[i].file)) {
        writings.push_back(i);
      }
    }
    // The last is the extras merge's, which appends to the master list with a plain close.
    ASSERT_FALSE(writings.empty());
    EXPECT_EQ(NameOf(trace[writings.back()].kind) + " " + trace[writings.back()].file,
              "open for appending ezrom.mas");
    writings.pop_back();
    std::vector<std::string> steps;
    for (const std::size_t open : writings) {
      steps.push_back(StepsFrom(trace, open));
    }
    EXPECT_EQ(steps, GeneratedFileSteps(2));
  }
}

}  // namespace
}  // namespace tavix
