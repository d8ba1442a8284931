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
    std::string frameTimes;  // file for each frame's time, work and present
    int frames = 0;
    unsigned seed = 1;
    // Accounts and the cloud copy.
    std::string accountCreate;
    bool cloudBackup = false;
    bool cloudRestore = false;
    bool replaceNewer = false;
    std::string server;
    std::string serverCa;
    std::string relay;     // the duel relay's host:port when it is not at --server's host and port
    std::string roomCode;  // an online duel pairs only with a game that gives the same code
    // An online duel autoplay: game seconds per second of the wall clock. At most 4, so the match's watchdog
    // for a silent rival (30 s of game time) never outruns the relay connection's own timeout.
    int clockSpeed = 1;
    std::string cloudDir;
    // Seconds the duel tab waits for a person before the computer rival plays; -1 keeps the game's own.
    int aiWaitSeconds = -1;
};

bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);
std::string Usage();

}  // namespace rr::app
