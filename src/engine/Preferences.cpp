#include "engine/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/JsonGuard.h"
#include "engine/Log.h"

namespace rr::engine {
namespace {

constexpr const char* kFormat = "riflerange-prefs";
constexpr int kVersion = 1;

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes to a temporary file beside the target, flushes it to disk and renames it over the target.
bool AtomicReplace(const std::filesystem::path& file, const std::string& data, std::string& error) {
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return error = std::strerror(errno), false;
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

bool Preferences::Load() {
    entries_.clear();
    dirty_ = false;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return true;  // no store yet
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();

    std::string problem;
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problem = "not valid JSON";
    } else if (problem = JsonNestingProblem(text); !problem.empty()) {
        // refused as it stands, before anything walks it
    } else if (!document.is_object() || !document.contains("format") || document["format"] != kFormat) {
        problem = "not a preference store";
    } else if (!document.contains("entries") || !document["entries"].is_object()) {
        problem = "member \"entries\" missing";
    } else {
        for (const auto& [key, value] : document["entries"].items()) {
            if (value.is_object() && value.size() == 1) {
                if (value.contains("s") && value["s"].is_string()) {
                    entries_[key] = value["s"].get<std::string>();
                    continue;
                }
                if (value.contains("i") && value["i"].is_number_integer()) {
                    entries_[key] = value["i"].get<int>();
                    continue;
                }
                if (value.contains("f") && value["f"].is_number()) {
                    entries_[key] = value["f"].get<float>();
                    continue;
                }
            }
            problem = "entry \"" + QuoteText(key) + "\" is malformed";
            break;
        }
    }
    if (problem.empty()) return true;

    entries_.clear();
    std::filesystem::path aside = KeepDamagedCopy("");
    Log::Error("Preference store " + file_.string() + " is damaged (" + problem + "); kept as " +
               aside.string() + ", starting empty");
    return false;
}

std::filesystem::path Preferences::KeepDamagedCopy(std::string_view what) const {
    std::filesystem::path aside = file_;
    aside += ".damaged-" + TimeStamp();
    if (!what.empty()) aside += "-" + std::string(what);
    std::filesystem::path unique = aside;
    for (int n = 1; std::filesystem::exists(unique); ++n) {
        unique = aside;
        unique += "." + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::copy_file(file_, unique, error);
    if (error) Log::Error("Could not keep a copy of " + file_.string() + ": " + error.message());
    return unique;
}

bool Preferences::Save() {
    nlohmann::json entries = nlohmann::json::object();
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
    if (!AtomicReplace(file_, document.dump(1), error)) {
        Log::Error("Could not save the preference store " + file_.string() + ": " + error);
        return false;
    }
    dirty_ = false;
    return true;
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
