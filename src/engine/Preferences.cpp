/*
 * Keeps string, int and float entries in a sorted map and stores them as one JSON document. Load
 * replaces whatever is in memory, so it belongs before the first setter; the setters change just
 * the map and the dirty flag until Save writes everything. Damage found by Load goes through
 * KeepDamagedCopy and ends as a notice for the player; if no copy could be made, ProtectFile
 * blocks Save so that the file on disk survives. Failed saves meet in Fail, which leaves entries
 * and dirty flag alone, so calling Save again is a retry.
 */
#include "engine/Preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/JsonGuard.h"
#include "engine/Log.h"

namespace rr::engine {
namespace {

constexpr const char* kFormat = "riflerange-prefs";
constexpr int kVersion = 1;

// UTC in a form without colons or spaces, fit for a file name, such as 20240131T235959Z. Its
// resolution is one second, so two copies can get the same stamp; KeepDamagedCopy numbers them
// apart.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A file size limit would otherwise kill the game with SIGXFSZ in the middle of a save; ignored, the write
// fails with EFBIG and is reported like any other failed save.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The signal is ignored only where the default action is still in place, so a handler
        // installed elsewhere in the process is kept.
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
    });
}

// Signal 0 delivers nothing and just tests whether the process exists. EPERM means it exists but
// belongs to someone else, so it counts as alive. Zero and negative numbers are refused first
// because kill would take them as process groups.
bool WriterAlive(long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

bool Preferences::Load() {
    // A second Load also lifts the protection set by an earlier one. Pending notices and the
    // record of failed saves are kept.
    entries_.clear();
    dirty_ = false;
    protectedReason_.clear();
    RemoveDeadWritersTempFiles();
    std::ifstream in(file_, std::ios::binary);
    if (!in) return true;  // no store yet
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();

    std::string problem;
    // With exceptions turned off, a syntax error comes back as a discarded value and is handled
    // like the other problems below.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problem = "not valid JSON";
    } else if (problem = JsonNestingProblem(text); !problem.empty()) {
        // refused as it stands, before anything walks it
    } else if (!document.is_object()) {
        problem = "not a JSON object";
    } else if (!document.contains("format") || !document["format"].is_string() ||
               document["format"].get_ref<const std::string&>() != kFormat) {
        problem = "member \"format\" is not \"" + std::string(kFormat) + "\"";
    } else if (!document.contains("entries") || !document["entries"].is_object()) {
        problem = "member \"entries\" missing or not an object";
    }
    if (!problem.empty()) {
        // The copy is made before anything else can happen to the store. The damaged file itself
        // stays in place until the next successful Save replaces it.
        std::filesystem::path aside = KeepDamagedCopy("");
        if (aside.empty()) {
            // Without a copy the file must not be replaced: it may be all the player has.
            ProtectFile("the unreadable store " + file_.string() + " could not be copied aside");
        }
        Log::Error("Preference store " + file_.string() + " is damaged (" + problem + "); kept as " +
                   (aside.empty() ? std::string("(no copy)") : aside.string()) + ", starting empty");
        AddNotice({StoreNotice::Kind::DamagedStore, problem, aside});
        return false;
    }

    std::vector<std::string> dropped;
    for (const auto& [key, value] : document["entries"].items()) {
        // An entry is an object with one member whose name gives the type, for example {"i": 5} or
        // {"s": "abc"}. Whatever does not reach a continue below ends up in the dropped list.
        if (value.is_object() && value.size() == 1) {
            const std::string& form = value.begin().key();
            const nlohmann::json& content = value.begin().value();
            if (form == "s" && content.is_string()) {
                entries_[key] = content.get<std::string>();
                continue;
            }
            // The parser holds non-negative integers as unsigned and negative ones as signed, so
            // each has its own range check before the narrowing. 3000000000 is above the int
            // maximum of 2147483647 and the entry is dropped rather than wrapped.
            if (form == "i" && content.is_number_unsigned()) {
                if (content.get<std::uint64_t>() <=
                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    entries_[key] = static_cast<int>(content.get<std::uint64_t>());
                    continue;
                }
            } else if (form == "i" && content.is_number_integer()) {
                auto wide = content.get<std::int64_t>();
                if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
                    entries_[key] = static_cast<int>(wide);
                    continue;
                }
            }
            // Whole numbers are accepted here too, so {"f": 2} loads as 2.0. The size is compared
            // as a double because converting a value beyond the float range, such as 1e300, would
            // be undefined.
            if (form == "f" && content.is_number()) {
                double wide = content.get<double>();
                if (std::abs(wide) <= std::numeric_limits<float>::max()) {
                    entries_[key] = static_cast<float>(wide);
                    continue;
                }
            }
        }
        dropped.push_back(key);
    }
    if (dropped.empty()) return true;

    // The dropped entries live on in the copy; nothing else of the store is lost.
    std::filesystem::path aside = KeepDamagedCopy("entries");
    if (aside.empty()) ProtectFile("the store's unreadable entries could not be copied aside");
    std::string names;
    // The notice names at most five entries and counts the rest: seven dropped entries give five
    // names and "and 2 more". The log below gets every name.
    for (std::size_t i = 0; i < dropped.size() && i < 5; ++i)
        names += (i > 0 ? ", \"" : "\"") + QuoteText(dropped[i]) + "\"";
    if (dropped.size() > 5) names += " and " + std::to_string(dropped.size() - 5) + " more";
    for (const std::string& key : dropped)
        Log::Error("Preference store " + file_.string() + ": entry \"" + QuoteText(key) +
                   "\" is malformed and was dropped (kept in " + aside.string() + ")");
    AddNotice({StoreNotice::Kind::DroppedEntries,
               std::to_string(dropped.size()) + " unreadable entr" + (dropped.size() == 1 ? "y" : "ies") +
                   " (" + names + ")",
               aside});
    return false;
}

std::filesystem::path Preferences::KeepDamagedCopy(std::string_view what) const {
    std::filesystem::path aside = file_;
    aside += ".damaged-" + TimeStamp();
    if (!what.empty()) aside += "-" + std::string(what);
    // Tries the plain name first, then .1, .2 and so on until one is free, so an earlier copy is
    // not overwritten.
    std::filesystem::path unique = aside;
    for (int n = 1; std::filesystem::exists(unique); ++n) {
        unique = aside;
        unique += "." + std::to_string(n);
    }
    std::error_code error;
    // The error code form does not throw on a failed copy. Callers must check for the empty path
    // and protect the store, as Load does.
    std::filesystem::copy_file(file_, unique, error);
    if (error) {
        Log::Error("Could not keep a copy of " + file_.string() + ": " + error.message());
        return {};
    }
    // Pruning waits until the new copy exists, so a failed copy costs none of the older ones.
    PruneSideCopies();
    return unique;
}

// A temporary file carries its writer's process id after the prefix, as in prefs.json.tmp-1234. It
// is removed only if that process is gone, since a living one may be in the middle of its save. If
// the id has been reused by another process, the file simply stays until a later Load.
void Preferences::RemoveDeadWritersTempFiles() const {
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::path dir =
        file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
        std::string name = item.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string digits = name.substr(prefix.size());
        // Names that do not end in a plain number are left alone. Nine digits at most keep
        // std::stol within the range of long, so it cannot throw.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 9)
            continue;
        long pid = std::stol(digits);
        if (pid == static_cast<long>(::getpid()) || WriterAlive(pid)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(item.path(), removeError))
            Log::Info("Removed " + item.path().string() + ", left by a save that never finished");
    }
}

void Preferences::PruneSideCopies() const {
    const std::string prefix = file_.filename().string() + ".damaged-";
    std::error_code error;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> copies;
    std::filesystem::path dir =
        file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
        if (item.path().filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code timeError;
        auto time = std::filesystem::last_write_time(item.path(), timeError);
        // If the time cannot be read, last_write_time returns the smallest time value, so that
        // copy sorts as the oldest and is among the first to go.
        copies.emplace_back(time, item.path());
    }
    if (static_cast<int>(copies.size()) <= kMaxSideCopies) return;
    // Newest first, with equal times ordered by name so the result does not depend on the order of
    // the directory listing. Everything from index kMaxSideCopies on is then deleted.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    for (std::size_t i = kMaxSideCopies; i < copies.size(); ++i) {
        std::error_code removeError;
        std::filesystem::remove(copies[i].second, removeError);
    }
}

void Preferences::ProtectFile(std::string reason) {
    // Save tests this text for being empty, so the reason must not be empty or nothing is
    // protected.
    protectedReason_ = std::move(reason);
}

bool Preferences::Save() {
    IgnoreFileSizeSignal();
    if (!protectedReason_.empty()) return Fail(protectedReason_);
    nlohmann::json entries = nlohmann::json::object();
    // Writes the one-member form that Load expects; the member names here and there must change
    // together.
    for (const auto& [key, value] : entries_) {
        if (auto* s = std::get_if<std::string>(&value))
            entries[key] = {{"s", *s}};
        else if (auto* i = std::get_if<int>(&value))
            entries[key] = {{"i", *i}};
        else
            entries[key] = {{"f", std::get<float>(value)}};
    }
    nlohmann::json document = {{"format", kFormat}, {"version", kVersion}, {"entries", entries}};
    std::error_code dirError;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), dirError);
    std::string error;
    // The replace handler turns invalid UTF-8 in a string into the replacement character. With the
    // default handler, dump would throw and one bad string would stop the whole save.
    if (!ReplaceFileAtomically(file_, document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace),
                               error))
        return Fail(error);
    lastSaveError_.clear();
    dirty_ = false;
    return true;
}

// Every failure is logged and remembered, but only the first adds a notice, so repeated retries do
// not flood the player with messages. The flag is not reset by a later success.
bool Preferences::Fail(const std::string& error) {
    Log::Error("Could not save the preference store " + file_.string() + ": " + error);
    lastSaveError_ = error;
    if (!everFailedToSave_) AddNotice({StoreNotice::Kind::SaveFailed, error, file_});
    everFailedToSave_ = true;
    return false;
}

void Preferences::AddNotice(StoreNotice notice) {
    notices_.push_back(std::move(notice));
}

std::vector<StoreNotice> Preferences::TakeNotices() {
    return std::exchange(notices_, {});
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    return keys;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    entries_[std::string(key)] = std::string(value);
    dirty_ = true;
}
void Preferences::SetInt(std::string_view key, int value) {
    entries_[std::string(key)] = value;
    dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
    entries_[std::string(key)] = value;
    dirty_ = true;
}

// The map's transparent comparison lets a string_view be looked up without building a string. An
// entry of another type counts as absent: GetString on an int entry gives the default, not the
// number as text. GetInt and GetFloat follow the same rule.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

bool Preferences::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

// Deleting a missing key leaves the store unmarked, so it causes no needless save.
void Preferences::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

void Preferences::DeleteAll() {
    entries_.clear();
    dirty_ = true;
}

}  // namespace rr::engine
