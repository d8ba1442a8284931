#pragma once
#include <string>
#include <vector>

namespace rr::app {

struct Options {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    bool hasWindowProbe = false;
    std::string autoplay;  // "demo", "stage", "stages"
    std::vector<std::string> autoplayArgs;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    int frames = 0;
    unsigned seed = 1;
    // Seconds the duel tab waits for a person before the computer rival plays; -1 keeps the game's own.
    int aiWaitSeconds = -1;
};

bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);
std::string Usage();

}  // namespace rr::app
