#include "platform/keys/key_sequences.h"

#include <algorithm>
#include <utility>

namespace tavix {

namespace {

constexpr unsigned kLargestModifierParameter = 16;

// One literal form of a pattern's piece so far, with the modifier bits it stands for.
struct Form {
  std::string bytes;
  unsigned modifierBits = 0;
};

// xterm's modifier parameter m, 1 plus the bits, as "1;m" and "m".
void AddParameterForms(const Form& start, std::vector<Form>& forms) {
  for (unsigned m = 1; m <= kLargestModifierParameter; ++m) {
    const unsigned bits = start.modifierBits | (m - 1);
    forms.push_back({start.bytes + "1;" + std::to_string(m), bits});
    forms.push_back({start.bytes + std::to_string(m), bits});
  }
}

// "~", rxvt's "$" (Shift), "^" (Ctrl) and "@" (both), or ";m~".
void AddNumberedEndForms(const Form& start, std::vector<Form>& forms) {
  forms.push_back({start.bytes + "~", start.modifierBits});
  forms.push_back({start.bytes + "$", start.modifierBits | kShiftBit});
  forms.push_back({start.bytes + "^", start.modifierBits | kCtrlBit});
  forms.push_back({start.bytes + "@", start.modifierBits | kCtrlBit | kShiftBit});
  for (unsigned m = 1; m <= kLargestModifierParameter; ++m) {
    forms.push_back({start.bytes + ";" + std::to_string(m) + "~", start.modifierBits | (m - 1)});
  }
}

void AddForms(char piece, const Form& start, std::vector<Form>& forms) {
  switch (piece) {
    case kModifierAnyForm:
      forms.push_back(start);
      AddParameterForms(start, forms);
      return;
    case kModifierParameter:
      AddParameterForms(start, forms);
      return;
    case kNumberedKeyEnd:
      AddNumberedEndForms(start, forms);
      return;
    default:
      forms.push_back({start.bytes + piece, start.modifierBits});
  }
}

// Every literal form of a pattern, one stand-in after the other.
std::vector<Form> Expand(std::string_view pattern) {
  std::vector<Form> forms = {Form{}};
  for (const char piece : pattern) {
    std::vector<Form> next;
    for (const Form& start : forms) {
      AddForms(piece, start, next);
    }
    forms = std::move(next);
  }
  return forms;
}

SequenceMeaning WithBits(SequenceMeaning meaning, unsigned modifierBits) {
  meaning.modifierBits |= modifierBits;
  return meaning;
}

}  // namespace

KeySequences::KeySequences(std::span<const TerminalKeyString> terminalKeys,
                           std::span<const SequenceRow> rows) {
  for (const TerminalKeyString& known : terminalKeys) {
    sorted_.push_back({known.bytes, known.meaning});
  }
  for (const SequenceRow& row : rows) {
    for (Form& form : Expand(row.pattern)) {
      sorted_.push_back({std::move(form.bytes), WithBits(row.meaning, form.modifierBits)});
    }
  }
  // Stable, so that of equal sequences the first named stays first and the rest go.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Sequence& a, const Sequence& b) { return a.bytes < b.bytes; });
  sorted_.erase(
      std::unique(sorted_.begin(), sorted_.end(),
                  [](const Sequence& a, const Sequence& b) { return a.bytes == b.bytes; }),
      sorted_.end());
}

KeySequences::Found KeySequences::Find(std::string_view bytes) const {
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), bytes,
                             [](const Sequence& s, std::string_view b) { return s.bytes < b; });
  Found found;
  if (at != sorted_.end() && at->bytes == bytes) {
    found.meaning = at->meaning;
    ++at;
  }
  // Longer sequences that start with these bytes sort right after them.
  found.canGrow = at != sorted_.end() && at->bytes.starts_with(bytes);
  return found;
}

}  // namespace tavix
