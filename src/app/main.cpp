#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/CloudCommands.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Demo.h"
#include "app/WindowApp.h"
#include "engine/DataDirLock.h"
#include "engine/Log.h"
#include "engine/Paths.h"

int main(int argc, char** argv) {
    rr::app::Options options;
    std::string error;
    if (!rr::app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "riflerange: %s\n%s", error.c_str(), rr::app::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(rr::app::Usage().c_str(), stdout);
        return 0;
    }
    if (!options.dataDir.empty()) rr::engine::Paths::SetDataDir(options.dataDir);
    if (!options.assetsDir.empty()) rr::engine::Paths::SetAssetsDir(options.assetsDir);
    if (options.verbose) rr::engine::Log::SetPrintLevel(0);
    if (options.hasWindowProbe) return rr::app::WindowSupported() ? 0 : 1;

    // A single-stage autoplay plays in a throwaway folder (removed at the end) unless given one, so it never
    // touches the player's profile.
    std::optional<rr::app::ScratchDataDir> scratch;
    if (options.dataDir.empty() &&
        (options.autoplay == "stage" || options.autoplay == "demo" || options.autoplay == "duel-ai" ||
         options.autoplay == "offline-battle" || options.autoplay == "duel-online"))
        scratch.emplace();
    // One game per data folder: a second one would silently erase the first one's progress at its next save.
    rr::engine::DataDirLock lock;
    if (!rr::app::ClaimDataDir(lock, error)) {
        std::fprintf(stderr, "riflerange: %s\n", error.c_str());
        const bool windowed = !options.headless && options.autoplay.empty() && options.screenshot.empty();
        if (windowed) rr::app::ShowStartupError(error);
        return rr::app::kExitFolderInUse;
    }

    if (rr::app::IsCloudCommand(options)) return rr::app::RunCloudCommand(options);
    if (!options.headless && (options.autoplay.empty() || !options.screenshot.empty()))
        return rr::app::RunWindow(options);
    return rr::app::RunDemo(options);
}
