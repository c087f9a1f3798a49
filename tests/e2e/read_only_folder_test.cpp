// A folder whose bits let nobody write: they bind every user but root, who may write anywhere
// (as on DOS, where a folder's read-only mark never kept a file from being made in it). Both
// kinds of user run here, whoever runs the tests: root gives up its rights to files for the one.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"

namespace tavix {
namespace {

const std::string kSite =
    "Board\r\n1\r\n\r\n"
    "CD 1\r\nK1\r\nC:\\CD1\\EZROM.CFG\r\n>10\r\nE\r\n\r\n";

bool RunsAsRoot() {
  return ::geteuid() == 0;
}

// Root without the capabilities that let it past the permission bits, for itself and for what
// it starts: the bits then bind it as any other user.
std::vector<std::string> WithoutRootsFileRights() {
  if (!RunsAsRoot()) {
    return {};
  }
  return {"setpriv", "--inh-caps=-dac_override,-dac_read_search",
          "--bounding-set=-dac_override,-dac_read_search", "--"};
}

class ReadOnlyFolder : public testing::Test {
 protected:
  ReadOnlyFolder() {
    ScratchDirectory::WriteFile("TAVIX.CFG", kSite);
    ScratchDirectory::WriteFile("TAVIX.ADD", "DISKS\r\n");
    ::chmod(".", 0555);
  }
  ~ReadOnlyFolder() override { ::chmod(".", 0755); }

  ScratchDirectory scratch_;
};

TEST_F(ReadOnlyFolder, StopsAUserWithoutRootsRightsAtTheFirstFileItMakes) {
  const PipedOutcome outcome = RunPipedThrough(WithoutRootsFileRights(), scratch_.Path(), {}, "2");
  EXPECT_EQ(outcome.exitCode, 5) << outcome.output;
  EXPECT_NE(outcome.output.find("Runtime error 005 at 0000:04"), std::string::npos)
      << outcome.output;
  EXPECT_FALSE(ScratchDirectory::Exists("ezrom.mas"));
  EXPECT_FALSE(ScratchDirectory::Exists("main.bbs"));
}

TEST_F(ReadOnlyFolder, LetsRootMakeItsFiles) {
  if (!RunsAsRoot()) {
    GTEST_SKIP() << "needs root";
  }
  const PipedOutcome outcome = RunPiped(scratch_.Path(), {}, "2");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_TRUE(ScratchDirectory::Exists("main.bbs"));
}

}  // namespace
}  // namespace tavix
