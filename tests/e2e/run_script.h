#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pty_session.h"

namespace tavix {

// What the terminal shows, and the keys that answer it once it shows.
struct ScriptStep {
  std::string waitFor;
  std::string send;
};

// One end-to-end run, step by step: played in a terminal (Play), or its keys piped in at once
// (PipedKeys), so both kinds of run come from the same answers.
class RunScript {
 public:
  RunScript() = default;
  RunScript(std::initializer_list<ScriptStep> steps) : steps_(steps) {}

  // This script, then `more`.
  RunScript Then(const RunScript& more) const;
  // A CD's status question, answered with `key`.
  RunScript ThenStatus(const std::string& cdName, const std::string& key) const;
  // The notice that TAVIX.ADD was just made, answered with a key.
  RunScript ThenExtrasNotice() const;
  // The steps after the first one that waits for `waitFor`.
  RunScript After(const std::string& waitFor) const;

  const std::vector<ScriptStep>& Steps() const { return steps_; }
  // Every step's keys in turn, as standard input gives them to a run without a terminal.
  std::string PipedKeys() const;

 private:
  std::vector<ScriptStep> steps_;
};

// A CD as the wizard asks for it.
struct WizardCd {
  std::string name;
  std::string accessKey;
  std::string doorConfigPath;
  std::string security;
  std::string driveLetter;
};

// The CD most runs make.
inline const WizardCd kDiscCd = {"Disc", "D", "C:\\D\\EZROM.CFG", ">5", "F"};

// The setup wizard's questions with their answers, for a site of the CDs added.
class WizardAnswers {
 public:
  explicit WizardAnswers(std::string bbsName) : bbsName_(std::move(bbsName)) {}

  WizardAnswers& Cd(WizardCd cd);

  // The offer to make TAVIX.CFG (taken), the BBS name and the CD count.
  RunScript Opening() const;
  // The five questions of one CD, without the question whether to go on.
  static RunScript CdFields(const WizardCd& cd);
  // Every question, each CD's going on included, to "Configuration Complete... Press any key!".
  RunScript Script() const;

 private:
  std::string bbsName_;
  std::vector<WizardCd> cds_;
};

// A first run of one CD ("Disc", online) in an empty folder, through the wizard named `bbsName`.
RunScript FirstRunOfOneCd(const std::string& bbsName = "Board");

// Waits for each step's text and sends its keys; fails at the first text that does not show.
testing::AssertionResult Play(PtySession& session, const RunScript& script);

}  // namespace tavix
