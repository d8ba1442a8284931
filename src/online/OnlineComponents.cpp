/*
 * Makes the online component types known to the engine by name, and the server account's three
 * keys known to the encrypted store.
 */
#include "online/OnlineComponents.h"

#include "engine/TypeRegistry.h"
#include "online/CloudSaveManager.h"
#include "online/FirebaseStoregeManager.h"
#include "online/GPGSManager.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "online/SocialManager.h"
#include "profile/SecurityPlayerPrefs.h"

namespace rr {

void RegisterOnlineComponents() {
    // The server account's entries sit beside the profile in the encrypted store.
    for (const char* key :
         {OnlineServices::serverIdKey, OnlineServices::serverTokenKey, OnlineServices::serverAddressKey})
        SecurityPlayerPrefs::AddKnownKey(key);
    // GPGSManager and LoginManager pass these same strings to Singleton in their Instance methods,
    // so keep the two places in step.
    engine::RegisterComponent<GPGSManager>("GPGSManager");
    engine::RegisterComponent<LoginManager>("LoginManager");
    engine::RegisterComponent<SocialManager>("SocialManager");
    engine::RegisterComponent<CloudSaveManager>("CloudSaveManager");
    engine::RegisterComponent<FirebaseStoregeManager>("FirebaseStoregeManager");
}

}  // namespace rr
