#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace rr {

// One language column of a string table: entries {"StrKey": key, "English": text, "Korean": text, ...}.
class StringTable {
  public:
    // Reads the entries for one language; an entry without that column takes its English text. `label`
    // names the table in the log ("Data/LanguageData"), `file` names the file in error reports.
    bool Load(const nlohmann::json& entries, LanguageType language, std::string_view label,
              std::string_view file);
    // Forgets every text (lookups then give "[STRING]").
    void Clear() { texts_.reset(); }
    void SetEmpty() { texts_.emplace(); }

    // The text with each backslash-n pair turned into a line break, or none when the key is unknown.
    std::optional<std::string> Find(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    std::string GetStringOrOrgString(std::string_view key) const;
    int count() const { return texts_ ? static_cast<int>(texts_->size()) : 0; }

    static std::string ExpandLineBreaks(std::string_view text);

  private:
    std::optional<std::map<std::string, std::string, std::less<>>> texts_;
};

}  // namespace rr
