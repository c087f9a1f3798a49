/*
 * Tests SpeakerTone against an ordinary file and FindToneEventNode against device listings held as
 * text. In the fixture, a test opens a speaker on the file, sounds tones through it, then reads
 * the input_event records back as a list of pitches, where 0 means silence. Closing a speaker may
 * itself send a record, so the point at which the file is read matters: some tests read it while
 * the speaker is open, others after its scope ends. The signal handler tests also depend on the
 * one open speaker that the whole process shares.
 */
#include "platform/posix/speaker_tone.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/scratch_directory.h"
#include "platform/fakes/temporary_folder.h"
#include "platform/testing/alarm_notes.h"
#include "platform/testing/standard_input_closed.h"

namespace tavix {
namespace {

using Pitches = std::vector<std::int32_t>;

// An ordinary file stands in for the speaker's event node; its records say what was sent.
class SpeakerToneTest : public ::testing::Test {
 protected:
  std::unique_ptr<SpeakerTone> OpenNode() {
    // OpenInputDevice neither creates nor truncates, so the file must exist beforehand, and
    // emptying it keeps the records of an earlier case in the same test out of the next result.
    ScratchDirectory::WriteFile(node_, "");
    return SpeakerTone::OpenInputDevice(node_);
  }

  Pitches SentPitches() {
    // The speaker writes with plain write() calls, unbuffered, so its records can be read here
    // while it is still open.
    const std::string bytes = ScratchDirectory::ReadFile(node_);
    EXPECT_EQ(bytes.size() % sizeof(input_event), 0U) << "a torn record";
    Pitches pitches;
    // The check above does not stop the function, so the bound admits whole records only and a
    // torn tail is never copied past the end of the bytes.
    for (std::size_t at = 0; at + sizeof(input_event) <= bytes.size(); at += sizeof(input_event)) {
      input_event event{};
      // Copied rather than cast, because the string's bytes need not be aligned for an
      // input_event.
      std::memcpy(&event, bytes.data() + at, sizeof event);
      EXPECT_EQ(event.type, EV_SND);
      EXPECT_EQ(event.code, SND_TONE);
      pitches.push_back(event.value);
    }
    return pitches;
  }

  TemporaryFolder folder_;
  // Built from folder_, so it has to stay declared after it.
  const std::string node_ = folder_.File("event-node");
};

TEST_F(SpeakerToneTest, TheAlarmSendsEachPitchOnceAndEndsSilent) {
  {
    const auto speaker = OpenNode();
    ASSERT_NE(speaker, nullptr);
    FakeClock clock;
    PlayAlarmNotes(*speaker, clock);
    // The 0 is already there while the speaker lives, so it comes from the end of the alarm and
    // not from the destructor.
    EXPECT_EQ(SentPitches(), (Pitches{1200, 600, 0}));
  }
  EXPECT_EQ(SentPitches(), (Pitches{1200, 600, 0})) << "closing a silent speaker sends nothing";
}

TEST_F(SpeakerToneTest, SendsPitchChangesAndSilencesWhatIsLeftSounding) {
  struct Step {
    enum class Action { kStart, kStop } action;
    std::uint16_t frequency = 0;
  };
  // Builds a step so that the table reads as a sequence of calls: Start(440), kStop.
  constexpr auto Start = [](std::uint16_t frequency) {
    return Step{Step::Action::kStart, frequency};
  };
  constexpr Step kStop{Step::Action::kStop};
  const struct {
    const char* what;
    std::vector<Step> steps;
    // In the 19 Hz case, 18 and 5 leave no record at all: 5 neither replaces the sounding 440 nor
    // stops it, and the single 0 comes from kStop.
    Pitches sent;  // by the time the speaker is closed
  } kCases[] = {
      {"one tone", {Start(440), kStop}, {440, 0}},
      // Setting the timer again restarts its period: a click.
      {"a repeated pitch is sent once", {Start(440), Start(440), Start(880), kStop}, {440, 880, 0}},
      {"stops while silent send nothing", {kStop, kStop}, {}},
      {"below 19 Hz changes nothing", {Start(18), Start(440), Start(5), kStop}, {440, 0}},
      {"a tone after a stop", {Start(440), kStop, Start(440), kStop}, {440, 0, 440, 0}},
      {"left sounding, closing silences it", {Start(1000)}, {1000, 0}},
      {"the highest pitch there is", {Start(65535)}, {65535, 0}},
  };
  for (const auto& testCase : kCases) {
    {
      // The inner scope closes the speaker before the comparison; the case left sounding at 1000
      // gets its 0 only from the destructor.
      const auto speaker = OpenNode();
      ASSERT_NE(speaker, nullptr);
      for (const Step& step : testCase.steps) {
        if (step.action == Step::Action::kStart) {
          speaker->StartTone(step.frequency);
        } else {
          speaker->StopTone();
        }
      }
    }
    EXPECT_EQ(SentPitches(), testCase.sent) << testCase.what;
  }
}

TEST_F(SpeakerToneTest, TheSignalHandlersSilenceTheOpenSpeaker) {
  const auto speaker = OpenNode();
  ASSERT_NE(speaker, nullptr);
  speaker->StartTone(880);
  SpeakerTone::SilenceFromSignalHandler();
  // Must be read before the speaker closes. The handler sends its 0 without touching the speaker's
  // own frequency, which stays 880, so the destructor will send a second 0.
  EXPECT_EQ(SentPitches(), (Pitches{880, 0}));
}

// The closed speaker's descriptor goes to the next file opened; a handler must not write there.
TEST_F(SpeakerToneTest, TheSignalHandlersForgetAClosedSpeaker) {
  // The temporary speaker dies at the end of this statement: its destructor sends the 0, withdraws
  // the speaker from the handlers and closes the descriptor.
  OpenNode()->StartTone(880);
  const std::string other = folder_.File("other-file");
  // open() returns the lowest free descriptor, which is how this file comes to take the number
  // just released.
  const int reused = open(other.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(reused, 0);
  SpeakerTone::SilenceFromSignalHandler();
  close(reused);
  EXPECT_EQ(ScratchDirectory::ReadFile(other), "");
  // Still two records: the handler call added no third one here either.
  EXPECT_EQ(SentPitches(), (Pitches{880, 0}));
}

TEST_F(SpeakerToneTest, AnEventNodeOnDescriptorZeroSounds) {
  ScratchDirectory::WriteFile(node_, "");
  {
    // With descriptor 0 free, open() returns 0, which is a valid descriptor and must not be taken
    // for a failure. Declared before the speaker, so it is undone only after the speaker has
    // closed.
    const StandardInputClosed closed;
    const auto speaker = SpeakerTone::OpenInputDevice(node_);
    ASSERT_NE(speaker, nullptr);
    FakeClock clock;
    PlayAlarmNotes(*speaker, clock);
  }
  EXPECT_EQ(SentPitches(), (Pitches{1200, 600, 0}));
}

TEST_F(SpeakerToneTest, RefusesWhatIsNoSpeaker) {
  EXPECT_EQ(SpeakerTone::OpenInputDevice(folder_.File("no-such-folder/event0")), nullptr);
  EXPECT_EQ(SpeakerTone::OpenConsole(folder_.File("no-such-console")), nullptr);
  const std::string plain = folder_.File("plain-file");
  ScratchDirectory::WriteFile(plain, "");
  // The open succeeds here, unlike the case above, so it is the failing ioctl that makes
  // OpenConsole close the file and return nullptr.
  EXPECT_EQ(SpeakerTone::OpenConsole(plain), nullptr) << "KIOCSOUND on a plain file";

  // A pseudo-terminal, as under ssh or in a desktop's terminal window, is no virtual console.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  // Without grantpt and unlockpt the terminal's other side could not be opened, and the test would
  // pass on a failed open without reaching KIOCSOUND.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // The master stays open until after this call, since the other side is usable only as long as it
  // is.
  EXPECT_EQ(SpeakerTone::OpenConsole(ptsname(master)), nullptr);
  close(master);
}

// Devices as /proc/bus/input/devices lists them.
constexpr const char* kKeyboard =
    "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
    "N: Name=\"AT Translated Set 2 keyboard\"\n"
    "P: Phys=isa0060/serio0/input0\n"
    "S: Sysfs=/devices/platform/i8042/serio0/input/input0\n"
    "U: Uniq=\n"
    "H: Handlers=sysrq kbd event0 leds \n"
    "B: PROP=0\n"
    "B: EV=120013\n"
    "B: KEY=402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe\n"
    "B: MSC=10\n"
    "B: LED=7\n"
    "\n";
// SND=6 is binary 110: bit 1 is SND_BELL and bit 2 is SND_TONE, so this device holds a pitch. The
// space after event4 is there to show that it does not become part of the node's name.
constexpr const char* kPcSpeaker =
    "I: Bus=0010 Vendor=001f Product=0001 Version=0100\n"
    "N: Name=\"PC Speaker\"\n"
    "P: Phys=isa0061/input0\n"
    "S: Sysfs=/devices/platform/pcspkr/input/input4\n"
    "U: Uniq=\n"
    "H: Handlers=kbd event4 \n"
    "B: PROP=0\n"
    "B: EV=40001\n"
    "B: SND=6\n"
    "\n";
constexpr const char* kBellOnly =  // SND_BELL without SND_TONE: it cannot hold a pitch
    "N: Name=\"Bell\"\n"
    "H: Handlers=kbd event7 \n"
    "B: EV=40001\n"
    "B: SND=2\n"
    "\n";
// SND=4 is binary 100, the tone bit alone. Here the node's name runs up to the line end, with no
// space after it.
constexpr const char* kToneOnly =
    "N: Name=\"Tone\"\n"
    "H: Handlers=event9\n"
    "B: SND=4\n"
    "\n";
// It has the tone bit, but no word of its handlers starts with "event", so there is nothing to
// open and the search has to go on.
constexpr const char* kToneWithoutNode =
    "N: Name=\"Speaker without an event handler\"\n"
    "H: Handlers=kbd \n"
    "B: SND=6\n"
    "\n";

TEST(FindToneEventNodeTest, FindsTheFirstDeviceThatSoundsTones) {
  std::string cutShort = kPcSpeaker;
  // Drops both the empty line and the line end before it. No empty line then closes the device, so
  // the answer has to come from the check after the parser's loop.
  cutShort.erase(cutShort.size() - 2);  // ends in "B: SND=6", without a line end
  const struct {
    const char* what;
    std::string devices;
    std::string node;
  } kCases[] = {
      {"no devices", "", ""},
      {"a keyboard alone", kKeyboard, ""},
      {"the PC speaker", kPcSpeaker, "event4"},
      {"the speaker after the keyboard", std::string(kKeyboard) + kPcSpeaker, "event4"},
      {"a bell alone", kBellOnly, ""},
      {"the speaker after a bell", std::string(kBellOnly) + kPcSpeaker, "event4"},
      {"the first of two", std::string(kToneOnly) + kPcSpeaker, "event9"},
      {"a speaker without a node", kToneWithoutNode, ""},
      {"a speaker without a node, then one with", std::string(kToneWithoutNode) + kPcSpeaker,
       "event4"},
      {"no line end after the last device", cutShort, "event4"},
  };
  for (const auto& testCase : kCases) {
    EXPECT_EQ(FindToneEventNode(testCase.devices), testCase.node) << testCase.what;
  }
}

}  // namespace
}  // namespace tavix
