/*
 * Forwards cloud saves and loads to FirebaseStoregeManager, and separately handles the outcomes of
 * the account's own saved-game slot. Those outcomes go through OnEventListener, which shows a
 * message box and calls the stored listener by name. Closing the box ends in OnMessageClose, or in
 * OnLoadComplete and a game restart after a profile was replaced.
 */
#include "online/CloudSaveManager.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "lobby/PopupDialogController.h"
#include "online/FirebaseStoregeManager.h"
#include "profile/BinaryDate.h"
#include "profile/Serializer.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"

namespace rr {
namespace {
std::string Text(const std::string& key) {
    return StringDatabase::GetStringOrOrgString(key);
}
}  // namespace

CloudSaveManager* CloudSaveManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().Singleton<CloudSaveManager>("CloudSaveManager");
}

// The listener is handed straight to the storage manager and not stored in this object's fields,
// so the result of this request is reported from there.
void CloudSaveManager::CloudSave(engine::Node* listener, const std::string& funcName, bool purchase) {
    if (auto* storage = FirebaseStoregeManager::Instance())
        storage->SaveData(listener, funcName, purchase, nullptr);
}

void CloudSaveManager::CloudLoad(engine::Node* listener, const std::string& funcName) {
    if (auto* storage = FirebaseStoregeManager::Instance()) storage->LoadData(listener, funcName, nullptr);
}

void CloudSaveManager::OnSavedGameUpdated(bool isSaved) {
    if (!isSaved) return OnEventListener(Text("UI_CloudGameSaveFailed"), Text("UI_CloudGameSavedFailedDesc"));
    OnEventListener(Text("UI_CloudGameSaveComplete"), Text("UI_CloudGameSaved"));
    if (UserInfo* profile = Common::mainUserInfo.get()) {
        profile->SetSaveDateTime(BinaryDate::UtcNow());
        profile->SaveData();
    }
}

// The current profile stays untouched unless the data is present and can be read as a profile.
void CloudSaveManager::OnSavedGameRead(bool isLoaded, const std::string& data) {
    std::optional<UserInfo> loaded;
    if (isLoaded && !data.empty()) loaded = Serializer::Deserialize<UserInfo>(std::string_view(data));
    if (!loaded) return OnEventListener(Text("UI_CloudGameLoadFailed"), Text("UI_CloudGameLoadFailedDesc"));
    Common::mainUserInfo = std::make_shared<UserInfo>(std::move(*loaded));
    Common::mainUserInfo->SaveData();
    // Set before the report, because OnEventListener uses it to choose the box's callback, and
    // only OnLoadComplete restarts the game.
    dataLoad = true;
    OnEventListener(Text("UI_CloudGameLoadComplete"), Text("UI_CloudGameLoadCompleteDesc"));
}

void CloudSaveManager::OnEventListener(const std::string& title, const std::string& desc) {
    bool purchase = isPurchase;
    isPurchase = false;
    if (!eventListenerObject || listenerFuncName.empty()) return;
    // The target is copied and the fields are cleared before anything is called, so an outcome is
    // delivered once and a request made from inside the callback is not wiped afterwards.
    engine::Ref<engine::Node> listener = eventListenerObject;
    std::string name = listenerFuncName;
    eventListenerObject.reset();
    listenerFuncName.clear();
    if (purchase) {
        // A purchase shows no box: the listener receives the description text, where an ordinary
        // request passes this manager's node.
        engine::SendMessage(listener.get(), name, engine::CallArg(desc));
        return;
    }
    PopupDialogController::Create(title, desc, PopupType::MB_OK, node(),
                                  dataLoad ? "OnLoadComplete" : "OnMessageClose", "");
    engine::SendMessage(listener.get(), name, engine::CallArg(node()));
}

void CloudSaveManager::OnLoadComplete() {
    cloudSaveLoading = false;
    dataLoad = false;
    if (GameManager* session = GameManager::Instance()) session->GameRestart();
}

void CloudSaveManager::OnMessageClose() {
    cloudSaveLoading = false;
}

void CloudSaveManager::Reflect(engine::TypeBuilder<CloudSaveManager>& t) {
    // These strings have to match the names given to the message box, which calls back by name.
    t.Call("OnLoadComplete", &CloudSaveManager::OnLoadComplete);
    t.Call("OnMessageClose", &CloudSaveManager::OnMessageClose);
}

}  // namespace rr
