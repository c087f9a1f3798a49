/*
 * Puts a log in front of another file system: each call is recorded first, and the one chosen with
 * FailOperation is answered with its error instead of being passed on. Open serves all four ways
 * of opening and wraps the real file in a FaultyTextFile, whose calls use the same Begin and
 * Finish pair. Finish writes the real outcome into the last record, so no other operation may be
 * recorded between the two. The log is shared by all the opened files, so operation numbers run
 * across them.
 */
#include "platform/fakes/faulty_file_system.h"

#include <array>
#include <utility>

namespace tavix {

std::string_view NameOf(FileOperation operation) {
  // The enum's value is the index, so the names must stay in the order of FileOperation: kReadLine
  // is 4 and gives "read line".
  static constexpr std::array<std::string_view, 10> kNames = {"open for reading",
                                                              "create",
                                                              "create new",
                                                              "open for appending",
                                                              "read line",
                                                              "skip lines",
                                                              "at end",
                                                              "rewind",
                                                              "write",
                                                              "close"};
  return kNames[static_cast<std::size_t>(operation)];
}

// Passes every call to the real file, counting it first through the file system.
class FaultyTextFile : public TextFile {
 public:
  FaultyTextFile(FaultyFileSystem& files, std::string name, std::size_t session,
                 std::unique_ptr<TextFile> real)
      : files_(files), name_(std::move(name)), session_(session), real_(std::move(real)) {}

  IoError ReadLine(std::size_t maxLength, std::string& line) override {
    // On an injected error the real file is not asked, so its position does not move and `line`
    // stays as the caller had it. The other calls follow the same pattern.
    if (const IoError error = Begin(FileOperation::kReadLine); error != IoError::kNone) {
      return error;
    }
    return files_.Finish(real_->ReadLine(maxLength, line));
  }
  IoError SkipLines(std::size_t count) override {
    if (const IoError error = Begin(FileOperation::kSkipLines); error != IoError::kNone) {
      return error;
    }
    return files_.Finish(real_->SkipLines(count));
  }
  IoError AtEnd(bool& atEnd) override {
    if (const IoError error = Begin(FileOperation::kAtEnd); error != IoError::kNone) {
      return error;
    }
    return files_.Finish(real_->AtEnd(atEnd));
  }
  IoError Rewind() override {
    if (const IoError error = Begin(FileOperation::kRewind); error != IoError::kNone) {
      return error;
    }
    return files_.Finish(real_->Rewind());
  }
  IoError Write(std::string_view bytes) override {
    // Only a write hands its bytes to the record, which keeps them even when the write fails.
    if (const IoError error = Begin(FileOperation::kWrite, bytes); error != IoError::kNone) {
      return error;
    }
    return files_.Finish(real_->Write(bytes));
  }
  IoError Close() override {
    if (const IoError error = Begin(FileOperation::kClose); error != IoError::kNone) {
      return error;
    }
    return files_.Finish(real_->Close());
  }

 private:
  IoError Begin(FileOperation operation, std::string_view bytes = {}) {
    return files_.Begin(operation, name_, session_, bytes);
  }

  // A reference, so the file system must outlive the files it opened.
  FaultyFileSystem& files_;
  std::string name_;
  std::size_t session_;
  std::unique_ptr<TextFile> real_;
};

void FaultyFileSystem::FailOperation(std::size_t n, IoError error) {
  // The number counts from the start of the log, not from this call: with five operations
  // recorded, 6 is the next one and 5 or less never fires. A second call replaces the first, and 0
  // fails nothing.
  failingOperation_ = n;
  failure_ = error;
}

IoError FaultyFileSystem::Begin(FileOperation operation, const std::string& file,
                                std::size_t session, std::string_view bytes) {
  FileOperationRecord record{operation, file, std::string(bytes), IoError::kNone, false, session};
  // This operation is not in the log yet, so its number is the size plus one: after
  // FailOperation(3) it matches when two records are present.
  if (operations_.size() + 1 == failingOperation_) {
    record.result = failure_;
    record.injected = true;
  }
  // Stored as kNone until Finish fills in the real result; an injected error is final, as callers
  // then skip Finish.
  operations_.push_back(std::move(record));
  return operations_.back().result;
}

IoError FaultyFileSystem::Finish(IoError result) {
  operations_.back().result = result;
  return result;
}

OpenedFile FaultyFileSystem::Open(FileOperation operation, RealOpen realOpen,
                                  const std::string& name) {
  // Taken before Begin adds the record, so it is the index the open itself gets; the file passes
  // it on with each of its calls.
  const std::size_t session = operations_.size();
  if (const IoError error = Begin(operation, name, session); error != IoError::kNone) {
    return OpenedFile{error, nullptr};
  }
  OpenedFile opened = (real_.*realOpen)(name);
  // A failed open has no file to wrap, so its outcome goes back as it came.
  if (Finish(opened.error) != IoError::kNone) {
    return opened;
  }
  return OpenedFile{IoError::kNone,
                    std::make_unique<FaultyTextFile>(*this, name, session, std::move(opened.file))};
}

OpenedFile FaultyFileSystem::OpenForReading(const std::string& name) {
  return Open(FileOperation::kOpenForReading, &FileSystem::OpenForReading, name);
}

OpenedFile FaultyFileSystem::Create(const std::string& name) {
  return Open(FileOperation::kCreate, &FileSystem::Create, name);
}

OpenedFile FaultyFileSystem::CreateNew(const std::string& name) {
  return Open(FileOperation::kCreateNew, &FileSystem::CreateNew, name);
}

OpenedFile FaultyFileSystem::OpenForAppending(const std::string& name) {
  return Open(FileOperation::kOpenForAppending, &FileSystem::OpenForAppending, name);
}

}  // namespace tavix
