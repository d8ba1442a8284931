/*
 * Picks the folder for the game's content and the folder for the player's data by trying sources
 * in a fixed order. A stored override wins, then environment variables, then a derived location.
 * The setters only store a path, so they affect later lookups and leave paths already handed out
 * as they were; storing an empty path brings the fallbacks back.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

namespace rr::engine::Paths {
namespace {
std::filesystem::path& AssetsOverride() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path& DataOverride() {
    static std::filesystem::path dir;
    return dir;
}
// An installed game keeps its content in <prefix>/share/riflerange beside <prefix>/bin/riflerange.
std::filesystem::path InstalledAssets() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // Two parent_path steps drop the file name and its folder: /opt/x/bin/riflerange gives
    // /opt/x/share/riflerange.
    std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "riflerange";
    return std::filesystem::is_regular_file(dir / "Data" / "data.json", error) ? dir
                                                                               : std::filesystem::path();
}
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}
}  // namespace

std::filesystem::path AssetsDir() {
    if (!AssetsOverride().empty()) return AssetsOverride();
    if (const char* env = NonEmptyEnv("RIFLERANGE_ASSETS")) return env;
    // Worked out once, on the first call that gets this far; the override and the variable are
    // read afresh each time.
    static const std::filesystem::path installed = InstalledAssets();
    if (!installed.empty()) return installed;
#ifdef RR_ASSETS_DIR
    return RR_ASSETS_DIR;
#else
    return "assets";
#endif
}

void SetAssetsDir(std::filesystem::path dir) {
    AssetsOverride() = std::move(dir);
}

std::filesystem::path DataDir() {
    std::filesystem::path dir;
    if (!DataOverride().empty()) {
        dir = DataOverride();
    } else if (const char* env = NonEmptyEnv("RIFLERANGE_DATA_DIR")) {
        dir = env;
    } else if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        dir = std::filesystem::path(xdg) / "riflerange";
    } else if (const char* home = NonEmptyEnv("HOME")) {
        dir = std::filesystem::path(home) / ".local" / "share" / "riflerange";
    } else {
        dir = ".riflerange";
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A failure is only logged and the path is still returned, so a caller cannot assume the
    // folder exists.
    if (error) Log::Error("Cannot create the data directory " + dir.string() + ": " + error.message());
    return dir;
}

void SetDataDir(std::filesystem::path dir) {
    DataOverride() = std::move(dir);
}

}  // namespace rr::engine::Paths
