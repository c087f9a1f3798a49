#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/files/buffered_text_file.h"
#include "platform/windows/windows_errors.h"

namespace tavix {

namespace {

constexpr char kCtrlZ = 26;
constexpr LONGLONG kCtrlZWindow = 128;
// Another program may read or write the file meanwhile, as under DOS without SHARE.
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
// ReadFile and WriteFile take a DWORD count; larger transfers go in pieces.
constexpr std::size_t kLargestTransfer = 1u << 30;

DWORD TransferSize(std::size_t size) {
  return static_cast<DWORD>(std::min(size, kLargestTransfer));
}

IoError SeekTo(HANDLE file, LONGLONG offset, DWORD method) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  return SetFilePointerEx(file, distance, nullptr, method) ? IoError::kNone : LastWindowsError();
}

class WindowsTextFile : public BufferedTextFile {
 public:
  // `readableEnd`: a file opened for reading reads no further than it reached then, so one that
  // is appended to meanwhile, even through another name, is read once.
  explicit WindowsTextFile(HANDLE file, std::optional<ULONGLONG> readableEnd = std::nullopt)
      : file_(file), readableEnd_(readableEnd) {}
  ~WindowsTextFile() override {
    if (file_ != INVALID_HANDLE_VALUE) {
      CloseHandle(file_);
    }
  }

  IoError Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data(), TransferSize(bytes.size()), &written, nullptr)) {
        return LastWindowsError();
      }
      if (written == 0) {
        return IoError::kDiskWrite;
      }
      bytes.remove_prefix(written);
    }
    return IoError::kNone;
  }

  IoError Close() override {
    const HANDLE file = file_;
    file_ = INVALID_HANDLE_VALUE;
    return CloseHandle(file) ? IoError::kNone : LastWindowsError();
  }

 private:
  IoError Read(std::span<char> into, std::size_t& got) override {
    std::size_t wanted = into.size();
    if (readableEnd_) {
      wanted = static_cast<std::size_t>(
          std::min<ULONGLONG>(wanted, *readableEnd_ - std::min(position_, *readableEnd_)));
    }
    got = 0;
    if (wanted == 0) {
      return IoError::kNone;
    }
    DWORD count = 0;
    if (!ReadFile(file_, into.data(), TransferSize(wanted), &count, nullptr)) {
      return LastWindowsError();
    }
    got = count;
    position_ += count;
    return IoError::kNone;
  }

  IoError SeekToStart() override {
    position_ = 0;
    return SeekTo(file_, 0, FILE_BEGIN);
  }

  HANDLE file_;
  std::optional<ULONGLONG> readableEnd_;
  ULONGLONG position_ = 0;
};

OpenedFile Opened(HANDLE file, std::optional<ULONGLONG> readableEnd = std::nullopt) {
  return OpenedFile{IoError::kNone, std::make_unique<WindowsTextFile>(file, readableEnd)};
}

OpenedFile Failed(IoError error) {
  return OpenedFile{error, nullptr};
}

// A read-only file refuses GENERIC_WRITE, a directory any opening without backup semantics:
// both with access denied, as under DOS.
HANDLE OpenHandle(const std::string& name, DWORD access, DWORD disposition) {
  return CreateFileA(name.c_str(), access, kShareMode, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

OpenedFile OpenWith(const std::string& name, DWORD access, DWORD disposition) {
  const HANDLE file = OpenHandle(name, access, disposition);
  return file == INVALID_HANDLE_VALUE ? Failed(LastWindowsError()) : Opened(file);
}

// Windows itself refuses to write a read-only file, but Wine run by root does not (it keeps the
// attribute as the Unix permission bits, which root passes): the attribute is looked at here,
// so the file stays as it was on either.
bool IsReadOnly(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool IsReadOnly(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(file, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

OpenedFile OpenForWriting(const std::string& name, DWORD disposition) {
  if (IsReadOnly(name)) {
    return Failed(IoError::kAccessDenied);
  }
  return OpenWith(name, GENERIC_WRITE, disposition);
}

// A Ctrl-Z among the last 128 bytes marks the end of a DOS text file; appending starts there.
IoError CutAtCtrlZ(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    return LastWindowsError();
  }
  const LONGLONG start = std::max<LONGLONG>(0, size.QuadPart - kCtrlZWindow);
  if (IoError error = SeekTo(file, start, FILE_BEGIN); error != IoError::kNone) {
    return error;
  }
  std::array<char, kCtrlZWindow> tail{};
  DWORD count = 0;
  if (!ReadFile(file, tail.data(), static_cast<DWORD>(size.QuadPart - start), &count, nullptr)) {
    return LastWindowsError();
  }
  const auto end = tail.begin() + count;
  const auto ctrlZ = std::find(tail.begin(), end, kCtrlZ);
  if (ctrlZ != end) {
    if (IoError error = SeekTo(file, start + (ctrlZ - tail.begin()), FILE_BEGIN);
        error != IoError::kNone) {
      return error;
    }
    if (!SetEndOfFile(file)) {
      return LastWindowsError();
    }
  }
  return SeekTo(file, 0, FILE_END);
}

}  // namespace

// A file without a size (a device) reads to its own end.
OpenedFile WindowsFileSystem::OpenForReading(const std::string& name) {
  const HANDLE file = OpenHandle(name, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) {
    return Failed(LastWindowsError());
  }
  LARGE_INTEGER size{};
  std::optional<ULONGLONG> readableEnd;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
    readableEnd = static_cast<ULONGLONG>(size.QuadPart);
  }
  return Opened(file, readableEnd);
}

OpenedFile WindowsFileSystem::Create(const std::string& name) {
  return OpenForWriting(name, CREATE_ALWAYS);
}

OpenedFile WindowsFileSystem::CreateNew(const std::string& name) {
  return OpenForWriting(name, CREATE_NEW);
}

OpenedFile WindowsFileSystem::OpenForAppending(const std::string& name) {
  const HANDLE file = OpenHandle(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) {
    return Failed(LastWindowsError());
  }
  // Opening changed nothing yet, so the test can look at the open file: one call, not two.
  const IoError error = IsReadOnly(file) ? IoError::kAccessDenied : CutAtCtrlZ(file);
  if (error != IoError::kNone) {
    CloseHandle(file);
    return Failed(error);
  }
  return Opened(file);
}

}  // namespace tavix
