/*
 * Runs the server binary as a child process and learns its addresses from what it prints. Start
 * forks, sends the child's standard output to a file and polls that file; Stop signals the child
 * and reaps it. The methods share pid_, which is positive only while there is a child not yet
 * reaped.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace rr::test {

ServerProcess::~ServerProcess() {
    Stop(SIGKILL);
}

bool ServerProcess::Start(const std::string& binary, const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    logFile_ = dataDir / "server-output.log";
    int out = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        // Descriptor 1 survives the exec, while the original one is closed by O_CLOEXEC.
        dup2(out, 1);
        std::string dir = dataDir.string();
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--relay-port", "0", "--bind", "127.0.0.1",
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
        // from the test program.
        _exit(127);
    }
    close(out);
    const std::string mark = "listening on ";
    const std::string relayMark = "relay on udp://127.0.0.1:";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Bounded wait for a real process: polled every 20 ms, ten seconds at most.
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = Output();
        auto at = text.find(mark);
        auto relayAt = text.find(relayMark);
        if (at != std::string::npos && relayAt != std::string::npos) {
            auto end = text.find('\n', at);
            auto relayEnd = text.find('\n', relayAt);
            // The file can be read in the middle of a write, so both lines must have their newline
            // before the port is parsed; otherwise half a number could be taken.
            if (end != std::string::npos && relayEnd != std::string::npos) {
                address_ = text.substr(at + mark.size(), end - at - mark.size());
                relayPort_ =
                    std::stoi(text.substr(relayAt + relayMark.size(), relayEnd - relayAt - relayMark.size()));
                return true;
            }
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so its pid must not be signalled again by Stop.
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout the child may still be running. pid_ is kept, so the destructor kills it.
    return false;
}

std::string ServerProcess::Output() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ServerProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

void ServerProcess::Stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    // A child that is suspended would not act on a signal such as SIGTERM, and the waitpid below
    // would block; SIGCONT wakes it.
    if (signal != SIGKILL) kill(pid_, SIGCONT);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace rr::test
