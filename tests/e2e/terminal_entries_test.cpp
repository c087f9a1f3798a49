// Only what the terminfo entry has: a first run through the wizard and a second run in a
// terminal of each common type, every escape sequence sent checked against the capabilities
// its entry lists (read with infocmp, not with the program's own reader), and the screen read
// back through a terminal emulator the same as on xterm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

// The capability names of an entry, numbers with their value ("colors#8"); none for a TERM the
// database does not know.
std::set<std::string> EntryCapabilities(const std::string& term) {
  std::set<std::string> names;
  const std::string command = "infocmp -1 '" + term + "' 2>/dev/null";
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe.get()) != nullptr) {
    const std::string text(line);
    if (text.empty() || (text[0] != '\t' && text[0] != ' ')) {
      continue;  // the entry's name line, or a comment
    }
    const std::size_t start = text.find_first_not_of(" \t");
    const std::size_t end = text.find_first_of("=,", start);
    names.insert(text.substr(start, end - start));
  }
  return names;
}

// What a terminal of unknown type is taken to understand: ANSI X3.64's functions.
const std::set<std::string> kConservativeAnsi = {"cup",   "cuu",   "cud",   "cuf",     "cub",
                                                 "hpa",   "il",    "clear", "sgr0",    "bold",
                                                 "blink", "setaf", "setab", "colors#8"};

int Colours(const std::set<std::string>& entry) {
  for (const std::string& name : entry) {
    if (name.starts_with("colors#")) {
      return std::stoi(name.substr(7), nullptr, 0);
    }
  }
  return 0;
}

// The capability an SGR parameter needs, or nothing when the entry has it.
std::optional<std::string> MissingForRendition(int parameter, const std::set<std::string>& entry) {
  const auto need = [&](const char* name) -> std::optional<std::string> {
    return entry.count(name) != 0 ? std::nullopt : std::optional<std::string>(name);
  };
  if (parameter == 0) {
    return need("sgr0");
  }
  if (parameter == 1) {
    return need("bold");
  }
  if (parameter == 5) {
    return need("blink");
  }
  if ((parameter >= 30 && parameter <= 37) || (parameter >= 40 && parameter <= 47)) {
    return Colours(entry) >= 8 ? need(parameter < 40 ? "setaf" : "setab") : "colors#8";
  }
  if (parameter >= 90 && parameter <= 97) {
    return Colours(entry) >= 16 ? std::nullopt : std::optional<std::string>("colors#16");
  }
  return "SGR " + std::to_string(parameter);
}

// Every escape sequence in `output` that needs a capability the entry lacks, with the
// capability; an unknown sequence counts too.
std::vector<std::string> SequencesTheEntryLacks(const std::string& output,
                                                const std::set<std::string>& entry) {
  const auto has = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (entry.count(name) != 0) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> lacking;
  const std::regex sequence("\x1b\\[([?0-9;]*)([A-Za-z@])|\x1b[^\\[]");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sequence);
       it != std::sregex_iterator(); ++it) {
    const std::string whole = it->str();
    const std::string parameters = (*it)[1].str();
    const std::string final = (*it)[2].str();
    const auto lacks = [&](const std::string& what) {
      lacking.push_back(what + " for " + whole.substr(1));
    };
    if (final == "m") {
      std::string rest = parameters.empty() ? "0" : parameters;
      for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find(';', at), rest.size());
        if (const auto missing = MissingForRendition(std::stoi(rest.substr(at, end - at)), entry)) {
          lacks(*missing);
        }
        at = end + 1;
      }
    } else if (final == "H" && !has({"cup"})) {
      lacks("cup");
    } else if (final == "A" && !has({"cuu", "cuu1"})) {
      lacks("cuu");
    } else if (final == "B" && !has({"cud", "cud1"})) {
      lacks("cud");
    } else if (final == "C" && !has({"cuf", "cuf1"})) {
      lacks("cuf");
    } else if (final == "D" && !has({"cub", "cub1"})) {
      lacks("cub");
    } else if (final == "G" && !has({"hpa"})) {
      lacks("hpa");
    } else if (final == "L" && !has({"il"})) {
      lacks("il");
    } else if (final == "b" && !has({"rep"})) {
      lacks("rep");
    } else if (final == "J" && !has({"clear", "ed"})) {
      lacks("clear");
    } else if (whole == "\x1b[?7l" && !has({"rmam"})) {
      lacks("rmam");
    } else if (whole == "\x1b[?7h" && !has({"smam"})) {
      lacks("smam");
    } else if (whole == "\x1b[?25h" && !has({"cnorm"})) {
      lacks("cnorm");
    } else if (std::string("HABCDGLbJm").find(final) == std::string::npos && whole != "\x1b[?7l" &&
               whole != "\x1b[?7h" && whole != "\x1b[?25h") {
      lacks("nothing known");
    }
  }
  return lacking;
}

struct Runs {
  std::string output;  // both runs' bytes
  std::vector<std::string> firstScreen;
  std::vector<std::string> secondScreen;
  FolderFiles files;
};

std::vector<std::string> ScreenRows(PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= session.Screen().Rows(); ++row) {
    rows.push_back(session.Row(row));
  }
  return rows;
}

// The wizard for one CD, then a second run in the red theme.
Runs FirstAndSecondRun(const std::vector<std::string>& environment) {
  ScratchDirectory scratch;
  Runs runs;
  {
    PtySession session(scratch.Path(), {.environment = environment});
    EXPECT_TRUE(Play(session, FirstRunOfOneCd("Board")));
    EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
    EXPECT_TRUE(LeftTheTerminalAsFound(session));
    runs.output = session.Output();
    runs.firstScreen = ScreenRows(session);
  }
  {
    PtySession session(scratch.Path(), {.arguments = {"-red"}, .environment = environment});
    EXPECT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
    session.Send("2");
    EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
    EXPECT_TRUE(LeftTheTerminalAsFound(session));
    runs.output += session.Output();
    runs.secondScreen = ScreenRows(session);
  }
  runs.files = FilesIn(scratch.Path());
  return runs;
}

class TerminalEntries : public testing::TestWithParam<std::string> {};

TEST_P(TerminalEntries, SendOnlyWhatTheEntryHasAndShowTheSameScreens) {
  static const Runs reference = FirstAndSecondRun({"LC_ALL=C.UTF-8"});
  const std::string& term = GetParam();
  const bool unset = term.empty();
  std::set<std::string> entry = unset ? std::set<std::string>{} : EntryCapabilities(term);
  const bool known = !entry.empty();
  if (!known) {
    entry = kConservativeAnsi;
  }
  const Runs runs =
      FirstAndSecondRun({unset ? std::string("TERM") : "TERM=" + term, "LC_ALL=C.UTF-8"});
  EXPECT_EQ(runs.files, reference.files);
  EXPECT_EQ(SequencesTheEntryLacks(runs.output, entry), std::vector<std::string>{});
  if (entry.count("cup") != 0) {
    EXPECT_EQ(runs.firstScreen, reference.firstScreen);
    EXPECT_EQ(runs.secondScreen, reference.secondScreen);
  }
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalEntries,
                         testing::Values("vt100", "vt220", "ansi", "linux", "screen",
                                         "tmux-256color", "xterm", "xterm-256color", "rxvt-unicode",
                                         "putty", "dumb", "no-such-terminal", ""),
                         [](const testing::TestParamInfo<std::string>& term) {
                           std::string name = term.param.empty() ? "Unset" : term.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace tavix
