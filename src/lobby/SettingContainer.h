#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"
#include "profile/PrefsKeys.h"

namespace rr::ui {
class Button;
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace rr::ui

namespace rr {

class LanguageTypeSelectButton;

// The lobby's settings screen: music, effects and vibration switches, the language list, cloud save and
// load, the player's short user id, the support reward claim, the publisher's links and the consent button.
class SettingContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SettingContainer>& t);

    enum class PendingCloudAction { None = 0, Save = 1, Load = 2 };

    engine::Ref<ui::Label> languageTypeDescLabel;
    engine::Ref<ui::Label> lastSaveTimeLabel;
    engine::Ref<ui::Label> clientVersionLabel;
    engine::Ref<engine::Node> languageTypeButton;
    engine::Ref<engine::Node> googleLoginButton;
    engine::Ref<engine::Node> aosSupportButton;
    engine::Ref<engine::Node> aosUserUUIDButton;
    engine::Ref<engine::Node> loadingObject;
    engine::Ref<engine::Node> languageTypeSelect;
    engine::Ref<engine::Node> languageEntryTemplate;
    engine::Ref<engine::Node> debugButtonGroup;
    engine::Ref<engine::Node> gdprCheckButton;
    engine::Ref<ui::ScrollView> languageTypeScrollView;
    engine::Ref<ui::Grid> languageTypeGrid;
    std::vector<engine::Ref<LanguageTypeSelectButton>> languageTypeContainers;
    engine::Ref<engine::Node> gdprPopup;
    // Rows that need a service this build may lack (cloud, links, support claim): shown only with it.
    engine::Ref<engine::Node> cloudRow;
    engine::Ref<engine::Node> linkRow;
    std::string userUUID;
    std::string csUserUUID;
    int supportRewardRequest = 0;
    PendingCloudAction pendingCloudAction = PendingCloudAction::None;

    void Awake() override;
    void OnEnable() override;

    void Initialize(engine::Node* loading);
    void OnClickCloseSetting();
    void OnGameCloudSave();
    void OnGameCloudLoad();
    void StartGameCloudSave();
    void StartGameCloudLoad();
    void OnSignInResult(bool isSuccess);
    void OnLanguageTypeSelect();
    void OnCloseLanguageTypeSelect();
    void OnChangelanguage(std::string languageType);
    void OnSupportPopUp();
    void OnSendVantrelRewardCheck();
    void OnZenDeskURLOpen();
    void OnMoveVantrel();
    void OnMoreGame();
    void OnClickGDPRButton();
    void GoogleLoginButtonUpdate();
    void SaveDateReset();
    // A completion callback: the loading panel comes down and the last-save label is refreshed.
    void SetLoading();
    void EndCloudSave(std::string endCloudSaveResultDesc);

    bool LanguageListShown() const;
    bool ConsentPopupShown() const;
    bool IsShown() const;

    // The id shown to the player: the last 12 characters (all of a shorter one).
    static std::string ShortUserId(const std::string& uuid);
    // The support service's answer as dia to grant; 0 for a failure, nothing or anything not a number.
    static int ParseSupportReward(bool ok, const std::string& body);

  private:
    void ShowLoading();
    void HideLoading();
    void HandleSupportAnswer(bool ok, const std::string& body);
};

// A settings switch (music, effects, vibration) stored under its PrefsKeys name; on by default.
class SettingOnOffButton : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SettingOnOffButton>& t);

    PrefsKeys settingOnOffType = PrefsKeys::SettingBGM;
    bool isOn = true;
    engine::Ref<ui::Label> label;
    engine::Ref<ui::Sprite> buttonSprite;

    void OnSettingOnOffButton();
    void UpdateButton();
    void OnEnable() override { UpdateButton(); }
};

// One entry of the language list.
class LanguageTypeSelectButton : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LanguageTypeSelectButton>& t);

    engine::Ref<ui::Label> language;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;
    std::string languageType;
    bool selectedLanguage = false;

    void SetData(const std::string& type, engine::Node* listener, const std::string& funcName);
    // The touch: asks before changing.
    void OnChangelanguage();
    // The question's confirmation.
    void Changelanguage();
};

}  // namespace rr
