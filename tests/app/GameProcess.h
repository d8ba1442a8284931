#pragma once
// Starts the game program itself, as a player would, and collects what it printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

// The game running as a child process, its output going to a file; killed when the object goes.
class GameProcess {
  public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() { Kill(SIGKILL); }

    // Starts the game with the arguments; `fileSizeLimit` > 0 caps the size of any file it writes.
    bool Start(std::vector<std::string> args, const std::filesystem::path& tempDir = {},
               long fileSizeLimit = 0) {
        log_ = FreshDir("game-output") / "output.txt";
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
        return pid_ > 0;
    }
    pid_t pid() const { return pid_; }
    // What it has printed so far.
    std::string Output() const { return ReadFile(log_); }
    // Polls (every 20 ms, at most `seconds`) until its output holds `text`; false if it never does or the
    // game ends first without it.
    bool WaitForOutput(const std::string& text, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Output().find(text) != std::string::npos) return true;
            if (Reap(false)) return Output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Waits at most `seconds` for it to end; false (still running) when it does not.
    bool Wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Reap(false)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Reap(false);
    }
    // Waits for it without a bound (for a run that ends by itself).
    void Join() { Reap(true); }
    void Kill(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        if (signal == SIGKILL) Reap(true);
    }
    Outcome outcome() const {
        Outcome result = outcome_;
        result.output = Output();
        return result;
    }

  private:
    bool Reap(bool block) {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return false;
        if (WIFEXITED(status)) outcome_.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) outcome_.signal = WTERMSIG(status);
        pid_ = -1;
        return true;
    }

    pid_t pid_ = -1;
    std::filesystem::path log_;
    Outcome outcome_;
};

// Runs the game with the arguments to its end; `fileSizeLimit` > 0 caps the size of any file it writes.
inline Outcome RunGame(std::vector<std::string> args, const std::filesystem::path& tempDir = {},
                       long fileSizeLimit = 0) {
    GameProcess game;
    if (!game.Start(std::move(args), tempDir, fileSizeLimit)) return {};
    game.Join();
    return game.outcome();
}

}  // namespace rr::test
