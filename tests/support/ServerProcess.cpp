#include "support/ServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace rr::test {

ServerProcess::~ServerProcess() {
    Stop(SIGKILL);
}

bool ServerProcess::Start(const std::string& binary, const std::filesystem::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        close(out[0]);
        std::string dir = dataDir.string();
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--bind", "127.0.0.1", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    const std::string mark = "listening on ";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && text.find('\n') == std::string::npos) {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 200) <= 0) continue;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    auto at = text.find(mark);
    auto end = text.find('\n');
    if (at == std::string::npos || end == std::string::npos) return false;
    address_ = text.substr(at + mark.size(), end - at - mark.size());
    return true;
}

void ServerProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

void ServerProcess::Stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    if (signal != SIGKILL) kill(pid_, SIGCONT);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace rr::test
