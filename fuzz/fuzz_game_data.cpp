// Feeds arbitrary text to the game data reader ("Data/data", its string table included) and to the boot
// sequence's own string table ("Data/localString").
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "core/CoreComponents.h"
#include "core/JsonText.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "text/LocalStringDatabase.h"
#include "text/StringDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    rr::engine::Paths::SetDataDir(rr::fuzz::TempFolder("rr-fuzz-data"));
    rr::RegisterCoreComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // One engine for the run: the tables below hold no engine state between inputs.
    static rr::engine::Engine engine;
    engine.preferences().SetString("Language", "English");
    {
        rr::GameDataBase tables;
        tables.LoadDataFromText(text, "Data/data");
        (void)tables.GetRifleData(0);
        (void)rr::StringDatabase::GetString("UI_Title");
    }
    if (auto document = rr::ParseJsonText(text, "Data/localString")) {
        rr::LocalStringDatabase::Initialize(*document, rr::LanguageType::Korean, "Data/localString");
        (void)rr::LocalStringDatabase::GetStringOrOrgString("Intro_Loading1");
    }
    rr::StringDatabase::Clear();
    rr::LocalStringDatabase::Clear();
    return 0;
}
