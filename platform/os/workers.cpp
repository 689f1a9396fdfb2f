#include "platform/os/workers.h"

#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void RunBands(int bandCount, const std::function<void(int band)>& job) {
  if (bandCount <= 0) return;
  if (bandCount == 1) {
    job(0);
    return;
  }
  std::vector<std::thread> threads;
  std::vector<int> leftOver;
  threads.reserve(bandCount);
  for (int band = 0; band < bandCount; ++band) {
    try {
      threads.emplace_back(job, band);
    } catch (const std::system_error&) {
      leftOver.push_back(band);
    }
  }
  for (int band : leftOver) job(band);
  for (auto& t : threads) t.join();
}

int ProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace platform
