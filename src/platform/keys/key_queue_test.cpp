#include "platform/keys/key_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// A Unix line ends with LF, a DOS one with CR LF: either is one Enter, from a pipe as from a
// typist, and a CR LF split between two reads still is.
TEST(KeyQueue, LfIsEnterAndAnLfRightAfterACrBelongsToIt) {
  struct Case {
    std::vector<std::string_view> reads;
    std::string keys;
  };
  const Case cases[] = {
      {{"ab\rc"}, "ab\rc"},       {{"ab\nc"}, "ab\rc"}, {{"ab\r\nc"}, "ab\rc"},
      {{"ab\r", "\nc"}, "ab\rc"}, {{"\n\n"}, "\r\r"},   {{"\r\n\n"}, "\r\r"},
      {{"\r\r\n"}, "\r\r"},       {{"\ra\n"}, "\ra\r"},
  };
  for (const bool typist : {true, false}) {
    for (const Case& c : cases) {
      KeyQueue keys(typist);
      for (const std::string_view read : c.reads) {
        keys.Feed(read);
      }
      std::string got;
      while (const std::optional<Key> key = keys.PopKey()) {
        got.push_back(static_cast<char>(key->code));
      }
      EXPECT_EQ(got, c.keys) << testing::PrintToString(c.reads) << " typist " << typist;
    }
  }
}

// The Windows console hands over key events, where Ctrl-Enter types an LF.
TEST(KeyQueue, KeyEventsFollowTheSameLineEndRule) {
  KeyQueue keys(/*typist=*/true);
  const KeyEvent cr = KeyEvent::Pressed(Key{13, 0});
  const KeyEvent lf = KeyEvent::Pressed(Key{10, 0});
  keys.Add({lf, cr, lf, lf});
  EXPECT_EQ(keys.PopKey(), (Key{13, 0}));
  EXPECT_EQ(keys.PopKey(), (Key{13, 0}));
  EXPECT_EQ(keys.PopKey(), (Key{13, 0}));
  EXPECT_EQ(keys.PopKey(), std::nullopt);
}

}  // namespace
}  // namespace tavix
