/*
 * Runs the settings screen with its cloud save and load, language list, support reward, links and
 * on/off switches. Most actions pass through a message box or an outside service and come back as
 * a message sent to this node by method name, so the registered names are part of the control
 * flow. Cloud actions check the network, then the sign-in, then ask the player; an action held up
 * by sign-in is remembered and resumed by OnSignInResult. The loading cover is raised before a
 * request and lowered by the method that receives the answer. Switches and language entries are
 * separate components: the switches keep their state in Prefs, and an entry sends its language
 * name back to the screen.
 */
#include "lobby/SettingContainer.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/LoadingTopPanel.h"
#include "lobby/LobbySeams.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PopupDialogController.h"
#include "platform/services/Advertising.h"
#include "platform/services/Pages.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace rr {

using lobby_ui::SetActive;

namespace {

// Links of the publisher; the real addresses are settings of a release.

std::string Str(std::string_view key) {
    return StringDatabase::GetString(key);
}

// Takes string keys, not finished texts. With no listener and no callback names, OK only closes
// the box.
void ShowNotice(const std::string& titleKey, const std::string& textKey) {
    PopupDialogController::Create(Str(titleKey), Str(textKey), PopupType::MB_OK, nullptr, "", "");
}

LanguageType CurrentLanguage() {
    return Common::GetSystemLanguage();
}

// Channels are written on the 0 to 255 scale and divided down to 0 to 1: 176 becomes about 0.69,
// and the alpha of 219 about 0.86, so the on colour is slightly see-through while the other two
// are opaque.
const glm::vec4 kSwitchOn{255.0f / 255.0f, 176.0f / 255.0f, 24.0f / 255.0f, 219.0f / 255.0f};
const glm::vec4 kSwitchOff{69.0f / 255.0f, 53.0f / 255.0f, 35.0f / 255.0f, 1.0f};
const glm::vec4 kSelectedLanguage{249.0f / 255.0f, 161.0f / 255.0f, 50.0f / 255.0f, 1.0f};

}  // namespace

// --------------------------------------------------------------------------------------------- screen

void SettingContainer::Reflect(engine::TypeBuilder<SettingContainer>& t) {
    t.Field("languageTypeDescLabel", &SettingContainer::languageTypeDescLabel)
        .Field("lastSaveTimeLabel", &SettingContainer::lastSaveTimeLabel)
        .Field("clientVersionLabel", &SettingContainer::clientVersionLabel)
        .Field("languageTypeButton", &SettingContainer::languageTypeButton)
        .Field("googleLoginButton", &SettingContainer::googleLoginButton)
        .Field("aosSupportButton", &SettingContainer::aosSupportButton)
        .Field("aosUserUUIDButton", &SettingContainer::aosUserUUIDButton)
        .Field("languageTypeSelect", &SettingContainer::languageTypeSelect)
        .Field("languageEntryTemplate", &SettingContainer::languageEntryTemplate)
        .Field("debugButtonGroup", &SettingContainer::debugButtonGroup)
        .Field("gdprCheckButton", &SettingContainer::gdprCheckButton)
        .Field("languageTypeScrollView", &SettingContainer::languageTypeScrollView)
        .Field("languageTypeGrid", &SettingContainer::languageTypeGrid)
        .Field("gdprPopup", &SettingContainer::gdprPopup)
        .Field("cloudRow", &SettingContainer::cloudRow)
        .Field("linkRow", &SettingContainer::linkRow);
    // Several of these names are also passed as strings below, such as "StartGameCloudSave",
    // "SetLoading", "EndCloudSave" and "OnChangelanguage". Renaming one means changing both
    // places, and the compiler does not notice a mismatch.
    t.Call("OnClickCloseSetting", &SettingContainer::OnClickCloseSetting)
        .Call("OnGameCloudSave", &SettingContainer::OnGameCloudSave)
        .Call("OnGameCloudLoad", &SettingContainer::OnGameCloudLoad)
        .Call("StartGameCloudSave", &SettingContainer::StartGameCloudSave)
        .Call("StartGameCloudLoad", &SettingContainer::StartGameCloudLoad)
        .Call("OnSignInResult", &SettingContainer::OnSignInResult)
        .Call("OnLanguageTypeSelect", &SettingContainer::OnLanguageTypeSelect)
        .Call("OnCloseLanguageTypeSelect", &SettingContainer::OnCloseLanguageTypeSelect)
        .Call("OnChangelanguage", &SettingContainer::OnChangelanguage)
        .Call("OnSupportPopUp", &SettingContainer::OnSupportPopUp)
        .Call("OnSendVantrelRewardCheck", &SettingContainer::OnSendVantrelRewardCheck)
        .Call("OnZenDeskURLOpen", &SettingContainer::OnZenDeskURLOpen)
        .Call("OnMoveVantrel", &SettingContainer::OnMoveVantrel)
        .Call("OnMoreGame", &SettingContainer::OnMoreGame)
        .Call("OnClickGDPRButton", &SettingContainer::OnClickGDPRButton)
        .Call("SetLoading", &SettingContainer::SetLoading)
        .Call("EndCloudSave", &SettingContainer::EndCloudSave);
}

void SettingContainer::Awake() {
    languageTypeContainers.clear();
    SetActive(debugButtonGroup.get(), false);
    // Decided here and not in OnEnable, so the consent button does not change each time the screen
    // is reopened.
    SetActive(gdprCheckButton.get(), LobbySeams::IsConsentRegion());
}

void SettingContainer::OnEnable() {
    lobby_ui::ClearPanelAlpha(node());
    lobby_ui::ReplayTweens(node(), false);
    // A version of 1.2 with code 34 reads "VER.1.2 34".
    if (clientVersionLabel)
        clientVersionLabel->SetText("VER." + LobbySeams::Version() + " " + LobbySeams::VersionCode());
    if (languageTypeDescLabel)
        languageTypeDescLabel->SetText(Str("UI_LanguageType_" + EnumName(CurrentLanguage())));
    // The list may have been open when the screen was last hidden, so each showing starts with it
    // closed.
    SetActive(languageTypeSelect.get(), false);
    UserInfo* user = Common::mainUserInfo.get();
    if (user != nullptr) {
        // A user without an id gets the device's once, and it is saved straight away, so later
        // showings use the stored value instead of asking the device again.
        if (user->userUUID.empty()) {
            user->userUUID = LobbySeams::DeviceId();
            user->SaveData();
        }
        userUUID = user->userUUID;
    }
    // Without a loaded user this shortens whatever id the screen already holds. It comes before
    // the label below and is also what the reward request sends.
    csUserUUID = ShortUserId(userUUID);
    SetActive(googleLoginButton.get(), false);
    SetActive(aosUserUUIDButton.get(), true);
    lobby_ui::SetChildLabelText(aosUserUUIDButton.get(), "UserUUIDLabel", "User ID : " + csUserUUID);
    // Rows whose service this build lacks stay hidden rather than offering buttons that do nothing.
    SetActive(aosSupportButton.get(), static_cast<bool>(LobbySeams::Get().postForm));
    SetActive(cloudRow.get(), static_cast<bool>(LobbySeams::Get().signIn));
    SetActive(linkRow.get(), static_cast<bool>(LobbySeams::Get().openUrl));
    SaveDateReset();
}

// Keeps the last 12 characters. A 36-character id is cut from position 24, which in the usual UUID
// layout is exactly its final group; an id of 12 or fewer comes back whole, since the subtraction
// would wrap around. The reward request sends this short form too, so changing the length changes
// more than the label.
std::string SettingContainer::ShortUserId(const std::string& uuid) {
    return uuid.size() > 12 ? uuid.substr(uuid.size() - 12) : uuid;
}

void SettingContainer::Initialize(engine::Node* loading) {
    // A null argument keeps the cover set earlier.
    if (loading != nullptr) loadingObject = engine::Ref<engine::Node>(loading);
    // Becoming active is what brings OnEnable, and that fills in the screen.
    SetActive(node(), true);
}

void SettingContainer::OnClickCloseSetting() {
    // Once the reference is dropped, ShowLoading and HideLoading do nothing until Initialize is
    // given a cover again.
    loadingObject = {};
    SetActive(node(), false);
}

bool SettingContainer::IsShown() const {
    return node() != nullptr && node()->activeInHierarchy();
}

// Asks for the hierarchy state, so a list left on under a hidden screen does not count as shown.
bool SettingContainer::LanguageListShown() const {
    engine::Node* list = languageTypeSelect.get();
    return list != nullptr && list->activeInHierarchy();
}

bool SettingContainer::ConsentPopupShown() const {
    engine::Node* popup = gdprPopup.get();
    return popup != nullptr && popup->activeInHierarchy();
}

void SettingContainer::SaveDateReset() {
    ui::Label* label = lastSaveTimeLabel.get();
    if (label == nullptr) return;
    const UserInfo* user = Common::mainUserInfo.get();
    // A save date of zero means there is no save to show, so the label is hidden instead of
    // printing the start of the clock's epoch.
    if (user == nullptr || user->saveDate == 0) {
        SetActive(label->node(), false);
        return;
    }
    // Rounds down to whole seconds, which is all the text shows, and then converts to the system
    // clock's own unit as to_time_t requires.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(user->GetSaveDateTime());
    const std::time_t when = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(seconds));
    std::tm local{};
    // Converts to the device's time zone. This variant writes into the caller's struct instead of
    // a buffer shared by the whole process.
    localtime_r(&when, &local);
    char text[40];
    // The pattern gives 20 characters for a four-digit year, plus the terminator, so the buffer of
    // 40 has room.
    std::strftime(text, sizeof text, "%Y -%m-%d %H:%M:%S", &local);
    label->SetText(FormatText(Str("UI_LastSaveDate"), {std::string(text)}));
    // An earlier call may have hidden the label while there was no save yet.
    SetActive(label->node(), true);
}

// A cover with a LoadingTopPanel is shown through that component, and any other node is just
// switched on. HideLoading makes the same choice, and the two have to stay in step or a cover
// would be opened one way and closed another.
void SettingContainer::ShowLoading() {
    if (engine::Node* loading = loadingObject.get()) {
        if (auto* panel = loading->GetComponent<LoadingTopPanel>())
            panel->Show();
        else
            SetActive(loading, true);
    }
}

void SettingContainer::HideLoading() {
    if (engine::Node* loading = loadingObject.get()) {
        if (auto* panel = loading->GetComponent<LoadingTopPanel>())
            panel->Hide();
        else
            SetActive(loading, false);
    }
}

// This is the answer to both cloud requests, sent by name. The date is refreshed because a save or
// a load can change it.
void SettingContainer::SetLoading() {
    HideLoading();
    SaveDateReset();
}

void SettingContainer::GoogleLoginButtonUpdate() {
    SetActive(googleLoginButton.get(), false);
}

// ---------------------------------------------------------------------------------------------- cloud

void SettingContainer::OnGameCloudSave() {
    // The network is tested first, so an offline player gets a clear notice and no sign-in is
    // started or remembered.
    if (!LobbySeams::IsNetworkReachable()) {
        ShowNotice("UI_DialogTitleMessage", "SYSTEM_MSG_UnableConnectNetwork");
        return;
    }
    if (!LobbySeams::IsSignedIn()) {
        // Recorded before the sign-in starts, because OnSignInResult reads it to know what to
        // resume.
        pendingCloudAction = PendingCloudAction::Save;
        LobbySeams::SignIn();
        return;
    }
    // OK sends "StartGameCloudSave" to this node. The cancel name is empty, so Cancel closes the
    // box and nothing is saved.
    PopupDialogController::Create(Str("UI_CloudGameSaveTitle"), Str("UI_CloudGameSaveDesc"),
                                  PopupType::MB_OKCancle, node(), "StartGameCloudSave", "");
}

// Goes through the same checks in the same order as the save, but remembers Load and asks with its
// own texts before "StartGameCloudLoad" runs.
void SettingContainer::OnGameCloudLoad() {
    if (!LobbySeams::IsNetworkReachable()) {
        ShowNotice("UI_DialogTitleMessage", "SYSTEM_MSG_UnableConnectNetwork");
        return;
    }
    if (!LobbySeams::IsSignedIn()) {
        pendingCloudAction = PendingCloudAction::Load;
        LobbySeams::SignIn();
        return;
    }
    PopupDialogController::Create(Str("UI_CloudGameLoadTitle"), Str("UI_CloudGameLoadDesc"),
                                  PopupType::MB_OKCancle, node(), "StartGameCloudLoad", "");
}

void SettingContainer::StartGameCloudSave() {
    // The cover goes up before the request, so an answer that comes at once still finds it there
    // to take down.
    ShowLoading();
    LobbySeams::CloudSave(node(), "SetLoading", false);
}

void SettingContainer::StartGameCloudLoad() {
    ShowLoading();
    LobbySeams::CloudLoad(node(), "SetLoading");
}

void SettingContainer::OnSignInResult(bool isSuccess) {
    const PendingCloudAction pending = pendingCloudAction;
    // Taken and cleared before anything resumes, because the resumed method may store a new action
    // if the player still counts as signed out. A failed sign-in therefore drops the request, and
    // a later successful one does not revive it.
    pendingCloudAction = PendingCloudAction::None;
    if (!isSuccess) return;
    // Resuming goes through the full method, so the network is checked again and the player still
    // has to confirm.
    if (pending == PendingCloudAction::Save) OnGameCloudSave();
    if (pending == PendingCloudAction::Load) OnGameCloudLoad();
}

// ------------------------------------------------------------------------------------------- language

void SettingContainer::OnLanguageTypeSelect() {
    engine::Node* list = languageTypeSelect.get();
    ui::Grid* grid = languageTypeGrid.get();
    engine::Node* entryTemplate = languageEntryTemplate.get();
    // Nothing is touched unless the list, the grid and the template are all there.
    if (list == nullptr || grid == nullptr || entryTemplate == nullptr) return;
    SetActive(list, true);
    // Closing first destroys the rows of an earlier opening, so they are not doubled. It also
    // hides the list, which is why the list is switched on again right after.
    OnCloseLanguageTypeSelect();
    SetActive(list, true);
    engine::Engine& engine = engine::Engine::Current();
    // Counts through the enum, so its values have to run from 0 without gaps and end with Size,
    // which is the count and not a language.
    for (int i = 0; i < static_cast<int>(LanguageType::Size); ++i) {
        const std::string name = EnumName(static_cast<LanguageType>(i));
        engine::Node* entry = engine.Instantiate(*entryTemplate, grid->node());
        entry->SetName(name);
        // The template is a node in the scene, and a copy made from a hidden one would be hidden
        // as well.
        entry->SetActive(true);
        if (auto* button = entry->GetComponent<LanguageTypeSelectButton>()) {
            button->SetData(name, node(), "OnChangelanguage");
            // Kept so that OnCloseLanguageTypeSelect can find the row and destroy it.
            languageTypeContainers.emplace_back(button);
        }
    }
    grid->Reposition();
    if (languageTypeScrollView) languageTypeScrollView->ResetPosition();
}

void SettingContainer::OnCloseLanguageTypeSelect() {
    SetActive(languageTypeSelect.get(), false);
    engine::Engine& engine = engine::Engine::Current();
    // The references can outlive their rows, so one whose row is already gone is skipped.
    for (const auto& entry : languageTypeContainers)
        if (entry) engine.Destroy(entry->node());
    languageTypeContainers.clear();
}

void SettingContainer::OnChangelanguage(std::string languageType) {
    // The language comes as text because the entry sends it in a message. "Size" may parse as an
    // enum name, so it is turned away along with unknown names.
    auto language = TryParseEnum<LanguageType>(languageType);
    if (!language || *language == LanguageType::Size) {
        engine::Log::Warning("SettingContainer: no language is named " + languageType);
        return;
    }
    // Picking the language already in use needs neither a write nor a restart.
    if (*language == CurrentLanguage()) return;
    // Stored before the restart, so the choice is in place when the game comes up again.
    Common::SaveLanguagePreference(languageType);
    LobbySeams::RestartGame();
}

// -------------------------------------------------------------------------------------- support reward

void SettingContainer::OnSupportPopUp() {
    // The confirm button gets its own text here in place of the default one. OK starts the
    // request, and Cancel does nothing further.
    PopupDialogController::Create(Str("UI_VantrelReward"), Str("UI_VantrelRewardDesc"),
                                  PopupType::MB_OKCancle, node(), "OnSendVantrelRewardCheck", "",
                                  Str("UI_VantrelRewardCheck"));
}

// Turns the server's answer into an amount, with 0 for every kind of failure. " 25\n" gives 25,
// while "25 dia", "+25", "-5", an empty body and a number too large for an int all give 0.
int SettingContainer::ParseSupportReward(bool ok, const std::string& body) {
    if (!ok) return 0;
    // Only a plain decimal number counts; anything else is a failure, never a reward.
    std::size_t begin = body.find_first_not_of(" \t\r\n");
    // For a body of nothing but blanks both searches find no position; the check below returns
    // before this value is used.
    std::size_t end = body.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) return 0;
    int value = 0;
    const char* first = body.data() + begin;
    const char* last = body.data() + end + 1;
    auto [stop, error] = std::from_chars(first, last, value);
    // The parser stops at the first character that is not a digit, so ending anywhere but at the
    // end means there was text after the number.
    if (error != std::errc() || stop != last) return 0;
    return value > 0 ? value : 0;
}

void SettingContainer::OnSendVantrelRewardCheck() {
    // Cleared so the amount of an earlier reward cannot stand in for this one.
    supportRewardRequest = 0;
    ShowLoading();
    const GameDataBase* data = GameDataBase::GetInstance();
    // The answer may arrive after the screen is gone. The reference can be tested then, while a
    // plain this pointer could not.
    engine::Ref<SettingContainer> self(this);
    LobbySeams::PostForm(data->vantrelGameID_URL, {{"idx", csUserUUID}, {"gameid", data->vantrelGameID}},
                         [self](bool ok, const std::string& body) {
                             if (self) self->HandleSupportAnswer(ok, body);
                         });
}

// The cash is added first, then the lobby display is refreshed, and only then is the cloud save
// started, so that the save contains the reward. Both ways out lower the cover: the failure branch
// directly, success through EndCloudSave.
void SettingContainer::HandleSupportAnswer(bool ok, const std::string& body) {
    const int dia = ParseSupportReward(ok, body);
    if (dia <= 0) {
        HideLoading();
        ShowNotice("UI_VantrelRewardFailTitle", "UI_VantrelRewardFailDesc");
        return;
    }
    // Stored in a member because the success text is built in EndCloudSave, which may run only
    // once the cloud has answered.
    supportRewardRequest = dia;
    if (UserInfo* user = Common::mainUserInfo.get()) user->SetUserCash(dia, "VantrelReward");
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) lobby->UpdateUserInfo();
    if (LobbySeams::IsSignedIn()) {
        LobbySeams::CloudSave(node(), "EndCloudSave", true);
        return;
    }
    // There was no save to report on, so the empty text leaves the second line out of the box.
    EndCloudSave("");
}

void SettingContainer::EndCloudSave(std::string endCloudSaveResultDesc) {
    HideLoading();
    std::string text = FormatText(Str("UI_VantrelRewardSuccessDesc"), {supportRewardRequest});
    // A save result goes on its own line under the reward text.
    if (!endCloudSaveResultDesc.empty()) text += " \n" + endCloudSaveResultDesc;
    PopupDialogController::Create(Str("UI_VantrelRewardSuccessTitle"), text, PopupType::MB_OK, nullptr, "",
                                  "");
}

// ---------------------------------------------------------------------------------------------- links

void SettingContainer::OnZenDeskURLOpen() {
    LobbySeams::OpenUrl(platform::PageAddress(platform::Page::Help));
}

void SettingContainer::OnMoveVantrel() {
    LobbySeams::OpenUrl(platform::PageAddress(platform::Page::Developer));
}

void SettingContainer::OnMoreGame() {
    // The lobby handles the request itself, and without one the tap has no effect.
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) lobby->OnClickMoreGame();
}

void SettingContainer::OnClickGDPRButton() {
    // The banner goes first, so that it is not left on screen together with the form.
    platform::Advertising::Get().HideBanner();
    LobbySeams::ShowConsentForm();
}

// ------------------------------------------------------------------------------------------- switches

void SettingOnOffButton::Reflect(engine::TypeBuilder<SettingOnOffButton>& t) {
    t.Field("settingOnOffType", &SettingOnOffButton::settingOnOffType)
        .Field("label", &SettingOnOffButton::label)
        .Field("buttonSprite", &SettingOnOffButton::buttonSprite);
    // The one handler serves all the switches; settingOnOffType, which holds the Prefs key,
    // decides which setting it changes.
    t.Call("OnSettingOnOffButton", &SettingOnOffButton::OnSettingOnOffButton);
}

void SettingOnOffButton::OnSettingOnOffButton() {
    // A setting never stored reads as on, so the first tap on a fresh switch turns it off.
    // UpdateButton has to use the same fallback, or the label and the stored value would disagree.
    const bool value = !Prefs::GetBoolean(settingOnOffType, true);
    Prefs::SetBoolean(settingOnOffType, value);
    UpdateButton();
    // The sound manager is told at once, so the change is heard without reopening anything.
    if (settingOnOffType == PrefsKeys::SettingSFX) SoundManager::Instance()->SetEnableSFX(value);
    if (settingOnOffType == PrefsKeys::SettingBGM) SoundManager::Instance()->SetEnableBGM(value);
    // Vibrates only when switched on, which lets the player feel the setting work.
    if (settingOnOffType == PrefsKeys::Vibrate && value) LobbySeams::Vibrate(100);
}

void SettingOnOffButton::UpdateButton() {
    // Reads the stored value back instead of taking it as a parameter, so it can also be called on
    // its own to bring a switch up to date.
    isOn = Prefs::GetBoolean(settingOnOffType, true);
    // Any key other than the two sound keys is labelled as vibration, so a fourth kind of switch
    // needs its own case here.
    const char* name = settingOnOffType == PrefsKeys::SettingBGM   ? "UI_BGM"
                       : settingOnOffType == PrefsKeys::SettingSFX ? "UI_SFX"
                                                                   : "UI_Vibrate";
    if (label) label->SetText(Str(name) + " " + Str(isOn ? "UI_SettingOn" : "UI_SettingOff"));
    if (buttonSprite) buttonSprite->color = isOn ? kSwitchOn : kSwitchOff;
}

// -------------------------------------------------------------------------------------- language entry

void LanguageTypeSelectButton::Reflect(engine::TypeBuilder<LanguageTypeSelectButton>& t) {
    t.Field("language", &LanguageTypeSelectButton::language);
    t.Call("OnChangelanguage", &LanguageTypeSelectButton::OnChangelanguage)
        .Call("Changelanguage", &LanguageTypeSelectButton::Changelanguage);
}

// Called once for each fresh row. The name serves three purposes: it completes the key of the
// label text, marks the current language and is what gets sent back when the row is chosen.
void LanguageTypeSelectButton::SetData(const std::string& type, engine::Node* listener,
                                       const std::string& funcName) {
    languageType = type;
    eventListenerObject = engine::Ref<engine::Node>(listener);
    listenerFuncName = funcName;
    if (language) language->SetText(Str("UI_LanguageType_" + type));
    selectedLanguage = EnumName(CurrentLanguage()) == type;
    // The rest applies only to the current language: its row is recoloured and its button
    // disabled, as choosing it would change nothing.
    if (!selectedLanguage) return;
    if (auto* sprite = node()->GetComponent<ui::Sprite>()) {
        sprite->SetSpriteName("lobbyButtonWhite");
        sprite->color = kSelectedLanguage;
    }
    if (auto* button = node()->GetComponent<ui::Button>()) button->SetIsEnabled(false);
}

void LanguageTypeSelectButton::OnChangelanguage() {
    // Stops the current language here as well, for a row without a Button component to disable.
    if (selectedLanguage) return;
    // The box answers to this row and not to the screen, because the row knows which language was
    // picked. The answer comes to Changelanguage, which passes it on.
    PopupDialogController::Create(Str("UI_DialogTitleMessage"), Str("UI_LanguageChangeMsg"),
                                  PopupType::MB_OKCancle, node(), "Changelanguage", "");
}

void LanguageTypeSelectButton::Changelanguage() {
    // The screen may be gone by the time the box is answered, and then nothing is sent. Otherwise
    // the name given to SetData is called with this row's language, which is the screen's
    // OnChangelanguage for rows made in OnLanguageTypeSelect.
    if (engine::Node* listener = eventListenerObject.get())
        engine::SendMessage(listener, listenerFuncName, engine::CallArg(languageType));
}

}  // namespace rr
