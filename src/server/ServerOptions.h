#pragma once
#include <string>

namespace rr::server {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8080;     // 0: any free port (printed at start)
    int relayPort = -1;  // udp; -1: the same number as port
    bool relay = true;
    std::string dataDir = "riflerange-server-data";
    std::string certFile;  // with keyFile: serve https
    std::string keyFile;
    bool help = false;
};

bool ParseServerOptions(int argc, char** argv, ServerOptions& options, std::string& error);
std::string ServerUsage();

}  // namespace rr::server
