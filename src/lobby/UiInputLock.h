#pragma once

namespace rr::engine {
class Node;
}

namespace rr {

// Blocks every touch of the interface while counted requests are open (the more-games page, the promotion
// popup). The last Pop lets touches through one frame later, unless a Push comes in that frame.
class UiInputLock {
  public:
    // `owner` is the page taking the lock: its own buttons (its close button) stay touchable.
    static void Push(engine::Node* owner = nullptr);
    static void Pop(engine::Node* owner = nullptr);
    // Accepts touches again when no request is open.
    static void UnlockIfIdle();
    // At game start: no requests, touches accepted.
    static void ResetOnLoad();

    static int lockCount() { return _lockCount; }

  private:
    static inline int _lockCount = 0;
};

}  // namespace rr
