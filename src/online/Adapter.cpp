/*
 * Passes account requests on to GPGSManager and keeps the outcome of sign-ins in a per-engine
 * state. Requests that need an account are dropped, or turned into a sign-in, while the signed-in
 * flag is off. The results come back through OnSignedIn and OnSignedOut, which update that state
 * first and then tell the storage manager and the linked screen.
 */
#include "online/Adapter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "online/FirebaseStoregeManager.h"
#include "online/GPGSManager.h"

namespace rr {
namespace {
struct AdapterState {
    bool isSign = false;
    int failures = 0;
};
AdapterState& State() {
    return engine::Engine::Current().Service<AdapterState>();
}
}  // namespace

Adapter::Links& Adapter::links() {
    return engine::Engine::Current().Service<Links>();
}

bool Adapter::isSign() {
    // The engine is tested first because State() needs a current one; without it the answer is
    // signed out.
    return engine::Engine::HasCurrent() && State().isSign;
}

int Adapter::signInFailures() {
    return State().failures;
}

void Adapter::send(MESSAGE message) {
    send(message, {}, 0);
}

void Adapter::send(MESSAGE message, const std::string& id, std::int64_t value) {
    GPGSManager* gpgs = GPGSManager::Instance();
    if (gpgs == nullptr) return;
    switch (message) {
        case MESSAGE::SIGNIN:
            if (!isSign()) gpgs->SignIn(0);
            break;
        case MESSAGE::SIGNOUT:
            if (isSign()) gpgs->SignOut();
            break;
        case MESSAGE::ACHIEVEMENTS_SHOW:
            // When signed out, a sign-in is started instead, with 10 as its argument, the value of
            // ACHIEVEMENTS_SHOW. The leaderboard case does the same with 11, the value of
            // LEADERBOARDS_SHOW.
            if (isSign())
                gpgs->showAchievements();
            else
                gpgs->SignIn(10);
            break;
        case MESSAGE::LEADERBOARDS_SHOW:
            if (isSign())
                gpgs->showLeaderboards();
            else
                gpgs->SignIn(11);
            break;
        case MESSAGE::ACHIEVEMENTS_UNLOCK:
            if (isSign()) gpgs->unlockAchievement(id);
            break;
        case MESSAGE::LEADERBOARDS_UPLOAD:
            if (isSign()) gpgs->reportLeaderboard(id, value);
            break;
        // LOADGAME and SAVEGAME, among others, end here.
        default:
            engine::Log::Info("Adapter: request " + std::to_string(static_cast<int>(message)) +
                              " is only logged");
            break;
    }
}

void Adapter::OnSignedIn() {
    // Has to be set before StartAuth, which reads it through isSign() and would otherwise fail a
    // parked request as not signed in.
    State().isSign = true;
    if (auto* storage = FirebaseStoregeManager::Instance()) storage->StartAuth();
    if (links().onSignInResult) links().onSignInResult(true);
}

void Adapter::OnSignedOut(bool failedSignIn) {
    State().isSign = false;
    // A plain sign-out leaves the count alone, although the listener hears false in both cases.
    if (failedSignIn) ++State().failures;
    if (links().onSignInResult) links().onSignInResult(false);
}

}  // namespace rr
