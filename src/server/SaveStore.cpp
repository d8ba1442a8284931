/*
 * Keeps accounts, saved copies, scores and achievements in SQLite through one connection that the
 * public methods share. Open has to succeed before any of the others is called. Each of them then
 * takes the mutex, prepares a Statement, binds its values and steps it. The lock is declared
 * before the Statement, so the statement is finalised while the lock is still held. The mutex is
 * not recursive, so a method holding it must not call another one that locks.
 */
#include "server/SaveStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <array>

namespace rr::server {
namespace {

std::array<unsigned char, 32> Sha256(const std::string& text) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// Gives two lowercase hex digits per random byte, so RandomHex(16) is 32 characters long. Hex
// never contains a dot, which lets Authenticate split a token at its first one.
std::optional<std::string> RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return std::nullopt;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        // The high half comes first: byte 0xA7 becomes "a7".
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    // A failed prepare leaves ok_ false, and every later Bind, Row and Run then does nothing.
    // Callers can chain binds and check only the final step.
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive the call.
    // Indexes start at 1, while the column numbers of the readers below start at 0.
    Statement& Bind(int index, const std::string& text) {
        ok_ = ok_ && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
        return *this;
    }
    Statement& BindBlob(int index, const void* data, std::size_t size) {
        // An empty vector may hand over a null pointer, which SQLite would bind as NULL and the
        // NOT NULL columns would refuse. Any non-null pointer with size 0 stores an empty blob
        // instead.
        ok_ = ok_ &&
              sqlite3_bind_blob64(stmt_, index, size == 0 ? "" : data, size, SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // True while a row is there.
    bool Row() {
        if (!ok_) return false;
        int rc = sqlite3_step(stmt_);
        // Running out of rows keeps ok_ true and an error clears it, so after a false result ok()
        // tells an absent row from a failed read. PutSave depends on that difference.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) ok_ = false;
        return rc == SQLITE_ROW;
    }
    // Steps once, which is enough for the inserts and upserts here because they return no rows.
    bool Run() {
        if (!ok_) return false;
        int rc = sqlite3_step(stmt_);
        ok_ = rc == SQLITE_DONE || rc == SQLITE_ROW;
        return ok_;
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The length comes from SQLite rather than from a terminator, so text with embedded zero
        // bytes survives. A NULL column reads as an empty string.
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : "";
    }
    std::vector<std::uint8_t> Blob(int column) {
        auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
        // SQLite returns a null pointer for an empty blob as well as for NULL; both become an
        // empty vector.
        return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
    }
    bool ok() const { return ok_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

}  // namespace

SaveStore::~SaveStore() {
    if (db_) sqlite3_close(db_);
}

// Takes no lock itself: PutSave calls it with the mutex already held.
bool SaveStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SaveStore::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error code is not examined here, since a folder that could not be made shows up as a
    // failure to open the database just below.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually leaves a handle even when opening fails. The message is read from it, and
        // the destructor closes it later.
        error = "cannot open " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // Runs at every start, so each CREATE has IF NOT EXISTS. Existing tables are left as they are:
    // a column added to this text would not reach a database made earlier.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS accounts(id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash BLOB NOT "
        "NULL);"
        "CREATE TABLE IF NOT EXISTS saves(account TEXT PRIMARY KEY, generation INTEGER NOT NULL,"
        " save_date INTEGER NOT NULL, device TEXT NOT NULL, level INTEGER NOT NULL, gold INTEGER NOT NULL,"
        " size INTEGER NOT NULL, sha256 TEXT NOT NULL, content BLOB NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores(account TEXT NOT NULL, board TEXT NOT NULL, value INTEGER NOT "
        "NULL,"
        " PRIMARY KEY(account, board));"
        "CREATE TABLE IF NOT EXISTS achievements(account TEXT NOT NULL, id TEXT NOT NULL,"
        " PRIMARY KEY(account, id));";
    if (!Exec(schema)) {
        error = "cannot set up " + file.string() + ": " + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::optional<SaveStore::NewAccount> SaveStore::CreateAccount(const std::string& name) {
    auto id = RandomHex(16);
    // The 32 random bytes become 64 hex characters, and the hash covers that text, not the raw
    // bytes. Authenticate must hash the same form. The whole token is 32 + 1 + 64 = 97 characters,
    // well under the 256 accepted there.
    auto secret = RandomHex(32);
    if (!id || !secret) return std::nullopt;
    auto hash = Sha256(*secret);
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO accounts(id, name, token_hash) VALUES(?, ?, ?)");
    insert.Bind(1, *id).Bind(2, name).BindBlob(3, hash.data(), hash.size());
    if (!insert.Run()) return std::nullopt;
    // The only time the secret leaves this class; afterwards just its hash remains, so a lost
    // token cannot be read back.
    return NewAccount{*id, *id + "." + *secret};
}

std::optional<std::string> SaveStore::Authenticate(const std::string& token) {
    auto dot = token.find('.');
    // Both halves must be present: "ab12." has its dot at 4 and size 5, so 4 + 1 >= 5 refuses it.
    // The length cap keeps oversized input from being hashed.
    if (dot == std::string::npos || dot == 0 || dot + 1 >= token.size() || token.size() > 256)
        return std::nullopt;
    std::string id = token.substr(0, dot);
    auto offered = Sha256(token.substr(dot + 1));
    std::vector<std::uint8_t> stored;
    {
        std::lock_guard lock(mutex_);
        Statement select(db_, "SELECT token_hash FROM accounts WHERE id = ?");
        select.Bind(1, id);
        if (select.Row()) stored = select.Blob(0);
    }
    // An unknown id is compared against a dummy, so the answer takes as long either way.
    std::array<unsigned char, 32> dummy{};
    const void* against = stored.size() == offered.size() ? stored.data() : dummy.data();
    bool match = CRYPTO_memcmp(against, offered.data(), offered.size()) == 0;
    // The size is tested again so that a comparison with the dummy can never count as a login.
    if (!match || stored.size() != offered.size()) return std::nullopt;
    return id;
}

std::string SaveStore::AccountName(const std::string& account) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT name FROM accounts WHERE id = ?");
    select.Bind(1, account);
    return select.Row() ? select.Text(0) : std::string();
}

std::optional<SaveMeta> SaveStore::SaveMetaOf(const std::string& account) {
    std::lock_guard lock(mutex_);
    Statement select(
        db_, "SELECT generation, save_date, device, level, gold, size, sha256 FROM saves WHERE account = ?");
    select.Bind(1, account);
    if (!select.Row()) return std::nullopt;
    // The values are taken by position, so the column list must keep the order of SaveMeta's
    // fields. Save and PutSave rely on the same order.
    return SaveMeta{select.Int(0), select.Int(1), select.Text(2), select.Int(3),
                    select.Int(4), select.Int(5), select.Text(6)};
}

std::optional<SavedCopy> SaveStore::Save(const std::string& account) {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT generation, save_date, device, level, gold, size, sha256, content FROM saves "
                     "WHERE account = ?");
    select.Bind(1, account);
    if (!select.Row()) return std::nullopt;
    return SavedCopy{SaveMeta{select.Int(0), select.Int(1), select.Text(2), select.Int(3), select.Int(4),
                              select.Int(5), select.Text(6)},
                     select.Blob(7)};
}

SaveStore::PutResult SaveStore::PutSave(const std::string& account, std::int64_t expected, SaveMeta& meta,
                                        const std::vector<std::uint8_t>& content) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock before the read, so no other connection can change the
    // generation between the check and the upsert.
    if (!Exec("BEGIN IMMEDIATE")) return PutResult::Failed;
    // Stays 0 when the account has no copy yet, which matches an `expected` of 0 for a first
    // upload.
    std::int64_t stored = 0;
    SaveMeta current;
    {
        Statement select(
            db_,
            "SELECT generation, save_date, device, level, gold, size, sha256 FROM saves WHERE account = ?");
        select.Bind(1, account);
        if (select.Row()) {
            current = SaveMeta{select.Int(0), select.Int(1), select.Text(2), select.Int(3),
                               select.Int(4), select.Int(5), select.Text(6)};
            stored = current.generation;
        }
        if (!select.ok()) {
            Exec("ROLLBACK");
            return PutResult::Failed;
        }
    }
    // With generation 4 stored, two devices may both send expected 4. The first writes generation
    // 5; the second finds 5, gets Conflict and receives the stored metadata in `meta`.
    if (stored != expected) {
        Exec("ROLLBACK");
        meta = current;
        return PutResult::Conflict;
    }
    // The caller's own generation is overwritten; the other fields, size and sha256 included, are
    // stored as passed in.
    meta.generation = stored + 1;
    Statement upsert(
        db_,
        "INSERT INTO saves(account, generation, save_date, device, level, gold, size, sha256, content)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(account) DO UPDATE SET"
        " generation = excluded.generation, save_date = excluded.save_date, device = excluded.device,"
        " level = excluded.level, gold = excluded.gold, size = excluded.size,"
        " sha256 = excluded.sha256, content = excluded.content");
    upsert.Bind(1, account)
        .Bind(2, meta.generation)
        .Bind(3, meta.saveDate)
        .Bind(4, meta.device)
        .Bind(5, meta.level)
        .Bind(6, meta.gold)
        .Bind(7, meta.size)
        .Bind(8, meta.sha256)
        .BindBlob(9, content.data(), content.size());
    if (!upsert.Run() || !Exec("COMMIT")) {
        // Also needed when COMMIT itself fails: a transaction left open on this shared connection
        // would make the next BEGIN fail.
        Exec("ROLLBACK");
        return PutResult::Failed;
    }
    return PutResult::Written;
}

bool SaveStore::ReportScore(const std::string& account, const std::string& board, std::int64_t value) {
    std::lock_guard lock(mutex_);
    Statement upsert(db_,
                     "INSERT INTO scores(account, board, value) VALUES(?, ?, ?) ON CONFLICT(account, board)"
                     " DO UPDATE SET value = max(value, excluded.value)");
    upsert.Bind(1, account).Bind(2, board).Bind(3, value);
    return upsert.Run();
}

// Equal scores are ordered by account id, which keeps the ranking stable between calls. The join
// leaves out scores whose account has no row.
std::vector<BoardEntry> SaveStore::TopScores(const std::string& board, int limit) {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT scores.account, accounts.name, scores.value FROM scores JOIN accounts"
                     " ON accounts.id = scores.account WHERE scores.board = ? ORDER BY scores.value DESC,"
                     " scores.account LIMIT ?");
    select.Bind(1, board).Bind(2, static_cast<std::int64_t>(limit));
    std::vector<BoardEntry> entries;
    while (select.Row())
        entries.push_back({select.Text(0), select.Text(1), select.Int(2)});
    return entries;
}

// An empty result keeps "no score" distinct from a score of 0.
std::optional<std::int64_t> SaveStore::ScoreOf(const std::string& account, const std::string& board) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT value FROM scores WHERE account = ? AND board = ?");
    select.Bind(1, account).Bind(2, board);
    if (!select.Row()) return std::nullopt;
    return select.Int(0);
}

bool SaveStore::Unlock(const std::string& account, const std::string& achievement) {
    std::lock_guard lock(mutex_);
    // Unlocking the same achievement again hits the primary key, is ignored and still counts as
    // success.
    Statement insert(db_, "INSERT OR IGNORE INTO achievements(account, id) VALUES(?, ?)");
    insert.Bind(1, account).Bind(2, achievement);
    return insert.Run();
}

std::vector<std::string> SaveStore::Unlocked(const std::string& account) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT id FROM achievements WHERE account = ? ORDER BY id");
    select.Bind(1, account);
    std::vector<std::string> ids;
    while (select.Row())
        ids.push_back(select.Text(0));
    return ids;
}

}  // namespace rr::server
