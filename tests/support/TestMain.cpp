#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Paths.h"

// Every test program keeps its data in a fresh temporary folder, never in a player's data directory.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "riflerange-test-XXXXXX").string();
    char* dir = mkdtemp(pattern.data());
    if (dir == nullptr) return 2;
    setenv("RIFLERANGE_DATA_DIR", dir, 1);
    setenv("XDG_DATA_HOME", dir, 1);
    rr::engine::Paths::SetDataDir(dir);
    if (std::getenv("RIFLERANGE_LOG") == nullptr) rr::engine::Log::SetPrintLevel(3);
    int result = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return result;
}
