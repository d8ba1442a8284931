/*
 * Keeps the player's name, best scores and unlocked achievements as entries in the engine's
 * preference store. Store() looks up the current engine on each call, so an engine must be running
 * before a name, score or achievement is touched. The reading and saving is done inside the call
 * itself, and the outcome is then handed to completions_ as a closure that owns the caller's done
 * and tolerates an empty one.
 */
#include "platform/services/LocalAccount.h"

#include <algorithm>
#include <charconv>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/services/CloudStorage.h"

namespace rr::platform {
namespace {

constexpr const char* kScorePrefix = "LocalLeaderboard.";
constexpr const char* kAchievementPrefix = "LocalAchievement.";
constexpr std::size_t kMaxNameLength = 32;

// Text made only of blanks has no first character to find and gives an empty string, so the second
// search is sure to succeed.
std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole text must be a number that fits 64 bits: "120" gives 120, while "", "12x" and an
// overflowing value give 0.
std::int64_t ParseScore(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

engine::Preferences& LocalAccount::Store() {
    return engine::Engine::Current().preferences();
}

std::string LocalAccount::displayName() const {
    std::string name = Store().GetString(nameKey);
    return name.empty() ? std::string(defaultName) : name;
}

// The id follows the name, so renaming the account changes it, and an unnamed player has the id of
// "Player".
std::string LocalAccount::accountId() const {
    return IdForName(displayName());
}

std::string LocalAccount::IdForName(const std::string& name) {
    std::string digest =
        Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    return "local-" + digest.substr(0, 24);
}

bool LocalAccount::Create(const std::string& name) {
    std::string trimmed = Trimmed(name);
    if (trimmed.size() > kMaxNameLength) trimmed.resize(kMaxNameLength);
    // Cutting to 32 cannot empty a name, so only blank input is refused, and the name stored
    // before then stays.
    if (trimmed.empty()) return false;
    Store().SetString(nameKey, trimmed);
    return Store().Save();
}

void LocalAccount::SignIn(bool, Done done) {
    // Set before the answer is posted, so isSignedIn() is already true when done runs.
    signedIn_ = true;
    completions_->Post([done = std::move(done)] {
        if (done) done(true);
    });
}

void LocalAccount::ReportScore(const std::string& board, std::int64_t value, Done done) {
    bool ok = IsServiceId(board);
    if (ok) {
        std::string key = kScorePrefix + board;
        std::int64_t best = ParseScore(Store().GetString(key));
        // The key test lets a first score in even at 0 or below. With 120 stored, a report of 90
        // writes nothing and still answers true; false means a refused board name or a failed
        // save.
        if (!Store().HasKey(key) || value > best) {
            Store().SetString(key, std::to_string(value));
            ok = Store().Save();
        }
    } else {
        engine::Log::Warning("LocalAccount: no leaderboard may be named like that");
    }
    completions_->Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalAccount::UnlockAchievement(const std::string& achievementId, Done done) {
    bool ok = IsServiceId(achievementId);
    // Unlocking twice skips the second save and still counts as success.
    if (ok && Store().GetInt(kAchievementPrefix + achievementId) != 1) {
        Store().SetInt(kAchievementPrefix + achievementId, 1);
        ok = Store().Save();
    }
    completions_->Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalAccount::FetchScores(const std::string& board,
                               std::function<void(bool, std::vector<ScoreEntry>)> done) {
    std::vector<ScoreEntry> entries;
    bool ok = IsServiceId(board);
    std::string key = kScorePrefix + board;
    // At most one entry comes back, the local player's own. A valid board without a score answers
    // true with an empty list, a refused name false.
    if (ok && Store().HasKey(key))
        entries.push_back({displayName(), ParseScore(Store().GetString(key)), true});
    completions_->Post([done = std::move(done), ok, entries = std::move(entries)]() mutable {
        if (done) done(ok, std::move(entries));
    });
}

void LocalAccount::FetchAchievements(std::function<void(bool, std::vector<std::string>)> done) {
    std::vector<std::string> unlocked;
    const std::string prefix = kAchievementPrefix;
    for (const std::string& key : Store().Keys())
        if (key.rfind(prefix, 0) == 0 && Store().GetInt(key) == 1)
            unlocked.push_back(key.substr(prefix.size()));
    // Sorted so the list does not depend on the order in which the store returns its keys.
    std::sort(unlocked.begin(), unlocked.end());
    completions_->Post([done = std::move(done), unlocked = std::move(unlocked)]() mutable {
        if (done) done(true, std::move(unlocked));
    });
}

}  // namespace rr::platform
