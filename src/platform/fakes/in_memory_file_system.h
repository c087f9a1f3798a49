#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"

namespace tavix {

// The files of a folder held in memory, for tests: the text reading rules are the shared
// BufferedTextFile's, the refusals those the FileSystem interface promises (a read-only file is
// never truncated or appended to, a folder is never a file), so the code under test meets what
// it meets on disk without a real folder or a change of the current directory. A name with a
// '/' lies in a folder made with MakeFolder.
class InMemoryFileSystem : public FileSystem {
 public:
  // What a file's permissions allow, as the POSIX bits 0600, 0444 and 0200 do.
  enum class Access { kReadWrite, kReadOnly, kWriteOnly };

  struct Node {
    std::string bytes;
    Access access = Access::kReadWrite;
    bool folder = false;
    bool diskFull = false;   // every write fails as on a full disk, and nothing is read
    std::string linkTarget;  // set for a symbolic link: the name it stands for
  };

  // One thing the files were asked to do: an open, or a call on an opened file at the level of
  // its bytes (a chunk read, a seek to the start, a write, the close).
  struct Step {
    enum class Kind {
      kOpenForReading,
      kCreate,
      kCreateNew,
      kOpenForAppending,
      kRead,
      kSeekToStart,
      kWrite,
      kClose
    };
    Kind kind{};
    std::string file;
    std::size_t opening = 0;  // the index in Trace() of the open the call belongs to
    IoError result = IoError::kNone;
  };

  // Makes or replaces the file, readable and writable.
  void WriteFile(const std::string& name, std::string_view bytes);
  // The whole file, or an empty text when there is none.
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name);
  void SetAccess(const std::string& name, Access access);
  void MakeFolder(const std::string& name);
  // An empty file standing for a full disk, as /dev/full does.
  void MakeDiskFull(const std::string& name);
  // A second name for the existing file `existing`, as a hard link is.
  void MakeHardLink(const std::string& name, const std::string& existing);
  // A name that stands for `target`, whether or not that exists, as a symbolic link does.
  void MakeSymbolicLink(const std::string& name, const std::string& target);
  // The names of every file and folder, in order.
  std::vector<std::string> Names() const;
  // Every step asked of the files so far, in order, so a test can check the order of a run's
  // file operations as the files saw them.
  const std::vector<Step>& Trace() const { return *trace_; }

  OpenedFile OpenForReading(const std::string& name) override;
  OpenedFile Create(const std::string& name) override;
  OpenedFile CreateNew(const std::string& name) override;
  OpenedFile OpenForAppending(const std::string& name) override;

 private:
  struct Found {
    IoError error = IoError::kNone;
    std::shared_ptr<Node> node;  // set exactly when error is kNone
  };

  // The existing file `name`, unless its permissions are `refused` or it is a folder.
  Found Existing(const std::string& name, Access refused) const;
  // Why `name` cannot even be looked for: its folder is missing or is a file.
  IoError PathFailure(const std::string& name) const;
  // The name at the end of the symbolic links `name` starts, or `name` itself.
  std::string Resolved(const std::string& name) const;
  std::shared_ptr<Node> Find(const std::string& name) const;
  // Makes or replaces the file a name stands for; a dangling link gets the file it names.
  std::shared_ptr<Node> MakeFile(const std::string& name);
  OpenedFile OpenForReadingUntraced(const std::string& name);
  OpenedFile CreateUntraced(const std::string& name);
  OpenedFile CreateNewUntraced(const std::string& name);
  OpenedFile OpenForAppendingUntraced(const std::string& name);
  // Records the open and passes its outcome on; an opened file records its own calls.
  OpenedFile Traced(Step::Kind kind, const std::string& name, OpenedFile opened);

  std::map<std::string, std::shared_ptr<Node>> nodes_;
  // Shared with the opened files, which may outlive the folder.
  std::shared_ptr<std::vector<Step>> trace_ = std::make_shared<std::vector<Step>>();
};

}  // namespace tavix
