#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace rr {

// Which account and cloud the game uses, and what it keeps about them: the local account and backup folder
// by default, or an account on our server (its id and token in the encrypted preferences).
class OnlineServices {
  public:
    static constexpr const char* serverIdKey = "ServerAccountId";
    static constexpr const char* serverTokenKey = "ServerAccountToken";
    static constexpr const char* serverAddressKey = "ServerAccountAddress";
    static constexpr const char* installIdKey = "CloudInstallId";

    // The local account and a backup folder (empty: the default folder beside the data folder).
    static void UseLocal(const std::filesystem::path& cloudFolder = {});
    // Our server at `address`; the account kept for that server, if any, signs in. caFile: a certificate
    // to trust for https (empty: the system's).
    static void UseServer(const std::string& address, const std::string& caFile = {});

    // Makes an account: local (named, at once) or on the server in use; done(ok, message) on the main
    // thread. The server's id and token are kept encrypted, never shown.
    static void CreateAccount(const std::string& name,
                              std::function<void(bool ok, std::string message)> done);

    // This installation's id (kept in the data folder): tells whose copy a cloud copy is.
    static std::string InstallId();
    static bool IsNetworkReachable() { return true; }
    static bool usingServer();
    // Blocks up to `ms` until an account or cloud result has arrived (tools and tests that wait on a real
    // server between frames); true when one has.
    static bool AwaitResults(int ms);
};

}  // namespace rr
