#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace rr::test {

// Our riflerange-server as a real process on 127.0.0.1 and a free port, started and stopped by the test.
class ServerProcess {
  public:
    ~ServerProcess();
    // Starts the binary on port 0 and reads the address it prints (waiting at most ten seconds).
    bool Start(const std::string& binary, const std::filesystem::path& dataDir);
    const std::string& address() const { return address_; }
    void Signal(int signal);
    // Ends it and waits for it.
    void Stop(int signal);

  private:
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace rr::test
