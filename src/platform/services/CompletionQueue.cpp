/*
 * Passes callbacks from posting threads to the one that calls RunPending, in the order they were
 * posted.
 */
#include "platform/services/CompletionQueue.h"

namespace rr::platform {

void CompletionQueue::Post(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(completion));
    }
    posted_.notify_all();
}

int CompletionQueue::RunPending() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch and running it unlocked lets a completion call Post without
        // deadlock; what it posts waits for the next RunPending.
        ready.swap(pending_);
    }
    for (auto& completion : ready)
        completion();
    return static_cast<int>(ready.size());
}

bool CompletionQueue::WaitForPosted(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return !pending_.empty(); });
}

bool CompletionQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace rr::platform
