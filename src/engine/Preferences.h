#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rr::engine {

// The persistent key-value store (string, int and float entries). Changes stay in memory until Save, which
// replaces the file atomically (temporary file, flush, rename), so a crash leaves the old or the new store.
class Preferences {
  public:
    explicit Preferences(std::filesystem::path file);

    // Reads the file. A damaged file is moved aside (<file>.damaged-<time>) and the store starts empty.
    bool Load();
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

    const std::filesystem::path& file() const { return file_; }
    bool dirty() const { return dirty_; }
    int entryCount() const { return static_cast<int>(entries_.size()); }
    // Keeps a copy of the current file beside it (used before dropping a damaged entry).
    std::filesystem::path KeepDamagedCopy(std::string_view what) const;

  private:
    using Entry = std::variant<std::string, int, float>;
    std::filesystem::path file_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool dirty_ = false;
};

}  // namespace rr::engine
