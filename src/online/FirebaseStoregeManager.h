#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"
#include "platform/services/CloudStorage.h"

namespace rr {

// Keeps the cloud copy of the profile: uploads the whole profile, downloads it to replace the local one
// (and restart), through whichever cloud store is installed. One upload at a time: saves asked for while
// one runs make a single later upload of the newest profile; writes are conditional on the generation seen.
class FirebaseStoregeManager : public engine::Component {
  public:
    // A save or load parked until initialisation or sign-in completes.
    enum class DirectCall { None, Save, Load };

    bool operationInProgress = false;
    bool isInit = false;
    bool isAuth = false;
    std::string storageLocation;
    std::vector<std::uint8_t> saveDataByte;
    DirectCall directCall = DirectCall::None;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;
    bool isPurchase = false;
    engine::Ref<engine::Node> loadingObject;
    bool dataLoad = false;
    bool cloudSaveLoading = false;

    // What the last finished save or load told the player (the string keys), for tools and tests.
    struct Outcome {
        bool ok = false;
        bool isLoad = false;
        std::string titleKey;
        std::string descKey;
        std::string detail;  // the reason, for the log and the command line
    };
    std::optional<Outcome> lastOutcome;

    // Asks whether to replace another device's newer copy; answer(true) replaces it. By default a message
    // box with OK/Cancel; the command line answers from its options.
    std::function<void(const platform::CloudMeta& theirs, std::function<void(bool)> answer)> askReplaceNewer;

    static FirebaseStoregeManager* Instance();

    void Initialize();
    void Init();
    void StartAuth();
    void SaveData(engine::Node* listener, const std::string& funcName, bool purchase, engine::Node* loading);
    void LoadData(engine::Node* listener, const std::string& funcName, engine::Node* loading);
    void DirectSave();
    void DirectLoad();
    void OnEventListener(const std::string& title, const std::string& desc);
    void OnLoadComplete();
    void OnMessageClose();

    // Text to UTF-16LE bytes, two per character, no byte-order mark, and back (only even lengths).
    static std::vector<std::uint8_t> GetBytes(const std::string& text);
    static std::optional<std::string> GetString(const std::vector<std::uint8_t>& bytes);
    std::string CreateSaveDataToString() const;
    // Makes the text the main profile and saves it; false (profile untouched) when it is no profile or it
    // cannot be kept.
    bool SaveLoadDataByString(const std::string& loadData);

    // A transfer is running or waiting to run.
    bool busy() const;

    void Update() override;
    static void Reflect(engine::TypeBuilder<FirebaseStoregeManager>& t);

  private:
    void Proceed();
    void Report(bool ok, bool load, const std::string& titleKey, const std::string& descKey,
                std::string detail);
    void FailParked(const std::string& why);
    void BeginUpload();
    void OnStat(platform::CloudResult result, int attempt);
    void Put(std::int64_t expected, int attempt);
    void FinishUpload(bool ok, const std::string& titleKey, const std::string& descKey, std::string detail);
    void BeginDownload();
    void OnDownload(platform::CloudResult result);
    void OnReplaceNewerConfirm();
    void OnReplaceNewerCancel();
    std::string Uid() const;

    double parkedAt_ = 0.0;
    bool uploadWanted_ = false;
    bool uploadRunning_ = false;
    bool downloadRunning_ = false;
    bool awaitingAnswer_ = false;
    std::function<void(bool)> pendingAnswer_;
};

}  // namespace rr
