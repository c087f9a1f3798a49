#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"

namespace tavix {

// Every operation the program guards, one value each.
enum class FileOperation {
  kOpenForReading,
  kCreate,
  kCreateNew,
  kOpenForAppending,
  kReadLine,
  kSkipLines,
  kAtEnd,
  kRewind,
  kWrite,
  kClose,
};

std::string_view NameOf(FileOperation operation);

// One operation as the program asked for it.
struct FileOperationRecord {
  FileOperation operation{};
  std::string file;
  std::string bytes;  // what a write was given
  IoError result = IoError::kNone;
  bool injected = false;  // the failure came from FailOperation, not from the real files
  // The index in Operations() of the open that this file's operations belong to; an open's own.
  std::size_t session = 0;
};

// A FileSystem over another one that records every operation and can make one of them fail, so
// a test can reach each guarded place of a run in turn. An injected failure never reaches the
// real files: a failed write writes nothing, a failed create truncates nothing.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real) : real_(real) {}

  // Makes operation number `n` (counted from 1 over all operations) fail with `error`.
  void FailOperation(std::size_t n, IoError error);
  const std::vector<FileOperationRecord>& Operations() const { return operations_; }

  OpenedFile OpenForReading(const std::string& name) override;
  OpenedFile Create(const std::string& name) override;
  OpenedFile CreateNew(const std::string& name) override;
  OpenedFile OpenForAppending(const std::string& name) override;

 private:
  friend class FaultyTextFile;

  // Records the operation; the injected error when it is the one to fail, else kNone.
  IoError Begin(FileOperation operation, const std::string& file, std::size_t session,
                std::string_view bytes = {});
  // Stores what the real operation gave and passes it on.
  IoError Finish(IoError result);
  using RealOpen = OpenedFile (FileSystem::*)(const std::string&);
  OpenedFile Open(FileOperation operation, RealOpen realOpen, const std::string& name);

  FileSystem& real_;
  std::vector<FileOperationRecord> operations_;
  std::size_t failingOperation_ = 0;
  IoError failure_ = IoError::kNone;
};

}  // namespace tavix
