/*
 * Holds one string table for a single language, filled from a JSON document and read by key.
 * Initialize finds the array in the document and hands it to StringTable::Load; the lookups only
 * pass on to that same table. Each failing path leaves an empty table, so texts of an earlier load
 * do not survive it.
 */
#include "text/LocalStringDatabase.h"

#include "core/JsonText.h"
#include "engine/Log.h"
#include "text/StringTable.h"

namespace rr {

namespace {
constexpr std::string_view kPath = "Data/localString";

// Built on first use, so calls during static initialization find a finished table.
StringTable& Table() {
    static StringTable table;
    return table;
}
}  // namespace

bool LocalStringDatabase::Initialize(LanguageType language) {
    auto document = LoadJsonResource(kPath);
    if (!document) {
        Table().SetEmpty();
        return false;
    }
    return Initialize(*document, language, kPath);
}

bool LocalStringDatabase::Initialize(const nlohmann::json& document, LanguageType language,
                                     std::string_view file) {
    if (!document.is_object() || !document.contains("locallanguageData")) {
        engine::Log::Error(std::string(file) + ": \"locallanguageData\" is missing");
        Table().SetEmpty();
        return false;
    }
    return Table().Load(document["locallanguageData"], language, "Data/locallanguageData",
                        std::string(file) + " \"locallanguageData\"");
}

std::string LocalStringDatabase::GetString(std::string_view key) {
    return Table().GetString(key);
}
std::string LocalStringDatabase::GetStringOrOrgString(std::string_view key) {
    return Table().GetStringOrOrgString(key);
}
bool LocalStringDatabase::HasString(std::string_view key) {
    return Table().Find(key).has_value();
}
void LocalStringDatabase::Clear() {
    Table().Clear();
}

}  // namespace rr
