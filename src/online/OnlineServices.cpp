/*
 * Chooses the account service and cloud store the game talks to, installing both together for
 * local use or for a server. OnlineState, held by the current engine, remembers the server; its
 * connection is null in local use, which is what usingServer and CreateAccount branch on. A server
 * account's address, id and token are kept in the encrypted store, where a later UseServer finds
 * them.
 */
#include "online/OnlineServices.h"

#include <random>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/services/AccountService.h"
#include "platform/services/CloudStorage.h"
#include "platform/services/LocalAccount.h"
#include "platform/services/LocalCloudFolder.h"
#include "platform/services/ServerAccount.h"
#include "platform/services/ServerCloudStorage.h"
#include "profile/SecurityPlayerPrefs.h"

namespace rr {
namespace {
struct OnlineState {
    std::string serverAddress;
    std::string caFile;
    std::shared_ptr<platform::ServerConnection> connection;
};
OnlineState& State() {
    return engine::Engine::Current().Service<OnlineState>();
}
}  // namespace

void OnlineServices::UseLocal(const std::filesystem::path& cloudFolder) {
    // Dropping the connection is what makes usingServer false again.
    State() = {};
    platform::AccountService::Install(std::make_unique<platform::LocalAccount>());
    platform::CloudStorage::Install(std::make_unique<platform::LocalCloudFolder>(
        cloudFolder.empty() ? platform::LocalCloudFolder::DefaultRoot() : cloudFolder));
}

void OnlineServices::UseServer(const std::string& address, const std::string& caFile) {
    OnlineState& state = State();
    state.serverAddress = address;
    state.caFile = caFile;
    state.connection = std::make_shared<platform::ServerConnection>(address, caFile);
    // A token belongs to the server that gave it; another server's is never sent.
    bool same = SecurityPlayerPrefs::GetString(serverAddressKey, "") == address;
    // The match is on the exact text, so even a trailing slash makes it another server, and the
    // account then starts with an empty id and token.
    std::string id = same ? SecurityPlayerPrefs::GetString(serverIdKey, "") : "";
    std::string token = same ? SecurityPlayerPrefs::GetString(serverTokenKey, "") : "";
    platform::AccountService::Install(std::make_unique<platform::ServerAccount>(state.connection, id, token));
    platform::CloudStorage::Install(std::make_unique<platform::ServerCloudStorage>(state.connection));
}

bool OnlineServices::usingServer() {
    return State().connection != nullptr;
}

void OnlineServices::CreateAccount(const std::string& name, std::function<void(bool, std::string)> done) {
    OnlineState& state = State();
    if (!state.connection) {
        bool ok = platform::LocalAccount::Create(name);
        // The account is made right here, but the answer is posted to the completions queue, the
        // same one the server branch hands to Create.
        platform::AccountService::Get().completions().Post([done = std::move(done), ok, name] {
            if (done)
                done(ok, ok ? "made the local account \"" + name + "\"" : "a local account needs a name");
        });
        return;
    }
    auto connection = state.connection;
    // Copied because UseLocal or UseServer may change the state before the answer comes; the id
    // and token must be stored with the address that issued them.
    std::string address = state.serverAddress;
    platform::ServerAccount::Create(
        *connection, name, platform::AccountService::Get().completions_shared(),
        [done = std::move(done), connection, address, name](platform::ServerAccount::Created created) {
            if (!created.ok) {
                if (done) done(false, "the server made no account: " + created.error);
                return;
            }
            // All three must be stored before the account is installed: UseServer reads the id and
            // token only when the address matches.
            bool kept = SecurityPlayerPrefs::SetString(serverAddressKey, address) &&
                        SecurityPlayerPrefs::SetString(serverIdKey, created.id) &&
                        SecurityPlayerPrefs::SetString(serverTokenKey, created.token);
            if (!kept) {
                if (done) done(false, "the account was made but could not be kept in the data folder");
                return;
            }
            platform::AccountService::Install(
                std::make_unique<platform::ServerAccount>(connection, created.id, created.token));
            if (done) done(true, "made the account \"" + name + "\" on " + address);
        });
}

bool OnlineServices::AwaitResults(int ms) {
    // The wait is split between the two queues: 1000 gives 501 for each, and the added 1 keeps a
    // small value from becoming no wait. Once an account result is in, the cloud queue is only
    // checked.
    auto half = std::chrono::milliseconds(ms / 2 + 1);
    bool account = platform::AccountService::Get().completions().WaitForPosted(half);
    bool cloud = platform::CloudStorage::Get().completions().WaitForPosted(
        account ? std::chrono::milliseconds(0) : half);
    return account || cloud;
}

std::string OnlineServices::InstallId() {
    engine::Preferences& store = engine::Engine::Current().preferences();
    std::string id = store.GetString(installIdKey);
    if (!id.empty()) return id;
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    // Sixteen hex digits, each from one random draw: a remainder of 13 gives 'd'.
    for (int i = 0; i < 16; ++i)
        id += hex[device() % 16];
    store.SetString(installIdKey, id);
    // Saved at once so the next start finds the same id; otherwise this installation's own cloud
    // copies would look like another's.
    store.Save();
    return id;
}

}  // namespace rr
