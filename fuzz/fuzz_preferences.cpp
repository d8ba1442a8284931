// Feeds arbitrary bytes to the preference store as its file, as if it had been edited or damaged.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    rr::engine::Paths::SetDataDir(rr::fuzz::TempFolder("rr-fuzz-prefs"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = rr::fuzz::TempFolder("rr-fuzz-prefs");
    const std::filesystem::path file = folder / "prefs.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rr::engine::Preferences prefs(file);
    prefs.Load();
    // A damaged store is copied aside: clear the copies so the folder stays small.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path() != file) std::filesystem::remove_all(entry.path());
    return 0;
}
