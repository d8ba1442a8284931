#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr::engine {

// Something about the saved data that the player must be told once (a message box in the window, a line
// on stderr headless), because it concerns their progress.
struct StoreNotice {
    enum class Kind {
        DamagedStore,  // the store file could not be read as a whole; it was kept aside, the game starts anew
        DroppedEntries,     // some entries were unreadable and dropped; the file was kept aside first
        UnreadableProfile,  // a saved profile this build cannot open; the store was kept aside
        SaveFailed,         // a save did not reach the disk; the game keeps its state and tries again
    };
    Kind kind;
    std::string reason;          // what went wrong, in plain words (for the log and the player)
    std::filesystem::path file;  // the kept copy, or the store that could not be written
};

// The persistent key-value store (string, int and float entries). Changes stay in memory until Save, which
// replaces the file atomically (temporary file, flush, rename, folder flush), so a crash leaves the old or
// the new store. Reading goes entry by entry: a bad entry costs only itself.
class Preferences {
  public:
    // Side copies kept beside the store; older ones are removed when a new one is made.
    static constexpr int kMaxSideCopies = 10;

    explicit Preferences(std::filesystem::path file);

    // Reads the file. A file that is not a store at all is kept aside (<file>.damaged-<time>) and the store
    // starts empty; a malformed entry is dropped and logged (the file is kept aside first), every other entry
    // loads. Returns false when anything was set aside. Also removes temporary files of dead writers.
    bool Load();
    // Writes every entry. On failure the entries stay in memory (and dirty), so the next save retries; the
    // first failure of this store's life becomes a notice.
    bool Save();

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every entry name, in order (for the readers above the store that look for entries they do not own).
    std::vector<std::string> Keys() const;

    const std::filesystem::path& file() const { return file_; }
    bool dirty() const { return dirty_; }
    int entryCount() const { return static_cast<int>(entries_.size()); }
    // Keeps a copy of the current file beside it (used before dropping or replacing what cannot be read).
    // Returns the copy's path, or an empty path when no copy could be made.
    std::filesystem::path KeepDamagedCopy(std::string_view what) const;

    // Notices for the player, in the order they arose; taking them empties the list.
    void AddNotice(StoreNotice notice);
    std::vector<StoreNotice> TakeNotices();
    bool HasNotices() const { return !notices_.empty(); }
    // The reason of the last failed save, empty once a save has succeeded again.
    const std::string& lastSaveError() const { return lastSaveError_; }
    // Refuses every later save (with this reason): used when what cannot be read could not be copied aside.
    void ProtectFile(std::string reason);
    bool everFailedToSave() const { return everFailedToSave_; }

  private:
    using Entry = std::variant<std::string, int, float>;
    void RemoveDeadWritersTempFiles() const;
    bool Fail(const std::string& error);
    void PruneSideCopies() const;

    std::filesystem::path file_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool dirty_ = false;
    std::vector<StoreNotice> notices_;
    std::string lastSaveError_;
    bool everFailedToSave_ = false;
    std::string protectedReason_;
};

}  // namespace rr::engine
