/*
 * Builds a run as a list of texts to wait for and keys to send, then plays it. Joining scripts
 * returns a new one and leaves its sources alone, so common parts can be reused. WizardAnswers
 * turns a site's data into such steps.
 */
#include "run_script.h"

namespace tavix {

RunScript RunScript::Then(const RunScript& more) const {
  RunScript joined = *this;
  joined.steps_.insert(joined.steps_.end(), more.steps_.begin(), more.steps_.end());
  return joined;
}

RunScript RunScript::ThenStatus(const std::string& cdName, const std::string& key) const {
  // The first step sends nothing: it only makes sure that the question is about this CD before the
  // menu is answered.
  return Then({{"What is the status of CD " + cdName + " ?", ""}, {"3 = REQUEST", key}});
}

RunScript RunScript::ThenExtrasNotice() const {
  return Then({{"Tavix just made one!", "x"}});
}

RunScript RunScript::After(const std::string& waitFor) const {
  RunScript rest;
  auto step = steps_.begin();
  // The whole text must match, not a part of it; when no step has it, the result is an empty
  // script.
  while (step != steps_.end() && step->waitFor != waitFor) {
    ++step;
  }
  if (step != steps_.end()) {
    rest.steps_.assign(step + 1, steps_.end());
  }
  return rest;
}

std::string RunScript::PipedKeys() const {
  std::string keys;
  for (const ScriptStep& step : steps_) {
    keys += step.send;
  }
  return keys;
}

WizardAnswers& WizardAnswers::Cd(WizardCd cd) {
  cds_.push_back(std::move(cd));
  return *this;
}

RunScript WizardAnswers::Opening() const {
  // The count comes from the CDs added so far, so Cd must be called for each of them first.
  return {{"Would you like to create one now?", "y"},
          {"What is the name of your BBS?", bbsName_ + "\r"},
          {"How many CD's do you have?", std::to_string(cds_.size()) + "\r"}};
}

RunScript WizardAnswers::CdFields(const WizardCd& cd) {
  return {
      {"What is the name of the CD?", cd.name + "\r"},
      {"What key do you want to access the " + cd.name + " CD?", cd.accessKey + "\r"},
      {"What is the path to the " + cd.name + " CD configuration file?", cd.doorConfigPath + "\r"},
      {"What is the security of " + cd.name + " CD? Example: >25", cd.security + "\r"},
      {"What is the CDROM drive letter of this CD?", cd.driveLetter + "\r"},
  };
}

RunScript WizardAnswers::Script() const {
  RunScript script = Opening();
  for (const WizardCd& cd : cds_) {
    script = script.Then(CdFields(cd)).Then({{"Do you want to continue? Y or N", "y"}});
  }
  return script.Then({{"Configuration Complete... Press any key!", " "}});
}

RunScript FirstRunOfOneCd(const std::string& bbsName) {
  // With the default name the piped keys are "yBoard\r1\rDisc\rD\rC:\D\EZROM.CFG\r>5\rF\ry 1x":
  // typed lines end in CR, single-key answers do not.
  return WizardAnswers(bbsName).Cd(kDiscCd).Script().ThenStatus("Disc", "1").ThenExtrasNotice();
}

testing::AssertionResult Play(PtySession& session, const RunScript& script) {
  for (const ScriptStep& step : script.Steps()) {
    // A text already on the screen satisfies the wait at once.
    if (!session.WaitForText(step.waitFor)) {
      return testing::AssertionFailure() << step.waitFor << "\n" << session.Output();
    }
    session.Send(step.send);
  }
  return testing::AssertionSuccess();
}

}  // namespace tavix
