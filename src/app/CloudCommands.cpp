/*
 * Carries out the account and cloud options without a window, in a fixed order: load the local
 * profile, choose the server or the local folder, make an account, sign in, back up, restore. The
 * services' answers arrive while frames run, so each step starts its request and then lets
 * RunUntil step frames until the answer shows or time runs out. A failed step stops the ones after
 * it.
 */
#include "app/CloudCommands.h"

#include <chrono>
#include <cstdio>
#include <functional>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "online/Adapter.h"
#include "online/FirebaseStoregeManager.h"
#include "online/GPGSManager.h"
#include "online/OnlineServices.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/services/AccountService.h"
#include "platform/services/CloudStorage.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"

namespace rr::app {
namespace {

// Steps frames until done() holds, waiting on the services between frames; gives up after `seconds`.
bool RunUntil(platform::HeadlessPlatform& platform, const std::function<bool()>& done, double seconds) {
    // Real time, not game time, since the services answer at their own pace. done() is tested only
    // after a frame, because frames deliver the results; one frame therefore runs even if the
    // answer is already there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        platform.Frame();
        if (done()) return true;
        OnlineServices::AwaitResults(20);
    }
    return false;
}

}  // namespace

bool IsCloudCommand(const Options& options) {
    return !options.accountCreate.empty() || options.cloudBackup || options.cloudRestore;
}

int RunCloudCommand(const Options& options) {
    RegisterAllComponents();
    engine::Engine engine;
    platform::HeadlessPlatform platform(engine);
    Prefs::Initialize();
    GameDataBase::GetInstance()->LoadData();
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    PrintStoreNotices(engine);
    // A server address takes precedence over the local folder. The choice comes before the first
    // request, so account, sign-in and storage all use the same side.
    if (!options.server.empty())
        OnlineServices::UseServer(options.server, options.serverCa);
    else
        OnlineServices::UseLocal(options.cloudDir);
    // Their frames run the services' results.
    GPGSManager::Instance();
    FirebaseStoregeManager::Instance();
    const double wait = 2.0 * 15 + 5;  // the longest a server call may take, twice

    if (!options.accountCreate.empty()) {
        // Empty means no answer yet, which keeps a timeout apart from a refusal: both return 1
        // below, but a refusal prints the service's own message.
        std::optional<bool> made;
        std::string message;
        OnlineServices::CreateAccount(options.accountCreate, [&](bool ok, std::string text) {
            made = ok;
            message = std::move(text);
        });
        if (!RunUntil(
                platform, [&] { return made.has_value(); }, wait))
            message = "no answer from the server";
        std::printf("account: %s\n", message.c_str());
        if (!made.value_or(false)) return 1;
    }
    // An account can be made on its own; the command then ends here without signing in.
    if (!options.cloudBackup && !options.cloudRestore) return SaveStatus(engine);

    GPGSManager::Instance()->initGPGS();
    // A counted failure also ends the wait, so a refused sign-in does not use up the full 35
    // seconds. The result is ignored because isSign() below covers refusal and timeout alike.
    RunUntil(
        platform, [] { return Adapter::isSign() || Adapter::signInFailures() > 0; }, wait);
    if (!Adapter::isSign()) {
        std::printf("cloud: not signed in to %s (make an account with --account-create NAME)\n",
                    platform::AccountService::Get().kindLabel().c_str());
        return 1;
    }
    std::printf("cloud: signed in with %s \"%s\"\n", platform::AccountService::Get().kindLabel().c_str(),
                platform::AccountService::Get().displayName().c_str());

    FirebaseStoregeManager* storage = FirebaseStoregeManager::Instance();
    storage->askReplaceNewer = [&](const platform::CloudMeta& theirs, std::function<void(bool)> answer) {
        std::printf(
            "cloud: the copy there is newer and from another installation (level %d, gold %d)%s\n",
            theirs.level, theirs.gold,
            options.replaceNewer ? "; replacing it as asked" : "; kept (give --replace-newer to replace it)");
        answer(options.replaceNewer);
    };
    auto run = [&](bool load) -> int {
        // Without this, a restore that follows a backup would find the backup's outcome and could
        // stop waiting before its own arrived.
        storage->lastOutcome.reset();
        if (load)
            storage->LoadData(nullptr, "", nullptr);
        else
            storage->SaveData(nullptr, "", false, nullptr);
        if (!RunUntil(
                platform, [&] { return storage->lastOutcome.has_value() && !storage->busy(); }, 2 * wait)) {
            std::printf("cloud %s failed: no answer in time\n", load ? "restore" : "backup");
            return 1;
        }
        const auto& outcome = *storage->lastOutcome;
        // Read after the wait, so a restore prints the level and gold now in place.
        const UserInfo& profile = *Common::mainUserInfo;
        if (outcome.ok)
            std::printf("cloud %s: %s with %s (level %d, gold %d)\n", load ? "restore" : "backup",
                        outcome.detail.c_str(), platform::CloudStorage::Get().location().c_str(),
                        profile.level, profile.gold);
        else
            std::printf("cloud %s failed: %s; the profile here is unchanged\n", load ? "restore" : "backup",
                        outcome.detail.c_str());
        return outcome.ok ? 0 : 1;
    };
    int status = 0;
    // With both options given, a failed backup skips the restore, so the profile here is not
    // replaced before its own copy has been stored.
    if (options.cloudBackup) status = run(false);
    if (status == 0 && options.cloudRestore) status = run(true);
    PrintStoreNotices(engine);
    // A problem with saving outranks the cloud result, even when the cloud command succeeded.
    if (int saveStatus = SaveStatus(engine)) return saveStatus;
    return status;
}

}  // namespace rr::app
