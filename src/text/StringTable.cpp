/*
 * Turns a JSON array into a map from key to text for one language and answers lookups from it.
 * Load stores the texts as written; line breaks are expanded on each lookup in Find, which both
 * GetString variants go through. Before Load or SetEmpty, and after Clear, there is no map at all,
 * and lookups then behave as for an unknown key.
 */
#include "text/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/JsonGuard.h"
#include "engine/Log.h"

namespace rr {

// False only when `entries` is not an array. Bad entries are logged and skipped, and the result is
// still true.
bool StringTable::Load(const nlohmann::json& entries, LanguageType language, std::string_view label,
                       std::string_view file) {
    // Replaces the old map before any check, so a failed load keeps no texts of the previous
    // language.
    texts_.emplace();
    if (!entries.is_array()) {
        engine::Log::Error(std::string(file) + ": the string table is not an array");
        return false;
    }
    engine::Log::Info("Start LanguageData. Total Count [" + std::to_string(entries.size()) + "] (" +
                      std::string(label) + ")");
    const std::string column = EnumName(language);
    bool clean = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& entry = entries[i];
        std::string where = std::string(file) + ": entry " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("StrKey") || !entry["StrKey"].is_string()) {
            engine::Log::Error(where + ": \"StrKey\" is missing or not a text");
            clean = false;
            continue;
        }
        // A key that occurs twice keeps its last usable text.
        const std::string key = entry["StrKey"].get<std::string>();
        const nlohmann::json* text = nullptr;
        if (auto it = entry.find(column); it != entry.end() && it->is_string())
            text = &*it;
        else if (auto english = entry.find("English"); english != entry.end() && english->is_string())
            text = &*english;
        if (text == nullptr) {
            engine::Log::Error(where + " (\"" + engine::QuoteText(key) + "\"): neither \"" + column +
                               "\" nor \"English\" is a text");
            clean = false;
            continue;
        }
        (*texts_)[key] = text->get<std::string>();
    }
    engine::Log::Info("Complete LanguageData. Total Count [" + std::to_string(texts_->size()) + "] (" +
                      std::string(label) + ").");
    if (!clean) engine::Log::Warning(std::string(file) + ": some string entries were skipped");
    return true;
}

// A backslash before any other character, or at the end, stays: two backslashes and an n give one
// backslash and a line break.
std::string StringTable::ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<std::string> StringTable::Find(std::string_view key) const {
    if (!texts_) return std::nullopt;
    auto it = texts_->find(key);
    if (it == texts_->end()) return std::nullopt;
    return ExpandLineBreaks(it->second);
}

std::string StringTable::GetString(std::string_view key) const {
    if (auto text = Find(key)) return *text;
    return "[STRING]";
}

std::string StringTable::GetStringOrOrgString(std::string_view key) const {
    if (auto text = Find(key)) return *text;
    // The key gets the same expansion, so a text used as its own key still breaks its lines.
    return ExpandLineBreaks(key);
}

}  // namespace rr
