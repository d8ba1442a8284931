#include "online/OnlineComponents.h"

#include "engine/TypeRegistry.h"
#include "online/CloudSaveManager.h"
#include "online/FirebaseStoregeManager.h"
#include "online/GPGSManager.h"
#include "online/LoginManager.h"
#include "online/SocialManager.h"

namespace rr {

void RegisterOnlineComponents() {
    engine::RegisterComponent<GPGSManager>("GPGSManager");
    engine::RegisterComponent<LoginManager>("LoginManager");
    engine::RegisterComponent<SocialManager>("SocialManager");
    engine::RegisterComponent<CloudSaveManager>("CloudSaveManager");
    engine::RegisterComponent<FirebaseStoregeManager>("FirebaseStoregeManager");
}

}  // namespace rr
