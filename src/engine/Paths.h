#pragma once
#include <filesystem>

namespace rr::engine {

// Where the game reads its content and keeps the player's data.
namespace Paths {
// assets/: --assets, else RIFLERANGE_ASSETS, else the source tree's folder compiled in.
std::filesystem::path AssetsDir();
void SetAssetsDir(std::filesystem::path dir);
// The player's data directory: --data-dir, else RIFLERANGE_DATA_DIR, else $XDG_DATA_HOME/riflerange,
// else ~/.local/share/riflerange. Created on first use.
std::filesystem::path DataDir();
void SetDataDir(std::filesystem::path dir);
}  // namespace Paths

}  // namespace rr::engine
