// Every file operation of a complete run fails once, in turn: each must end the run through the
// guard with its own location, and leave the files as they were just before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

}  // namespace
}  // namespace tavix
