/*
 * Gives each engine test an empty data folder of its own and points the engine's paths at it.
 */
#include "support/EngineTest.h"

#include <atomic>

#include "engine/Paths.h"

namespace rr::test {

namespace {
std::filesystem::path BaseDir() {
    const char* env = std::getenv("RIFLERANGE_DATA_DIR");
    return env != nullptr ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path FreshDir(const std::string& name) {
    // Keeps folders apart within one program run: two calls with "engine" end in different
    // numbers, such as engine-0 and engine-1.
    static std::atomic<int> counter{0};
    std::filesystem::path dir = BaseDir() / (name + "-" + std::to_string(counter++));
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir);
    return dir;
}

EngineTest::EngineTest() {
    dataDir = FreshDir("engine");
    engine::Paths::SetDataDir(dataDir);
}

EngineTest::~EngineTest() = default;

}  // namespace rr::test
