#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace rr::server {

// The metadata kept with each saved copy (the game's own record of it).
struct SaveMeta {
    std::int64_t generation = 0;
    std::int64_t saveDate = 0;
    std::string device;
    std::int64_t level = 0;
    std::int64_t gold = 0;
    std::int64_t size = 0;
    std::string sha256;
};

struct SavedCopy {
    SaveMeta meta;
    std::vector<std::uint8_t> content;
};

struct BoardEntry {
    std::string account;
    std::string name;
    std::int64_t value = 0;
};

// Accounts, saved copies, leaderboards and achievements in one SQLite database (WAL) in the server's data
// folder. Every statement is prepared with bound values; tokens are kept only as their SHA-256.
class SaveStore {
  public:
    ~SaveStore();
    // False, with the reason in `error`, when the database cannot be opened or made.
    bool Open(const std::filesystem::path& file, std::string& error);

    struct NewAccount {
        std::string id;
        std::string token;  // "<id>.<secret>": what the client sends as its bearer token
    };
    std::optional<NewAccount> CreateAccount(const std::string& name);
    // The account a bearer token belongs to; compared in constant time.
    std::optional<std::string> Authenticate(const std::string& token);
    std::string AccountName(const std::string& account);

    std::optional<SaveMeta> SaveMetaOf(const std::string& account);
    std::optional<SavedCopy> Save(const std::string& account);
    enum class PutResult { Written, Conflict, Failed };
    // Writes the copy when the stored generation is still `expected` (0: none yet); the stored or new meta
    // in `meta` afterwards.
    PutResult PutSave(const std::string& account, std::int64_t expected, SaveMeta& meta,
                      const std::vector<std::uint8_t>& content);

    bool ReportScore(const std::string& account, const std::string& board, std::int64_t value);
    std::vector<BoardEntry> TopScores(const std::string& board, int limit);
    std::optional<std::int64_t> ScoreOf(const std::string& account, const std::string& board);
    bool Unlock(const std::string& account, const std::string& achievement);
    std::vector<std::string> Unlocked(const std::string& account);

  private:
    bool Exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace rr::server
