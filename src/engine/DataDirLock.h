#pragma once
#include <filesystem>
#include <string>

namespace rr::engine {

// One game at a time per data folder: an exclusive lock on "<dir>/riflerange.lock", held while this object
// lives. The system releases it when the holder dies, so a crash never leaves the folder locked.
class DataDirLock {
  public:
    enum class Result {
        Acquired,     // this process holds the folder
        HeldByOther,  // another game uses the folder: do not start
        Unavailable,  // the lock file cannot be made (read-only or missing folder): nothing can be saved
                      // anyway
    };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // `message` says what happened in words a player can act on.
    Result Acquire(const std::filesystem::path& dir, std::string& message);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace rr::engine
