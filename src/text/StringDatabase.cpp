/*
 * Keeps one shared string table that Initialize fills and the other methods read. The document
 * must hold the array; without it the table becomes empty and texts loaded before are gone.
 */
#include "text/StringDatabase.h"

#include <nlohmann/json.hpp>

#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "text/StringTable.h"

namespace rr {

namespace {
StringTable& Table() {
    static StringTable table;
    return table;
}
}  // namespace

bool StringDatabase::Initialize(const nlohmann::json& data) {
    // Instance is asked for only when an engine exists; without an engine or a session the system
    // language decides.
    GameManager* session = engine::Engine::HasCurrent() ? GameManager::Instance() : nullptr;
    return Initialize(data, session != nullptr ? session->defalutLanguage : Common::GetSystemLanguage());
}

bool StringDatabase::Initialize(const nlohmann::json& data, LanguageType language) {
    // A const json must not be indexed with a missing key, so contains comes first.
    if (!data.is_object() || !data.contains("languageData")) {
        engine::Log::Error("Data/data: \"languageData\" is missing");
        Table().SetEmpty();
        return false;
    }
    return Table().Load(data["languageData"], language, "Data/LanguageData", "Data/data \"languageData\"");
}

std::string StringDatabase::GetString(std::string_view key) {
    return Table().GetString(key);
}
std::string StringDatabase::GetStringOrOrgString(std::string_view key) {
    return Table().GetStringOrOrgString(key);
}
bool StringDatabase::HasString(std::string_view key) {
    return Table().Find(key).has_value();
}
int StringDatabase::count() {
    return Table().count();
}
void StringDatabase::Clear() {
    Table().Clear();
}

}  // namespace rr
