#pragma once
#include <string>

#include "app/CommandLine.h"

namespace rr::app {

// The preference that names the duel relay when the command line names none ("host:port").
inline constexpr const char* kRoomServerKey = "RoomServerAddress";

// Installs the room layer for this run: the relay given by --relay, else --server's host and port, else the
// setting, else none (online searches end with the computer rival). False, with the reason, when the
// address given cannot be read.
bool InstallRoomService(const Options& options, std::string& error);

}  // namespace rr::app
