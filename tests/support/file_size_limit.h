#pragma once
// A soft limit on the size of the files that the process writes, as a full disk or
// a quota refuses a write: with SIGXFSZ ignored, a write past the limit fails with
// EFBIG instead of ending the process. The limit and the signal's handling are the
// whole process's, so both are put back when the limit goes; CTest runs each test in
// a process of its own. POSIX only: Windows has no such limit.
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace tarnwick::test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (getrlimit(RLIMIT_FSIZE, &before_) != 0 || sigaction(SIGXFSZ, &ignore, &handling_before_) != 0) return;
    ignoring_ = true;
    rlimit lowered = before_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    set_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    if (set_) setrlimit(RLIMIT_FSIZE, &before_);
    if (ignoring_) sigaction(SIGXFSZ, &handling_before_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit holds: a hard limit below it leaves it unset.
  bool set() const { return set_; }

 private:
  rlimit before_{};
  struct sigaction handling_before_ {};
  bool ignoring_ = false;
  bool set_ = false;
};

}  // namespace tarnwick::test_support
#endif
