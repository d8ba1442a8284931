#pragma once
#include <filesystem>
#include <string>

#include "engine/DataDirLock.h"

namespace rr::engine {
class Engine;
}

namespace rr::app {

// Exit statuses that say what happened to the player's data.
inline constexpr int kExitNotSaved = 3;     // progress could not be saved
inline constexpr int kExitFolderInUse = 4;  // another game holds the data folder

// A throwaway data folder for a run that must never touch the player's profile; removed when it ends.
class ScratchDataDir {
  public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Takes the data folder for this process. False (with the reason in `message`) when another game holds it;
// a folder that cannot hold a lock (read-only, missing) is let through, since nothing can be saved there and
// the first save reports it.
bool ClaimDataDir(engine::DataDirLock& lock, std::string& message);

// Prints what the store has to tell the player (kept copies, failed saves) as lines on stderr.
void PrintStoreNotices(engine::Engine& engine);
// Opens a message box for each notice, in the player's language; notices wait while no box can be opened.
void ShowStoreNotices(engine::Engine& engine);
// 0 when every save of this run reached the disk; otherwise prints the reason and returns kExitNotSaved.
int SaveStatus(engine::Engine& engine);

}  // namespace rr::app
