/*
 * Carries one sign-in or sign-out request at a time through Adapter and reports to its listener
 * once it is settled. LoginCheck and LogOut store the listener, then either finish at once or
 * raise a flag that Update checks against Adapter's state. Both outcomes go through EndWork, which
 * clears the request and sends the message.
 */
#include "online/LoginManager.h"

#include "core/Common.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "online/Adapter.h"
#include "online/CloudSaveManager.h"
#include "online/OnlineServices.h"

namespace rr {

LoginManager* LoginManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().Singleton<LoginManager>("LoginManager");
}

void LoginManager::Initialize() {
    resetAdmob = false;
    eventListenerObject.reset();
    listenerFuncName.clear();
    isGameServicesSignProceeding = false;
    isGameServicesSignOutProceeding = false;
}

void LoginManager::LoginCheck(engine::Node*, engine::Node* listener, const std::string& funcName,
                              bool resetAdmobFlag) {
    eventListenerObject = listener;
    listenerFuncName = funcName;
    resetAdmob = resetAdmobFlag;
    // When already signed in there is nothing to wait for, and the listener is called before this
    // method returns.
    if (!OnlineServices::IsNetworkReachable() || Adapter::isSign()) return EndWork();
    isGameServicesSignProceeding = true;
    isGameServicesSignOutProceeding = false;
    requestedAt_ = engine::Engine::Current().time().unscaledTime;
    // Taken before the request is sent, so a failure counted during send still shows: with 2
    // stored here, a count of 3 in Update ends the wait.
    failuresAtRequest_ = Adapter::signInFailures();
    Adapter::send(MESSAGE::SIGNIN);
}

void LoginManager::LogOut(engine::Node*, engine::Node* listener, const std::string& funcName) {
    eventListenerObject = listener;
    listenerFuncName = funcName;
    if (!OnlineServices::IsNetworkReachable() || !Adapter::isSign()) return EndWork();
    isGameServicesSignOutProceeding = true;
    isGameServicesSignProceeding = false;
    Adapter::send(MESSAGE::SIGNOUT);
}

void LoginManager::Update() {
    const double waited = engine::Engine::Current().time().unscaledTime - requestedAt_;
    if (isGameServicesSignProceeding) {
        bool failed = Adapter::signInFailures() != failuresAtRequest_;
        // Tested before failure and timeout, so a sign-in that did succeed wins over both.
        if (Adapter::isSign()) {
            isGameServicesSignProceeding = false;
            CloudSaveManager::Instance();
            EndWork();
        } else if (failed || waited > Common::LoadingWaitingTime) {
            // The caller hears of a failed or lost sign-in at once; nothing waits for a later one.
            isGameServicesSignProceeding = false;
            EndWork();
        }
    }
    if (isGameServicesSignOutProceeding && !Adapter::isSign()) {
        isGameServicesSignOutProceeding = false;
        EndWork();
    }
}

void LoginManager::EndWork() {
    // Copied and cleared before the message goes out, because the listener may start a new request
    // from its callback and clearing afterwards would wipe it.
    engine::Ref<engine::Node> listener = eventListenerObject;
    std::string name = listenerFuncName;
    resetAdmob = false;
    eventListenerObject.reset();
    listenerFuncName.clear();
    if (listener && !name.empty()) engine::SendMessage(listener.get(), name, engine::CallArg(node()));
}

void LoginManager::Reflect(engine::TypeBuilder<LoginManager>& t) {
    t.Call("Initialize", &LoginManager::Initialize);
}

}  // namespace rr
