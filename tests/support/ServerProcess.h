#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace rr::test {

// Our riflerange-server as a real process on 127.0.0.1 and a free port, started and stopped by the test.
// Its output goes to a file in its data folder, so it can log for as long as it runs.
class ServerProcess {
  public:
    ~ServerProcess();
    // Starts the binary on port 0 (HTTP and the duel relay) and reads the addresses it prints (waiting at
    // most ten seconds).
    bool Start(const std::string& binary, const std::filesystem::path& dataDir);
    const std::string& address() const { return address_; }
    int relayPort() const { return relayPort_; }
    pid_t pid() const { return pid_; }
    // Everything the server has printed so far.
    std::string Output() const;
    void Signal(int signal);
    // Ends it and waits for it.
    void Stop(int signal);

  private:
    pid_t pid_ = -1;
    std::string address_;
    int relayPort_ = 0;
    std::filesystem::path logFile_;
};

}  // namespace rr::test
