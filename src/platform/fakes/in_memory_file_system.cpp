/*
 * Keeps files as shared nodes in a map by name and hands out InMemoryTextFile objects that work
 * directly on a node's bytes. Lookups go through Resolved, which follows symbolic links before
 * Find or MakeFile uses the map. Each public open runs its untraced counterpart, which checks the
 * name's folder first; Traced then logs the outcome and gives the file the shared trace for its
 * later calls. Files hold shared pointers to node and trace, so both outlast a removed name or a
 * destroyed file system.
 */
#include "platform/fakes/in_memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/files/buffered_text_file.h"

namespace tavix {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kCtrlZWindow = 128;
// Bounds the walk in Resolved, so links that form a loop cannot hold it for ever.
constexpr int kMostLinksFollowed = 40;

using Node = InMemoryFileSystem::Node;
using Access = InMemoryFileSystem::Access;
using Step = InMemoryFileSystem::Step;

// Appending sets both, while creating sets only `writes`, so reading from a file just created
// fails.
struct Opening {
  bool reads = false;
  bool writes = false;
};

// An open file over a node: it reads from its own position and writes at the end, as a file
// opened for appending, or one just created, does. Opened for reading only, it reads no further
// than the file reached then, though it grows meanwhile. A closed file, or a direction it was not
// opened for, fails as a bad handle does on disk.
class InMemoryTextFile : public BufferedTextFile {
 public:
  // A reader's limit is fixed here: opened at 10 bytes, it stops at 10 even if 5 more are
  // appended. With writing allowed the limit is npos, so the current size decides.
  InMemoryTextFile(std::shared_ptr<Node> node, Opening opening)
      : node_(std::move(node)),
        opening_(opening),
        readableEnd_(opening.writes ? std::string::npos : node_->bytes.size()) {}

  // From now on each call is recorded as a step of the opening at `opening` in the trace.
  void TraceInto(std::shared_ptr<std::vector<Step>> trace, const std::string& file,
                 std::size_t opening) {
    trace_ = std::move(trace);
    file_ = file;
    tracedOpening_ = opening;
  }

  IoError Write(std::string_view bytes) override {
    return Traced(Step::Kind::kWrite, WriteBytes(bytes));
  }
  IoError Close() override { return Traced(Step::Kind::kClose, CloseFile()); }

 private:
  IoError Read(std::span<char> into, std::size_t& got) override {
    return Traced(Step::Kind::kRead, ReadBytes(into, got));
  }
  IoError SeekToStart() override { return Traced(Step::Kind::kSeekToStart, SeekBytes()); }

  IoError Traced(Step::Kind kind, IoError result) {
    // The trace is null until TraceInto is called, and calls made before that leave no step.
    if (trace_) {
      trace_->push_back(Step{kind, file_, tracedOpening_, result});
    }
    return result;
  }

  IoError WriteBytes(std::string_view bytes) {
    // Checked before the full disk, so a closed file gives the general failure there too.
    if (!open_ || !opening_.writes) {
      return IoError::kGeneralFailure;
    }
    if (node_->diskFull) {
      return IoError::kDiskWrite;
    }
    // Writing does not move position_, so reads carry on from where they were.
    node_->bytes.append(bytes);
    return IoError::kNone;
  }

  IoError CloseFile() {
    // Closing a second time is an error, not a repeat of the first result.
    if (!open_) {
      return IoError::kGeneralFailure;
    }
    open_ = false;
    return IoError::kNone;
  }

  IoError ReadBytes(std::span<char> into, std::size_t& got) {
    if (!open_ || !opening_.reads) {
      return IoError::kGeneralFailure;
    }
    // The file may have been cut since the last read.
    const std::string& bytes = node_->bytes;
    const std::size_t end = std::min(bytes.size(), readableEnd_);
    // If the file was cut to 5 bytes while the position was 8, reading goes on from 5 and gets 0
    // bytes, instead of the subtraction below wrapping round.
    const std::size_t from = std::min(position_, end);
    got = std::min(into.size(), end - from);
    std::memcpy(into.data(), bytes.data() + from, got);
    position_ = from + got;
    return IoError::kNone;
  }

  // Needs only an open file, whichever direction it was opened for.
  IoError SeekBytes() {
    if (!open_) {
      return IoError::kGeneralFailure;
    }
    position_ = 0;
    return IoError::kNone;
  }

  std::shared_ptr<Node> node_;
  Opening opening_;
  // Must stay declared after node_, because its initializer reads the size through node_; the
  // constructor's parameter has been moved from by then.
  std::size_t readableEnd_;
  bool open_ = true;
  std::size_t position_ = 0;
  std::shared_ptr<std::vector<Step>> trace_;
  std::string file_;
  std::size_t tracedOpening_ = 0;
};

OpenedFile Failed(IoError error) {
  return OpenedFile{error, nullptr};
}

OpenedFile Opened(std::shared_ptr<Node> node, Opening opening) {
  return OpenedFile{IoError::kNone, std::make_unique<InMemoryTextFile>(std::move(node), opening)};
}

// A folder is never a file; a file whose permissions allow nobody to read (or to write) is
// refused for that.
IoError RefusalFor(const Node& node, Access refused) {
  // The caller names the one access that stops it: kWriteOnly for reading, kReadOnly for writing.
  // A folder is refused either way.
  return node.folder || node.access == refused ? IoError::kAccessDenied : IoError::kNone;
}

// A Ctrl-Z among the last 128 bytes marks the end of a DOS text file; appending starts there.
void CutAtCtrlZ(std::string& bytes) {
  // With 300 bytes the search starts at 172; with 50 the min makes it 0, where a plain subtraction
  // would wrap.
  const std::size_t start = bytes.size() - std::min(bytes.size(), kCtrlZWindow);
  const std::size_t ctrlZ = bytes.find(kCtrlZ, start);
  if (ctrlZ != std::string::npos) {
    // The first Ctrl-Z in the window goes too, with all that follows it; one before the window
    // stays as content.
    bytes.resize(ctrlZ);
  }
}

}  // namespace

void InMemoryFileSystem::WriteFile(const std::string& name, std::string_view bytes) {
  MakeFile(name)->bytes = bytes;
}

std::string InMemoryFileSystem::ReadFile(const std::string& name) const {
  const std::shared_ptr<Node> node = Find(name);
  return node ? node->bytes : std::string();
}

bool InMemoryFileSystem::Exists(const std::string& name) const {
  return Find(name) != nullptr;
}

void InMemoryFileSystem::Remove(const std::string& name) {
  // Erases the name as given, without following links: removing a link leaves its target, and
  // another hard link keeps the node.
  nodes_.erase(name);
}

void InMemoryFileSystem::SetAccess(const std::string& name, Access access) {
  if (const std::shared_ptr<Node> node = Find(name)) {
    node->access = access;
  }
}

void InMemoryFileSystem::MakeFolder(const std::string& name) {
  MakeFile(name)->folder = true;
}

void InMemoryFileSystem::MakeDiskFull(const std::string& name) {
  MakeFile(name)->diskFull = true;
}

void InMemoryFileSystem::MakeHardLink(const std::string& name, const std::string& existing) {
  // Both names share one node, so a write through either shows in both. `existing` must be
  // present, because Resolved dereferences the nodes it finds.
  nodes_[name] = Find(existing);
}

void InMemoryFileSystem::MakeSymbolicLink(const std::string& name, const std::string& target) {
  auto link = std::make_shared<Node>();
  link->linkTarget = target;
  // Stored under the name itself, not the resolved one, so an earlier link of that name is
  // replaced and its target left alone.
  nodes_[name] = link;
}

std::vector<std::string> InMemoryFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, node] : nodes_) {
    names.push_back(name);
  }
  return names;
}

IoError InMemoryFileSystem::PathFailure(const std::string& name) const {
  // Only the folder directly above is looked up: for "a/b/c" that is the entry "a/b". A name
  // without a slash needs no folder.
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    return IoError::kNone;
  }
  const std::shared_ptr<Node> folder = Find(name.substr(0, slash));
  if (folder == nullptr) {
    return IoError::kFileNotFound;
  }
  return folder->folder ? IoError::kNone : IoError::kPathNotFound;
}

std::string InMemoryFileSystem::Resolved(const std::string& name) const {
  std::string resolved = name;
  // For a link to a link to a file this takes two steps and stops at the file. A dangling link
  // gives the missing name, which is where MakeFile then creates the file.
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    const auto found = nodes_.find(resolved);
    if (found == nodes_.end() || found->second->linkTarget.empty()) {
      break;
    }
    resolved = found->second->linkTarget;
  }
  return resolved;
}

std::shared_ptr<Node> InMemoryFileSystem::Find(const std::string& name) const {
  const auto found = nodes_.find(Resolved(name));
  // A node that is still a link after the walk belongs to a loop or too long a chain, and counts
  // as missing.
  return found == nodes_.end() || !found->second->linkTarget.empty() ? nullptr : found->second;
}

InMemoryFileSystem::Found InMemoryFileSystem::Existing(const std::string& name,
                                                       Access refused) const {
  if (const IoError error = PathFailure(name); error != IoError::kNone) {
    return Found{error, nullptr};
  }
  const std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) {
    return Found{IoError::kFileNotFound, nullptr};
  }
  if (const IoError error = RefusalFor(*node, refused); error != IoError::kNone) {
    return Found{error, nullptr};
  }
  return Found{IoError::kNone, node};
}

std::shared_ptr<Node> InMemoryFileSystem::MakeFile(const std::string& name) {
  // A new node takes the old one's place, so files already open and other hard links keep the
  // former bytes.
  auto node = std::make_shared<Node>();
  nodes_[Resolved(name)] = node;
  return node;
}

OpenedFile InMemoryFileSystem::OpenForReadingUntraced(const std::string& name) {
  const Found found = Existing(name, Access::kWriteOnly);
  return found.node ? Opened(found.node, {.reads = true}) : Failed(found.error);
}

OpenedFile InMemoryFileSystem::CreateUntraced(const std::string& name) {
  if (const IoError error = PathFailure(name); error != IoError::kNone) {
    return Failed(error);
  }
  // Existing is not used here because a missing file is no failure when creating.
  std::shared_ptr<Node> node = Find(name);
  if (node == nullptr) {
    return Opened(MakeFile(name), {.writes = true});
  }
  if (const IoError error = RefusalFor(*node, Access::kReadOnly); error != IoError::kNone) {
    return Failed(error);
  }
  // Cleared in place, after the refusal check: a refused file keeps its bytes, and hard links and
  // open readers see the cut.
  node->bytes.clear();
  return Opened(node, {.writes = true});
}

OpenedFile InMemoryFileSystem::CreateNewUntraced(const std::string& name) {
  if (const IoError error = PathFailure(name); error != IoError::kNone) {
    return Failed(error);
  }
  // A folder counts as existing, but a dangling link does not: the file is then made under the
  // name it points to.
  if (Exists(name)) {
    return Failed(IoError::kAccessDenied);
  }
  return Opened(MakeFile(name), {.writes = true});
}

OpenedFile InMemoryFileSystem::OpenForAppendingUntraced(const std::string& name) {
  const Found found = Existing(name, Access::kReadOnly);
  if (!found.node) {
    return Failed(found.error);
  }
  // The cut is made on opening, even if nothing is written afterwards.
  CutAtCtrlZ(found.node->bytes);
  return Opened(found.node, {.reads = true, .writes = true});
}

OpenedFile InMemoryFileSystem::Traced(Step::Kind kind, const std::string& name, OpenedFile opened) {
  // The index this open's step is about to get. A failed open is recorded too, though it has no
  // file to trace.
  const std::size_t opening = trace_->size();
  trace_->push_back(Step{kind, name, opening, opened.error});
  if (opened.file) {
    // Every file opened here is an InMemoryTextFile.
    static_cast<InMemoryTextFile&>(*opened.file).TraceInto(trace_, name, opening);
  }
  return opened;
}

OpenedFile InMemoryFileSystem::OpenForReading(const std::string& name) {
  return Traced(Step::Kind::kOpenForReading, name, OpenForReadingUntraced(name));
}

OpenedFile InMemoryFileSystem::Create(const std::string& name) {
  return Traced(Step::Kind::kCreate, name, CreateUntraced(name));
}

OpenedFile InMemoryFileSystem::CreateNew(const std::string& name) {
  return Traced(Step::Kind::kCreateNew, name, CreateNewUntraced(name));
}

OpenedFile InMemoryFileSystem::OpenForAppending(const std::string& name) {
  return Traced(Step::Kind::kOpenForAppending, name, OpenForAppendingUntraced(name));
}

}  // namespace tavix
