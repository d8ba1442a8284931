/*
 * Saves the profile to the cloud and restores it, one transfer at a time. A request is parked in
 * directCall while Proceed works through initialization and sign-in, then becomes a wanted upload
 * or a download. An upload first looks at the stored copy, may ask before replacing a newer one,
 * and writes with the generation it saw, so a write in between shows up as a conflict and is
 * examined again. Outcomes go through Report to a single stored listener. Update has to run each
 * frame to poll the store and start waiting uploads.
 */
#include "online/FirebaseStoregeManager.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "lobby/PopupDialogController.h"
#include "online/Adapter.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "platform/services/AccountService.h"
#include "profile/BinaryDate.h"
#include "profile/Serializer.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"

namespace rr {
namespace {

constexpr const char* kSaveTitle = "UI_CloudGameSaveTitle";
constexpr const char* kSaveFailedDesc = "UI_CloudGameSavedFailedDesc";
constexpr const char* kLoadTitle = "UI_CloudGameLoadTitle";
constexpr const char* kLoadFailedDesc = "UI_CloudGameLoadFailedDesc";
// A write that keeps meeting a newer copy gives up after this many tries.
constexpr int kMaxWriteAttempts = 3;

std::string Text(const std::string& key) {
    return StringDatabase::GetStringOrOrgString(key);
}

// Unscaled time, so a paused or slowed game does not change the age of a parked request.
double Now() {
    return engine::Engine::Current().time().unscaledTime;
}

}  // namespace

FirebaseStoregeManager* FirebaseStoregeManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().Singleton<FirebaseStoregeManager>("FirebaseStoregeManager");
}

// Covers the gaps between transfers too: a save waiting for the next frame, an open question to
// the player, and a request parked for sign-in.
bool FirebaseStoregeManager::busy() const {
    return uploadRunning_ || uploadWanted_ || downloadRunning_ || awaitingAnswer_ ||
           directCall != DirectCall::None;
}

std::string FirebaseStoregeManager::Uid() const {
    return platform::AccountService::Get().accountId();
}

void FirebaseStoregeManager::Initialize() {
    // Our stores need no start-up check: the local folder and the server client are always there.
    Init();
}

void FirebaseStoregeManager::Init() {
    // Set before Proceed, which would otherwise come straight back to Initialize without end.
    isInit = true;
    engine::Log::Info(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> Initialize Firebase Storege");
    Proceed();
}

void FirebaseStoregeManager::FailParked(const std::string& why) {
    // The slot is emptied before reporting, so a request the listener makes in reply is not lost.
    DirectCall parked = directCall;
    directCall = DirectCall::None;
    if (parked == DirectCall::Load)
        Report(false, true, kLoadTitle, kLoadFailedDesc, why);
    else
        Report(false, false, kSaveTitle, kSaveFailedDesc, why);
}

// Reached from Proceed, from Adapter::OnSignedIn and by name from the login check. It either opens
// the way for the parked request or fails it with a report.
void FirebaseStoregeManager::StartAuth() {
    // With a waiting time of 30 seconds, a request parked at 100 still runs at 130 and is dropped
    // at 131.
    if (directCall != DirectCall::None && Now() - parkedAt_ > Common::LoadingWaitingTime) {
        // A request from long ago is not carried out by a later sign-in; its caller was told already.
        directCall = DirectCall::None;
    }
    // Nothing to set up again; a request parked since then can run at once.
    if (isAuth) return Proceed();
    if (!Adapter::isSign()) {
        if (directCall != DirectCall::None) FailParked("not signed in");
        return;
    }
    std::string uid = Uid();
    if (!platform::CloudStorage::IsSafeUid(uid)) {
        if (directCall != DirectCall::None) FailParked("the account has no id");
        return;
    }
    // Set only after the sign-in and the id have passed, and before Proceed, which would otherwise
    // lead back here.
    isAuth = true;
    storageLocation = platform::CloudStorage::Get().location();
    engine::Log::Info(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> Firebase Auth User storageLocation : " +
                      storageLocation);
    Proceed();
}

// Runs the parked request as far as it can go now.
void FirebaseStoregeManager::Proceed() {
    if (directCall == DirectCall::None) return;
    // Init calls Proceed again once isInit is set, so the request carries on from there.
    if (!isInit) return Initialize();
    if (!isAuth || !Adapter::isSign()) {
        // The account may have signed out since the last request. Dropping the flag makes
        // StartAuth check the id and read the storage location again.
        isAuth = false;
        if (Adapter::isSign()) return StartAuth();
        // The request stays parked while the login runs; the login check is given the name
        // StartAuth to continue with.
        if (LoginManager* login = LoginManager::Instance())
            login->LoginCheck(nullptr, node(), "StartAuth", false);
        return;
    }
    DirectCall parked = directCall;
    directCall = DirectCall::None;
    if (parked == DirectCall::Save)
        DirectSave();
    else
        DirectLoad();
}

void FirebaseStoregeManager::SaveData(engine::Node* listener, const std::string& funcName, bool purchase,
                                      engine::Node* loading) {
    // The listener is stored before the network check, because a refusal is reported to it as
    // well. There is one slot, so a later request takes over from an earlier one.
    eventListenerObject = listener;
    listenerFuncName = funcName;
    isPurchase = purchase;
    loadingObject = loading;
    if (!OnlineServices::IsNetworkReachable())
        return Report(false, false, kSaveTitle, kSaveFailedDesc, "no network");
    directCall = DirectCall::Save;
    parkedAt_ = Now();
    Proceed();
}

void FirebaseStoregeManager::LoadData(engine::Node* listener, const std::string& funcName,
                                      engine::Node* loading) {
    eventListenerObject = listener;
    listenerFuncName = funcName;
    isPurchase = false;
    loadingObject = loading;
    if (!OnlineServices::IsNetworkReachable())
        return Report(false, true, kLoadTitle, kLoadFailedDesc, "no network");
    directCall = DirectCall::Load;
    parkedAt_ = Now();
    Proceed();
}

void FirebaseStoregeManager::DirectSave() {
    directCall = DirectCall::None;
    if (engine::Node* loading = loadingObject.get()) loading->SetActive(true);
    // Started by the next frame, so saves asked for in a row make one upload of the newest profile.
    uploadWanted_ = true;
}

void FirebaseStoregeManager::DirectLoad() {
    directCall = DirectCall::None;
    if (engine::Node* loading = loadingObject.get()) loading->SetActive(true);
    // A load asked for during a running download starts no second one; the result goes to the
    // listener stored last.
    if (!downloadRunning_) BeginDownload();
}

void FirebaseStoregeManager::Update() {
    platform::CloudStorage::Get().Poll();
    // While something else is under way the wanted flag simply stays set, and a later frame starts
    // the upload.
    if (uploadWanted_ && !uploadRunning_ && !awaitingAnswer_ && !downloadRunning_) BeginUpload();
}

void FirebaseStoregeManager::BeginUpload() {
    // Cleared at the start, so a save requested during this upload sets it again and FinishUpload
    // can tell that another has to follow.
    uploadWanted_ = false;
    if (!Common::mainUserInfo)
        return FinishUpload(false, "UI_CloudGameSaveFailed", kSaveFailedDesc, "no profile");
    uploadRunning_ = true;
    cloudSaveLoading = true;
    operationInProgress = true;
    // The answer may come after this component is gone, so the callbacks hold a handle and test it
    // before use.
    engine::Ref<FirebaseStoregeManager> self(this);
    platform::CloudStorage::Get().Stat(Uid(), [self](platform::CloudResult result) {
        if (auto* manager = self.get()) manager->OnStat(std::move(result), 1);
    });
}

void FirebaseStoregeManager::OnStat(platform::CloudResult result, int attempt) {
    using platform::CloudStatus;
    if (result.status == CloudStatus::Failed)
        return FinishUpload(false, "UI_CloudGameSaveFailed", kSaveFailedDesc, result.error);
    // No copy exists yet, so the write expects generation 0.
    if (result.status == CloudStatus::NotFound) return Put(0, attempt);
    // An unreadable copy is replaced without asking, but still under its own generation, so a
    // write in between is noticed.
    if (result.status == CloudStatus::Corrupt) return Put(result.meta.generation, attempt);
    const UserInfo& profile = *Common::mainUserInfo;
    const platform::CloudMeta theirs = result.meta;
    // A copy another installation wrote after this profile last met the cloud is someone's real progress.
    bool othersNewer = theirs.device != OnlineServices::InstallId() && theirs.saveDate > profile.saveDate;
    if (!othersNewer) return Put(theirs.generation, attempt);
    // Keeps Update from starting another upload while the question is open.
    awaitingAnswer_ = true;
    engine::Ref<FirebaseStoregeManager> self(this);
    // Carries the generation and the attempt count across the question, so a confirmed write still
    // detects a change made meanwhile and the retries stay limited.
    pendingAnswer_ = [self, theirs, attempt](bool replace) {
        auto* manager = self.get();
        if (manager == nullptr) return;
        manager->awaitingAnswer_ = false;
        if (replace) return manager->Put(theirs.generation, attempt);
        manager->FinishUpload(false, "UI_CloudGameSaveFailed", "UI_CloudGameKeptDesc",
                              "kept the newer copy of another device");
    };
    // When this hook is set it answers in place of the dialog.
    if (askReplaceNewer)
        return askReplaceNewer(theirs, [self](bool replace) {
            if (auto* manager = self.get())
                if (auto answer = std::move(manager->pendingAnswer_)) answer(replace);
        });
    std::string desc = Text("UI_CloudGameReplaceNewerDesc");
    // The mark {0} becomes the level and {1} the gold of the stored copy. Each mark is three
    // characters long, and its first occurrence is replaced.
    for (auto [mark, value] :
         {std::pair{"{0}", std::to_string(theirs.level)}, std::pair{"{1}", std::to_string(theirs.gold)}})
        if (auto at = desc.find(mark); at != std::string::npos) desc.replace(at, 3, value);
    // If the box cannot be created the question counts as declined; otherwise awaitingAnswer_
    // would stay set and block further uploads.
    if (!PopupDialogController::Create(Text("UI_CloudGameReplaceNewerTitle"), desc, PopupType::MB_OKCancle,
                                       node(), "OnReplaceNewerConfirm", "OnReplaceNewerCancel"))
        OnReplaceNewerCancel();
}

void FirebaseStoregeManager::OnReplaceNewerConfirm() {
    // Moved out before the call, because the answer can lead to a new conflict and store another
    // question in pendingAnswer_.
    if (auto answer = std::move(pendingAnswer_)) answer(true);
}

void FirebaseStoregeManager::OnReplaceNewerCancel() {
    if (auto answer = std::move(pendingAnswer_)) answer(false);
}

void FirebaseStoregeManager::Put(std::int64_t expected, int attempt) {
    if (!Common::mainUserInfo)
        return FinishUpload(false, "UI_CloudGameSaveFailed", kSaveFailedDesc, "no profile");
    // The copy carries the date of this save, so a restore brings back the date it was made.
    UserInfo copy = *Common::mainUserInfo;
    // The new date goes into the copy alone. The live profile receives it after the upload
    // succeeded, so a failed one does not make it look newer than the cloud.
    copy.SetSaveDateTime(BinaryDate::UtcNow());
    const std::int64_t date = copy.saveDate;
    saveDataByte = GetBytes(Serializer::ObjectToStringSerialize(copy));
    platform::CloudMeta meta;
    meta.saveDate = date;
    meta.device = OnlineServices::InstallId();
    meta.level = copy.level;
    meta.gold = copy.gold;
    engine::Log::Info("FirebaseStoregeManager: uploading " + std::to_string(saveDataByte.size()) +
                      " bytes to " + storageLocation);
    engine::Ref<FirebaseStoregeManager> self(this);
    platform::CloudStorage::Get().Upload(
        Uid(), saveDataByte, meta, expected, [self, date, attempt](platform::CloudResult result) {
            auto* manager = self.get();
            if (manager == nullptr) return;
            using platform::CloudStatus;
            // Conflicts on tries 1 and 2 go back to OnStat as tries 2 and 3; one on try 3 is
            // reported as a failure. OnStat has no early exit for Conflict, so it compares the
            // copy described in the result.
            if (result.status == CloudStatus::Conflict && attempt < kMaxWriteAttempts) {
                // Someone wrote in between: look at their copy again before anything is replaced.
                return manager->OnStat(std::move(result), attempt + 1);
            }
            if (result.status != CloudStatus::Ok)
                return manager->FinishUpload(false, "UI_CloudGameSaveFailed", kSaveFailedDesc, result.error);
            if (UserInfo* profile = Common::mainUserInfo.get()) {
                // The same date as in the uploaded copy, so the next save does not take that copy
                // for a newer one. Other changes made to the profile during the upload are kept.
                profile->saveDate = date;
                profile->SaveData();
            }
            manager->FinishUpload(true, "UI_CloudGameSaveComplete", "UI_CloudGameSaved",
                                  "saved generation " + std::to_string(result.meta.generation));
        });
}

void FirebaseStoregeManager::FinishUpload(bool ok, const std::string& titleKey, const std::string& descKey,
                                          std::string detail) {
    // The running flags are cleared before the report, so the listener finds the transfer
    // finished.
    uploadRunning_ = false;
    operationInProgress = false;
    saveDataByte.clear();
    // A newer save waits: it reports for both once it is done.
    if (uploadWanted_) {
        engine::Log::Info("FirebaseStoregeManager: " + detail + "; a newer save follows");
        return;
    }
    Report(ok, false, titleKey, descKey, std::move(detail));
}

void FirebaseStoregeManager::BeginDownload() {
    downloadRunning_ = true;
    cloudSaveLoading = true;
    operationInProgress = true;
    engine::Ref<FirebaseStoregeManager> self(this);
    platform::CloudStorage::Get().Download(Uid(), [self](platform::CloudResult result) {
        if (auto* manager = self.get()) manager->OnDownload(std::move(result));
    });
}

void FirebaseStoregeManager::OnDownload(platform::CloudResult result) {
    downloadRunning_ = false;
    operationInProgress = false;
    using platform::CloudStatus;
    // A missing copy and a failed request share the general load title; a copy that arrived but
    // cannot be used gets the failure title.
    if (result.status == CloudStatus::NotFound || result.status == CloudStatus::Failed)
        return Report(false, true, kLoadTitle, kLoadFailedDesc, result.error);
    if (result.status != CloudStatus::Ok)
        return Report(false, true, "UI_CloudGameLoadFailed", kLoadFailedDesc, result.error);
    std::optional<std::string> text = GetString(result.content);
    if (!text)
        return Report(false, true, "UI_CloudGameLoadFailed", kLoadFailedDesc,
                      "the copy has an odd number of bytes");
    if (!SaveLoadDataByString(*text))
        return Report(false, true, "UI_CloudGameLoadFailed", kLoadFailedDesc,
                      "the copy is not a profile that can be kept");
    // Set before Report, so that closing the message box leads to OnLoadComplete and the restart.
    dataLoad = true;
    engine::Log::Info("FirebaseStoregeManager: loaded " + std::to_string(result.content.size()) + " bytes");
    Report(true, true, "UI_CloudGameLoadComplete", "UI_CloudGameLoadCompleteDesc",
           "restored generation " + std::to_string(result.meta.generation));
}

// Replaces the profile in full or leaves the old one in place; false means the restored profile
// was not kept.
bool FirebaseStoregeManager::SaveLoadDataByString(const std::string& loadData) {
    std::optional<UserInfo> loaded = Serializer::Deserialize<UserInfo>(std::string_view(loadData));
    if (!loaded) return false;
    engine::Preferences& store = engine::Engine::Current().preferences();
    // The profile being replaced is kept beside the store first; without that copy nothing is replaced.
    if (store.Save() && std::filesystem::exists(store.file()) &&
        store.KeepDamagedCopy("before-cloud-restore").empty())
        return false;
    // Holding the shared pointer keeps the old profile alive for the way back.
    std::shared_ptr<UserInfo> previous = Common::mainUserInfo;
    Common::mainUserInfo = std::make_shared<UserInfo>(std::move(*loaded));
    Common::mainUserInfo->SaveData();
    // The store's own state tells whether the write reached the disk: unsaved changes or an error
    // text mean it did not. The old profile is then put back and written again.
    if (store.dirty() || !store.lastSaveError().empty()) {
        Common::mainUserInfo = previous;
        if (previous) previous->SaveData();
        return false;
    }
    return true;
}

std::string FirebaseStoregeManager::CreateSaveDataToString() const {
    return Common::mainUserInfo ? Serializer::ObjectToStringSerialize(*Common::mainUserInfo) : std::string();
}

// Writes each character as two bytes, low byte first, as UTF-16LE does: the letter A becomes 0x41
// 0x00, and 1000 characters make 2000 bytes.
std::vector<std::uint8_t> FirebaseStoregeManager::GetBytes(const std::string& text) {
    // The profile text is Base64, so each byte is one character of the basic plane.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (unsigned char c : text) {
        bytes.push_back(c);
        bytes.push_back(0);
    }
    return bytes;
}

std::optional<std::string> FirebaseStoregeManager::GetString(const std::vector<std::uint8_t>& bytes) {
    // Two bytes make one character, so an odd length means a damaged copy.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Only single-byte characters belong in a profile text.
        if (bytes[i + 1] != 0 || bytes[i] >= 0x80) return std::nullopt;
        text.push_back(static_cast<char>(bytes[i]));
    }
    return text;
}

void FirebaseStoregeManager::Report(bool ok, bool load, const std::string& titleKey,
                                    const std::string& descKey, std::string detail) {
    // Recorded before the listener is called, so it can already read the outcome. The text keys
    // are kept here, not the translated texts.
    lastOutcome = Outcome{ok, load, titleKey, descKey, detail};
    engine::Log::Info("FirebaseStoregeManager: " + detail);
    OnEventListener(Text(titleKey), Text(descKey));
}

void FirebaseStoregeManager::OnEventListener(const std::string& title, const std::string& desc) {
    // Taken into locals and cleared before the calls below, so a new request made by the listener
    // keeps its own target.
    engine::Ref<engine::Node> listener = eventListenerObject;
    std::string name = listenerFuncName;
    bool purchase = isPurchase;
    // Reset even when nobody listens, so the purchase mark does not carry over to a later report.
    isPurchase = false;
    if (!listener || name.empty()) {
        // Nobody to show it to: nothing holds the transfer open.
        cloudSaveLoading = false;
        return;
    }
    eventListenerObject.reset();
    listenerFuncName.clear();
    if (purchase) {
        // No box is shown for a purchase, so no closing callback will come and the loading flag
        // has to be cleared here.
        engine::SendMessage(listener.get(), name, engine::CallArg(desc));
        cloudSaveLoading = false;
        return;
    }
    // On this path cloudSaveLoading stays set until the player closes the box.
    PopupDialogController::Create(title, desc, PopupType::MB_OK, node(),
                                  dataLoad ? "OnLoadComplete" : "OnMessageClose", "");
    engine::SendMessage(listener.get(), name, engine::CallArg(node()));
}

void FirebaseStoregeManager::OnLoadComplete() {
    saveDataByte.clear();
    // Both flags are cleared before the restart; a dataLoad left set would make the next message
    // box restart the game again.
    dataLoad = false;
    cloudSaveLoading = false;
    if (GameManager* session = GameManager::Instance()) session->GameRestart();
}

void FirebaseStoregeManager::OnMessageClose() {
    cloudSaveLoading = false;
}

void FirebaseStoregeManager::Reflect(engine::TypeBuilder<FirebaseStoregeManager>& t) {
    // StartAuth is called by name from the login check and the others from message boxes, so these
    // strings have to match the ones passed there.
    t.Call("StartAuth", &FirebaseStoregeManager::StartAuth);
    t.Call("OnLoadComplete", &FirebaseStoregeManager::OnLoadComplete);
    t.Call("OnMessageClose", &FirebaseStoregeManager::OnMessageClose);
    t.Call("OnReplaceNewerConfirm", &FirebaseStoregeManager::OnReplaceNewerConfirm);
    t.Call("OnReplaceNewerCancel", &FirebaseStoregeManager::OnReplaceNewerCancel);
}

}  // namespace rr
