/*
 * Defines open, read, write and other C library calls inside the test binary, so the code under
 * test reaches these first. Each one counts itself, then either fails with the errno a test has
 * chosen or goes on to the real function, which dlsym finds. The state is one Plan for each kind
 * of call, shared by the plain and 64-bit names of that kind. A test arms a plan with FailNext,
 * reads its tally with Made and clears them all with Reset.
 */
#include "platform/posix/testing/failing_system_calls.h"

// No system header that declares these calls may be included here: the definitions below are
// the process's own versions of them.
#include <dlfcn.h>
#include <sys/types.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>

namespace tavix {

namespace {

using Call = FailingSystemCalls::Call;

// Atomic, as several threads may make calls of one kind while a test arms or reads its plan.
struct Plan {
  std::atomic<int> failuresLeft{0};
  std::atomic<int> error{0};
  std::atomic<int> made{0};
};

// Indexed by Call, with kCount as the size. It is constant-initialised, so calls made by static
// constructors before main find it ready.
std::array<Plan, static_cast<std::size_t>(Call::kCount)> plans;

Plan& PlanOf(Call call) {
  return plans[static_cast<std::size_t>(call)];
}

// Counts the call; true, with errno set, when it is to fail.
bool Fails(Call call) {
  Plan& plan = PlanOf(call);
  plan.made.fetch_add(1);
  int left = plan.failuresLeft.load();
  // Takes one failure for one caller. With one left and two threads here, the first swaps 1 for 0;
  // the other's exchange fails, reloads 0 into `left` and ends the loop.
  while (left > 0 && !plan.failuresLeft.compare_exchange_weak(left, left - 1)) {
  }
  // A successful exchange leaves the old count in `left`, at least 1, so 0 means that no failure
  // was taken.
  if (left <= 0) {
    return false;
  }
  errno = plan.error.load();
  return true;
}

// RTLD_NEXT searches the objects after this one; a plain call by name would come back to the
// definitions below and never end. Callers keep the result in a static, so the lookup is made at
// the first call only.
template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Where off_t is 64 bits wide by request (32-bit builds), the headers turn these calls into their
// 64-bit versions, and the calls passed on must be those too.
#ifdef __USE_FILE_OFFSET64
constexpr const char* kReadAt = "pread64";
constexpr const char* kSeek = "lseek64";
constexpr const char* kTruncate = "ftruncate64";
#else
constexpr const char* kReadAt = "pread";
constexpr const char* kSeek = "lseek";
constexpr const char* kTruncate = "ftruncate";
#endif

// Linux's values on every architecture the project builds for.
constexpr int kCreate = 0100;
constexpr int kTemporaryFile = 020000000;

int OpenAs(const char* name, const char* path, int flags, va_list arguments) {
  mode_t mode = 0;
  // A mode is passed only when the call may create a file, and reading an argument that was not
  // passed is undefined. Without one, 0 goes on in its place.
  if ((flags & (kCreate | kTemporaryFile)) != 0) {
    mode = va_arg(arguments, mode_t);
  }
  // Decided before the real call, so a failed open creates or truncates nothing.
  if (Fails(Call::kOpen)) {
    return -1;
  }
  static auto* const open = Next<int(const char*, int, ...)>(name);
  return open(path, flags, mode);
}

int ControlAs(const char* name, int fd, int command, va_list arguments) {
  void* argument = va_arg(arguments, void*);
  if (Fails(Call::kControl)) {
    return -1;
  }
  static auto* const control = Next<int(int, int, ...)>(name);
  return control(fd, command, argument);
}

}  // namespace

// Replaces what was pending. The error is stored before the count, so a call that takes one of the
// new failures finds its error there. FailNext(Call::kRead, EINTR, 2) fails two reads and lets the
// third through.
void FailingSystemCalls::FailNext(Call call, int error, int times) {
  PlanOf(call).error.store(error);
  PlanOf(call).failuresLeft.store(times);
}

int FailingSystemCalls::Made(Call call) {
  return PlanOf(call).made.load();
}

// The old error may stay: it is read only once a failure is taken, and FailNext stores a new one
// first.
void FailingSystemCalls::Reset() {
  for (Plan& plan : plans) {
    plan.failuresLeft.store(0);
    plan.made.store(0);
  }
}

}  // namespace tavix

using tavix::Call;
using tavix::Fails;
using tavix::Next;

extern "C" {

// A function cannot hand on its `...` as such, so the arguments travel as a va_list.
int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = tavix::OpenAs("open", path, flags, arguments);
  va_end(arguments);
  return fd;
}

// Counts as kOpen too, so a test need not know which name the code was built to call.
int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = tavix::OpenAs("open64", path, flags, arguments);
  va_end(arguments);
  return fd;
}

ssize_t read(int fd, void* into, size_t size) {
  static auto* const next = Next<ssize_t(int, void*, size_t)>("read");
  return Fails(Call::kRead) ? -1 : next(fd, into, size);
}

ssize_t pread(int fd, void* into, size_t size, off_t offset) {
  static auto* const next = Next<ssize_t(int, void*, size_t, off_t)>(tavix::kReadAt);
  return Fails(Call::kReadAt) ? -1 : next(fd, into, size, offset);
}

// Where off_t is 64 bits wide, the definitions above are these already.
#ifndef __USE_FILE_OFFSET64
ssize_t pread64(int fd, void* into, size_t size, off64_t offset) {
  static auto* const next = Next<ssize_t(int, void*, size_t, off64_t)>("pread64");
  return Fails(Call::kReadAt) ? -1 : next(fd, into, size, offset);
}
#endif

// A failed write sends nothing, so a caller that repeats it after EINTR, as WriteAllWaiting does,
// puts no byte out twice.
ssize_t write(int fd, const void* bytes, size_t size) {
  static auto* const next = Next<ssize_t(int, const void*, size_t)>("write");
  return Fails(Call::kWrite) ? -1 : next(fd, bytes, size);
}

int close(int fd) {
  static auto* const next = Next<int(int)>("close");
  // The real close comes first, so the errno set by Fails is the one the caller sees.
  const int result = next(fd);
  return Fails(Call::kClose) ? -1 : result;
}

// The status buffer passes through untouched, so its type need not be known here.
int statx(int directory, const char* path, int flags, unsigned mask, void* status) {
  static auto* const next = Next<int(int, const char*, int, unsigned, void*)>("statx");
  return Fails(Call::kStatus) ? -1 : next(directory, path, flags, mask, status);
}

off_t lseek(int fd, off_t offset, int whence) {
  static auto* const next = Next<off_t(int, off_t, int)>(tavix::kSeek);
  return Fails(Call::kSeek) ? -1 : next(fd, offset, whence);
}

#ifndef __USE_FILE_OFFSET64
off64_t lseek64(int fd, off64_t offset, int whence) {
  static auto* const next = Next<off64_t(int, off64_t, int)>("lseek64");
  return Fails(Call::kSeek) ? -1 : next(fd, offset, whence);
}
#endif

// The file keeps its length on a failure: with EIO armed, CutAtCtrlZ returns kDeviceWriteFault and
// nothing is cut.
int ftruncate(int fd, off_t size) {
  static auto* const next = Next<int(int, off_t)>(tavix::kTruncate);
  return Fails(Call::kTruncate) ? -1 : next(fd, size);
}

#ifndef __USE_FILE_OFFSET64
int ftruncate64(int fd, off64_t size) {
  static auto* const next = Next<int(int, off64_t)>("ftruncate64");
  return Fails(Call::kTruncate) ? -1 : next(fd, size);
}
#endif

// All commands share one plan, so an armed failure hits whichever comes next.
int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  const int result = tavix::ControlAs("fcntl", fd, command, arguments);
  va_end(arguments);
  return result;
}

int fcntl64(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  const int result = tavix::ControlAs("fcntl64", fd, command, arguments);
  va_end(arguments);
  return result;
}

// A 32-bit build with a 64-bit time_t calls this one.
#if defined(__USE_TIME_BITS64) && __TIMESIZE == 32
int __fcntl_time64(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  const int result = tavix::ControlAs("__fcntl_time64", fd, command, arguments);
  va_end(arguments);
  return result;
}
#endif

ssize_t readlink(const char* path, char* into, size_t size) {
  static auto* const next = Next<ssize_t(const char*, char*, size_t)>("readlink");
  return Fails(Call::kReadLink) ? -1 : next(path, into, size);
}

// An armed failure returns at once, even where the timeout of -1 would wait without end.
int poll(struct pollfd* fds, unsigned long count, int timeout) {
  static auto* const next = Next<int(struct pollfd*, unsigned long, int)>("poll");
  return Fails(Call::kPoll) ? -1 : next(fds, count, timeout);
}

}  // extern "C"
