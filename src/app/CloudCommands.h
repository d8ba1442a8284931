#pragma once
#include "app/CommandLine.h"

namespace rr::app {

// Whether the command line asks for an account or cloud command (--account-create, --cloud-backup,
// --cloud-restore).
bool IsCloudCommand(const Options& options);
// Runs it headless against the local backup folder or the server given by --server, prints what it did;
// 0 on success, 1 when it failed.
int RunCloudCommand(const Options& options);

}  // namespace rr::app
