#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace rr::platform {

// Results of services that finish off the main thread wait here until the main thread runs them, so no
// callback ever touches the game from another thread.
class CompletionQueue {
  public:
    void Post(std::function<void()> completion);
    // Runs what has arrived, on the calling (main) thread; the number run.
    int RunPending();
    // Blocks until something has arrived or the timeout passes (tools and tests waiting on a real server).
    bool WaitForPosted(std::chrono::milliseconds timeout);
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace rr::platform
