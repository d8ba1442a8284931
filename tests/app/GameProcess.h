#pragma once
// Starts the game program itself, as a player would, and collects what it printed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace rr::test {

struct Outcome {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string output;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the game with the arguments; `fileSizeLimit` > 0 caps the size of any file it writes.
inline Outcome RunGame(std::vector<std::string> args, const std::filesystem::path& tempDir = {},
                       long fileSizeLimit = 0) {
    std::filesystem::path log = FreshDir("game-output") / "output.txt";
    pid_t child = fork();
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        if (!tempDir.empty()) setenv("TMPDIR", tempDir.c_str(), 1);
        if (fileSizeLimit > 0) {
            struct rlimit limit {
                static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)
            };
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        std::string binary = RR_GAME_BINARY;
        argv.push_back(binary.data());
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.output = ReadFile(log);
    return outcome;
}

}  // namespace rr::test
