#include "platform/keys/key_queue.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// "a", Ctrl-C, "b" as they arrive from the input.
constexpr std::string_view kTypedWithBreak =
    "a\x03"
    "b";

TEST(KeyQueue, ATypistsCtrlCBreaksAtOnceAheadOfTheKeysTypedBeforeIt) {
  KeyQueue keys(/*typist=*/true);
  keys.Feed(kTypedWithBreak);
  EXPECT_TRUE(keys.TakeBreak());
  EXPECT_FALSE(keys.TakeBreak());
  EXPECT_TRUE(keys.DiscardTypedAhead());
  EXPECT_EQ(keys.PopKey(), std::nullopt);
}

TEST(KeyQueue, AScriptsCtrlCWaitsItsTurnAndIsNeverDiscarded) {
  KeyQueue keys(/*typist=*/false);
  keys.Feed(kTypedWithBreak);
  EXPECT_FALSE(keys.DiscardTypedAhead());
  EXPECT_FALSE(keys.BreakPending());
  EXPECT_EQ(keys.PopKey(), (Key{'a', 0}));
  EXPECT_EQ(keys.PopKey(), std::nullopt) << "the break stands in front of b";
  EXPECT_TRUE(keys.TakeBreak());
  EXPECT_EQ(keys.PopKey(), (Key{'b', 0}));
}

TEST(KeyQueue, TheBreakCheckLooksAtTheInputForATypistAlwaysAndForAScriptOnlyWithNoKeyWaiting) {
  for (const bool typist : {true, false}) {
    KeyQueue keys(typist);
    EXPECT_TRUE(keys.BreakMayWaitInInput()) << "typist " << typist;
    keys.Feed("a");
    EXPECT_EQ(keys.BreakMayWaitInInput(), typist) << "typist " << typist;
    keys.PopKey();
    EXPECT_TRUE(keys.BreakMayWaitInInput()) << "typist " << typist;
    keys.End();
    EXPECT_FALSE(keys.BreakMayWaitInInput()) << "typist " << typist;
  }
}

TEST(KeyQueue, HeldEscapeBytesBecomeAKeyWhenQuietOrAtTheEnd) {
  KeyQueue keys(/*typist=*/true);
  keys.Feed("\x1b");
  EXPECT_TRUE(keys.HoldsPartialSequence());
  EXPECT_EQ(keys.PopKey(), std::nullopt);
  keys.Quiet();
  EXPECT_EQ(keys.PopKey(), (Key{27, 0}));

  keys.Feed("\x1b");
  keys.End();
  EXPECT_TRUE(keys.Ended());
  EXPECT_FALSE(keys.WantsReadAhead());
  EXPECT_EQ(keys.PopKey(), (Key{27, 0}));
}

}  // namespace
}  // namespace tavix
