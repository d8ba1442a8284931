#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Lets a screen ask for sign-in (or sign-out) and be called back once it is settled: signed in, failed, or
// given up after Common::LoadingWaitingTime seconds. The callback always comes, so no loading panel hangs.
class LoginManager : public engine::Component {
  public:
    bool resetAdmob = false;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;
    bool isGameServicesSignProceeding = false;
    bool isGameServicesSignOutProceeding = false;

    static LoginManager* Instance();

    void LoginCheck(engine::Node* loadingObject, engine::Node* listener, const std::string& funcName,
                    bool resetAdmobFlag);
    void LogOut(engine::Node* loadingObject, engine::Node* listener, const std::string& funcName);
    void Initialize();

    void Update() override;
    static void Reflect(engine::TypeBuilder<LoginManager>& t);

  private:
    void EndWork();
    double requestedAt_ = 0.0;
    int failuresAtRequest_ = 0;
};

}  // namespace rr
