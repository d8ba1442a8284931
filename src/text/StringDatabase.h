#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace rr {

// The main string table: the "languageData" array of the game data file, in the language of the texts.
class StringDatabase {
  public:
    // Reads data["languageData"] in the session's language (GameManager::defalutLanguage).
    static bool Initialize(const nlohmann::json& data);
    static bool Initialize(const nlohmann::json& data, LanguageType language);
    // The text of a key, or "[STRING]" when there is none; "\n" pairs become line breaks.
    static std::string GetString(std::string_view key);
    // As GetString, but an unknown key gives the key itself.
    static std::string GetStringOrOrgString(std::string_view key);
    static bool HasString(std::string_view key);
    static int count();
    // Forgets the table (lookups give "[STRING]" until the next Initialize).
    static void Clear();
};

}  // namespace rr
