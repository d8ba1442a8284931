/*
 * Loads the country table from JSON into one shared list and looks countries up by their a2Code.
 * Initialize has to run before the lookups, which until then find nothing. Each call replaces the
 * list; faulty entries are logged and left out, while the good ones stay usable even when the
 * result is false.
 */
#include "text/CountryCodeDatabase.h"

#include <cctype>

#include "core/JsonText.h"
#include "engine/Log.h"

namespace rr {

namespace {
constexpr std::string_view kPath = "Data/iso3166-1";

std::vector<CountryCodeData>& List() {
    static std::vector<CountryCodeData> list;
    return list;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ReadText(const nlohmann::json& entry, const char* key, std::string& out, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) {
        engine::Log::Error(where + ": \"" + key + "\" is missing or not a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}
}  // namespace

bool CountryCodeDatabase::Initialize() {
    auto document = LoadJsonResource(kPath);
    if (!document) {
        // A failed load also empties the list, so entries of an earlier call do not linger.
        List().clear();
        return false;
    }
    return Initialize(*document, kPath);
}

bool CountryCodeDatabase::Initialize(const nlohmann::json& document, std::string_view file) {
    List().clear();
    if (!document.is_object() || !document.contains("countryCode") || !document["countryCode"].is_array()) {
        engine::Log::Error(std::string(file) + ": \"countryCode\" is missing or not an array");
        return false;
    }
    const nlohmann::json& entries = document["countryCode"];
    engine::Log::Info("Start CountryCodeData. Total Count [" + std::to_string(entries.size()) +
                      "] (Data/countryCode)");
    // Turns false at the first faulty entry without ending the loop: three entries with a broken
    // second one leave two in the list and return false.
    bool clean = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& entry = entries[i];
        std::string where = std::string(file) + ": countryCode[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            engine::Log::Error(where + ": not an object");
            clean = false;
            continue;
        }
        CountryCodeData data;
        bool ok = true;
        if (auto it = entry.find("nCode"); it != entry.end() && it->is_number_integer()) {
            data.nCode = it->get<int>();
        } else {
            engine::Log::Error(where + ": \"nCode\" is missing or not an integer");
            ok = false;
        }
        // ReadText stands left of && so that it runs even after a failure; an entry lacking both
        // name and spriteName gets both errors logged in one pass.
        ok = ReadText(entry, "name", data.name, where) && ok;
        ok = ReadText(entry, "a2Code", data.a2Code, where) && ok;
        ok = ReadText(entry, "spriteName", data.spriteName, where) && ok;
        if (!ok) {
            clean = false;
            continue;
        }
        List().push_back(std::move(data));
    }
    engine::Log::Info("Complete CountryCodeData. Total Count [" + std::to_string(List().size()) +
                      "] (Data/countryCode).");
    return clean;
}

// The first match wins if a code occurs twice. The pointer leads into the shared list, so it must
// not be kept across another Initialize.
const CountryCodeData* CountryCodeDatabase::GetCountryCodeData(std::string_view a2Code) {
    for (const CountryCodeData& data : List())
        if (SameIgnoringCase(data.a2Code, a2Code)) return &data;
    return nullptr;
}

// An unknown code gives the text "none" rather than an empty name.
std::string CountryCodeDatabase::GetNationalFlagName(std::string_view a2Code) {
    const CountryCodeData* data = GetCountryCodeData(a2Code);
    return data != nullptr ? data->spriteName : "none";
}

const std::vector<CountryCodeData>& CountryCodeDatabase::countries() {
    return List();
}

}  // namespace rr
