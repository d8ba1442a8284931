#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The one door through which screens save or load the cloud copy; the outcome comes back as a message box
// and a named callback.
class CloudSaveManager : public engine::Component {
  public:
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;
    bool isPurchase = false;
    bool dataLoad = false;
    bool cloudSaveLoading = false;
    std::string saveData = "savedata";

    static CloudSaveManager* Instance();

    void CloudSave(engine::Node* listener, const std::string& funcName, bool purchase);
    void CloudLoad(engine::Node* listener, const std::string& funcName);
    // Outcomes of the account's own saved-game slot (requests that are only logged, so these rarely come).
    void OnSavedGameUpdated(bool isSaved);
    void OnSavedGameRead(bool isLoaded, const std::string& data);
    void OnEventListener(const std::string& title, const std::string& desc);
    void OnLoadComplete();
    void OnMessageClose();

    static void Reflect(engine::TypeBuilder<CloudSaveManager>& t);
};

}  // namespace rr
