#pragma once

namespace rr {

// Blocks every touch of the interface while counted requests are open (the more-games page, the promotion
// popup). The last Pop lets touches through one frame later, unless a Push comes in that frame.
class UiInputLock {
  public:
    static void Push();
    static void Pop();
    // Accepts touches again when no request is open.
    static void UnlockIfIdle();
    // At game start: no requests, touches accepted.
    static void ResetOnLoad();

    static int lockCount() { return _lockCount; }

  private:
    static inline int _lockCount = 0;
};

}  // namespace rr
