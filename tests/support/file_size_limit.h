#pragma once
// Makes file writes fail, also for root (whom folder permissions do not
// stop): while a FileSizeLimit lives, no file this process writes can grow
// beyond `bytes`; a write past it fails with EFBIG instead of raising
// SIGXFSZ.
#include <sys/resource.h>

#include <csignal>

namespace testing_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (active_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    if (savedSignal_ != SIG_ERR) std::signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool active() const { return active_; }

 private:
  struct rlimit saved_ {};
  void (*savedSignal_)(int) = SIG_ERR;
  bool active_ = false;
};

}  // namespace testing_support
