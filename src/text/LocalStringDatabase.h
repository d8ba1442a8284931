#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace rr {

// The small string table the boot sequence shows before the game data is loaded: the "locallanguageData"
// array of "Data/localString".
class LocalStringDatabase {
  public:
    static bool Initialize(LanguageType language);
    // The same from an already parsed file; `file` names it in error reports.
    static bool Initialize(const nlohmann::json& document, LanguageType language, std::string_view file);
    static std::string GetString(std::string_view key);
    static std::string GetStringOrOrgString(std::string_view key);
    static bool HasString(std::string_view key);
    static void Clear();
};

}  // namespace rr
