#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key_table.h"
#include "platform/keys/terminal_key_strings.h"

namespace tavix {

// Every literal sequence the terminal's own key strings and the key table's rows stand for,
// expanded once and sorted by their bytes, so that reading a key is a binary search. A sequence
// named twice keeps its first meaning: the terminal's own strings come first, then the rows in
// their order.
class KeySequences {
 public:
  explicit KeySequences(std::span<const TerminalKeyString> terminalKeys = {},
                        std::span<const SequenceRow> rows = kKeySequences);

  struct Found {
    std::optional<SequenceMeaning> meaning;  // these bytes are a whole sequence
    bool canGrow = false;                    // more bytes may make a longer one
  };
  Found Find(std::string_view bytes) const;

  std::size_t size() const { return sorted_.size(); }

 private:
  struct Sequence {
    std::string bytes;
    SequenceMeaning meaning;
  };

  std::vector<Sequence> sorted_;
};

}  // namespace tavix
