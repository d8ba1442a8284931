// Feeds arbitrary text to the scene and prefab reader: once as a scene file, once as a prefab that the
// scene (or itself) may include, beside the game's real prefabs.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/JsonGuard.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "match/MatchComponents.h"

namespace {
// Assets for the fuzzer: the game's own folders linked in, and Prefabs/Fuzz.json written for each input.
std::filesystem::path MakeAssets() {
    const std::filesystem::path assets = rr::fuzz::TempFolder("rr-fuzz-scene") / "assets";
    const std::filesystem::path real = RR_ASSETS_DIR;
    std::filesystem::create_directories(assets / "Prefabs");
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Prefabs")
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(real / "Prefabs"))
        std::filesystem::create_symlink(entry.path(), assets / "Prefabs" / entry.path().filename());
    return assets;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    rr::engine::Paths::SetDataDir(rr::fuzz::TempFolder("rr-fuzz-scene") / "data");
    rr::engine::Paths::SetAssetsDir(MakeAssets());
    rr::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rr::engine::Engine engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path prefab = rr::engine::Paths::AssetsDir() / "Prefabs" / "Fuzz.json";
    std::ofstream(prefab, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));

    engine.resources().Unload("Prefabs/Fuzz");
    (void)engine.resources().LoadPrefab("Prefabs/Fuzz");
    engine.resources().Unload("Prefabs/Fuzz");
    if (auto document = rr::engine::ParseJson(text, "Scenes/Fuzz.json")) {
        std::vector<std::unique_ptr<rr::engine::Node>> roots;
        rr::engine::SceneFormat::ReadScene(*document, "Scenes/Fuzz.json", roots);
    }
    engine.resources().Unload("Prefabs/Fuzz");
    return 0;
}
