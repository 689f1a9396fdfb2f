#pragma once
// CPU seconds of every thread of the process so far: on a machine shared
// with other work the wall time of a threaded row says little, the CPU it
// spent says more.
#include <sys/resource.h>

namespace bench_support {

inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

}  // namespace bench_support
