/*
 * Checks what RunOnMachine returns, prints and passes to Finish when the machine cannot be made,
 * when the run throws, and when the run ends by itself. The machines live only inside the call, so
 * Finish records its report in the shared finishedWith, which the fixture empties before each
 * test. Messages go to a temporary file that Read rewinds and returns as text.
 */
#include "app/run_on_machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fakes/fake_platform.h"

namespace tavix {
namespace {

// What the machines of the tests were told at Finish; they are made and gone inside the call.
std::vector<std::string> finishedWith;

struct UnmakeableMachine {
  UnmakeableMachine() { throw std::runtime_error("no terminal to start"); }
  Platform& Get() { throw std::logic_error("never made"); }
  void Finish(std::string_view report) { finishedWith.emplace_back(report); }
};

// Throws a plain std::runtime_error on every open. RunTavix catches only RunEnded, so this failure
// passes through it to RunOnMachine.
class ThrowingFiles : public FileSystem {
 public:
  OpenedFile OpenForReading(const std::string&) override { Fail(); }
  OpenedFile Create(const std::string&) override { Fail(); }
  OpenedFile CreateNew(const std::string&) override { Fail(); }
  OpenedFile OpenForAppending(const std::string&) override { Fail(); }

 private:
  [[noreturn]] static void Fail() { throw std::runtime_error("out of handles"); }
};

struct FakeMachine {
  FakePlatform fake;
  ThrowingFiles files;
  // Declared after fake and files because it is built from both; members are constructed in the
  // order of declaration.
  Platform platform{fake.console, fake.tone, fake.clock, files};

  Platform& Get() { return platform; }
  void Finish(std::string_view report) { finishedWith.emplace_back(report); }
};

std::string Read(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    text += static_cast<char>(c);
  }
  return text;
}

struct RunOnMachineTest : testing::Test {
  RunOnMachineTest() { finishedWith.clear(); }
  ~RunOnMachineTest() override { std::fclose(errors); }
  std::FILE* errors = std::tmpfile();
};

// The constructor throws inside emplace, so the optional stays empty and Finish is skipped.
TEST_F(RunOnMachineTest, AMachineThatCannotBeMadeEndsWith70AndTheReason) {
  EXPECT_EQ(RunOnMachine<UnmakeableMachine>({}, errors), 70);
  EXPECT_EQ(Read(errors), "tavix: no terminal to start\n");
  EXPECT_TRUE(finishedWith.empty()) << "nothing was started, so nothing is handed back";
}

TEST_F(RunOnMachineTest, AFailureDuringTheRunHandsTheTerminalBackThenEndsWith70) {
  EXPECT_EQ(RunOnMachine<FakeMachine>({}, errors), 70);
  EXPECT_EQ(Read(errors), "tavix: out of handles\n");
  EXPECT_EQ(finishedWith, std::vector<std::string>{""});
}

// The parameter is refused before a file is opened, so ThrowingFiles plays no part here.
TEST_F(RunOnMachineTest, ARunThatEndsGivesItsExitCodeAndReportToFinish) {
  const std::vector<std::string> refused{"-blue"};
  EXPECT_EQ(RunOnMachine<FakeMachine>(refused, errors), 1);
  EXPECT_EQ(Read(errors), "");
  EXPECT_EQ(finishedWith, std::vector<std::string>{""});
}

}  // namespace
}  // namespace tavix
