#include "platform/os/workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/os/random.h"

namespace platform {

namespace {

// One RunBands call: its job and the bands not finished yet.
struct Call {
  const std::function<void(int band)>* job = nullptr;
  int remaining = 0;  // guarded by the pool's mutex
  std::condition_variable done;
};

// Threads kept between calls: starting a dozen threads per call cost as much
// as a small composite. Every queued band has an idle thread of its own (the
// pool grows to the largest demand), so bands run side by side exactly as on
// threads of their own and may wait on one another; calls from inside a band
// are served the same way. The threads live until the process ends.
class Pool {
 public:
  // Queues the bands of call. Bands for which no thread could be started
  // are taken back and returned, for the caller to run.
  std::vector<int> Start(Call& call, int bandCount) {
    std::vector<int> leftOver;
    std::lock_guard lock(m_mutex);
    for (int band = 0; band < bandCount; ++band) m_queue.push_back(Task{&call, band});
    while (m_idle < static_cast<int>(m_queue.size())) {
      try {
        std::thread(&Pool::Work, this).detach();
      } catch (const std::system_error&) {
        break;
      }
      ++m_idle;
    }
    while (static_cast<int>(m_queue.size()) > m_idle && m_queue.back().call == &call) {
      leftOver.push_back(m_queue.back().band);
      m_queue.pop_back();
      --call.remaining;
    }
    m_wake.notify_all();
    return leftOver;
  }

  void Wait(Call& call) {
    std::unique_lock lock(m_mutex);
    call.done.wait(lock, [&call] { return call.remaining == 0; });
  }

 private:
  struct Task {
    Call* call;
    int band;
  };

  void Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return !m_queue.empty(); });
      const Task task = m_queue.front();
      m_queue.pop_front();
      --m_idle;
      lock.unlock();
      // Each band starts with the random generator of a new thread.
      neet::Srand(1);
      (*task.call->job)(task.band);
      lock.lock();
      ++m_idle;
      if (--task.call->remaining == 0) task.call->done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Task> m_queue;
  int m_idle = 0;  // threads not running a band
};

Pool& Workers() {
  // Never destroyed: its threads wait on it until the process ends.
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void RunBands(int bandCount, const std::function<void(int band)>& job) {
  if (bandCount <= 0) return;
  if (bandCount == 1) {
    job(0);
    return;
  }
  Call call;
  call.job = &job;
  call.remaining = bandCount;
  Pool& pool = Workers();
  const std::vector<int> leftOver = pool.Start(call, bandCount);
  for (int band : leftOver) job(band);
  pool.Wait(call);
}

int ProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace platform
