#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "text/CountryCodeData.h"

namespace rr {

// The country table "Data/iso3166-1": the flag shown beside a player's name in two-player matches.
class CountryCodeDatabase {
  public:
    // Loads the table; false (reported) when the file is missing or malformed.
    static bool Initialize();
    static bool Initialize(const nlohmann::json& document, std::string_view file);
    // The first country whose two-letter code matches, ignoring letter case; null when none does.
    static const CountryCodeData* GetCountryCodeData(std::string_view a2Code);
    // That country's flag sprite, or "none".
    static std::string GetNationalFlagName(std::string_view a2Code);
    static const std::vector<CountryCodeData>& countries();
};

}  // namespace rr
