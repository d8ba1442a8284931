/*
 * Checks the settings view of the lobby: two pure parsing rules first, then the view itself opened
 * through the lobby's own settings button. Each scene test sets the seams and the profile it
 * needs, calls Open, drives the container's handlers directly and reads back the stored
 * preferences, the profile and the visible nodes. The seams stand in for the device id, the
 * restart and the web request. They have to be set before the handler that uses them runs.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "lobby/LobbyFixture.h"
#include "lobby/SettingContainer.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr::test {
namespace {

// An id shorter than twelve characters, the empty one included, comes back whole instead of being
// cut.
TEST(SettingContainerRules, ShortUserIdKeepsTheLastTwelveCharacters) {
    EXPECT_EQ(SettingContainer::ShortUserId("123e4567-e89b-12d3-a456-426614174000"), "426614174000");
    EXPECT_EQ(SettingContainer::ShortUserId("abc"), "abc");
    EXPECT_EQ(SettingContainer::ShortUserId(""), "");
}

// The whole answer has to be one number, apart from white space around it: " 7\n" gives 7, while
// "12abc" gives 0 rather than 12. A number too large for an int gives 0, and so does a failed
// request, even when its body reads "50".
TEST(SettingContainerRules, OnlyAPositiveNumberAnswerIsAReward) {
    struct Case {
        bool ok;
        const char* body;
        int dia;
    };
    const Case cases[] = {{true, "50", 50}, {true, " 7\n", 7},  {true, "0", 0},
                          {true, "-5", 0},  {true, "12abc", 0}, {true, "<html>", 0},
                          {true, "", 0},    {false, "50", 0},   {true, "99999999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(SettingContainer::ParseSupportReward(c.ok, c.body), c.dia);
    }
}

class Settings : public LobbyScene {
  protected:
    // Returns null when the lobby doesn't open, so each test asserts the result before using it.
    // The frame after the click lets the view start before its fields are read.
    SettingContainer* Open() {
        MainLobbyController* lobby = OpenLobby();
        if (lobby == nullptr) return nullptr;
        lobby->OnClickSetting();
        Frame();
        return lobby->settingContainer.get();
    }
};

TEST_F(Settings, AFreshInstallReadsEverySwitchOnAndASwitchFlipsItsStoredValue) {
    SettingContainer* settings = Open();
    ASSERT_NE(settings, nullptr);
    const std::string base = "UI Root/Center/SettingView/";
    for (const char* name : {"BGMButton", "SFXButton", "VibrateButton"}) {
        SCOPED_TRACE(name);
        auto* button = Find(base + name)->GetComponent<SettingOnOffButton>();
        EXPECT_TRUE(button->isOn);
        EXPECT_NE(button->label->GetText().find(StringDatabase::GetString("UI_SettingOn")),
                  std::string::npos);
        button->OnSettingOnOffButton();
        // The default passed here is true, so a false result can only come from a value that the
        // switch really stored.
        EXPECT_FALSE(Prefs::GetBoolean(button->settingOnOffType, true));
        EXPECT_FALSE(button->isOn);
        // The colour is compared exactly. It has to be made the same way, as 0 to 255 channels
        // divided by 255.0f, or rounding alone could fail the check.
        EXPECT_EQ(button->buttonSprite->color, glm::vec4(69, 53, 35, 255) / 255.0f);
    }
    // The two sound switches must also reach the running sound manager, not just the stored
    // preferences.
    EXPECT_FALSE(SoundManager::Instance()->isEnableBGM);
    EXPECT_FALSE(SoundManager::Instance()->isEnableSFX);
}

TEST_F(Settings, AnEmptyUserIdIsReplacedByTheDeviceIdAndSaved) {
    // Both the device id source and the empty user id must be in place before Open, since the
    // replacement happens while the view is being opened.
    LobbySeams::Get().deviceId = [] { return std::string("device-0123456789abcdef"); };
    Common::mainUserInfo->userUUID.clear();
    SettingContainer* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Common::mainUserInfo->userUUID, "device-0123456789abcdef");
    // The view shows the shortened form: the last twelve characters of "device-0123456789abcdef"
    // are "456789abcdef". The profile keeps the full id.
    EXPECT_EQ(settings->csUserUUID, "456789abcdef");
    // A new, empty profile takes the place of the one in memory, so the id found after loading
    // must have come from storage.
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    EXPECT_EQ(Common::mainUserInfo->userUUID, "device-0123456789abcdef") << "kept by the saved profile";
    EXPECT_EQ(
        Find("UI Root/Center/SettingView/UserUUIDButton/UserUUIDLabel")->GetComponent<ui::Label>()->GetText(),
        "User ID : 456789abcdef");
}

TEST_F(Settings, ChoosingAnotherLanguageStoresItAndRestartsInIt) {
    SettingContainer* settings = Open();
    ASSERT_NE(settings, nullptr);
    settings->OnLanguageTypeSelect();
    // The containers are indexed by the LanguageType value, one for each language, which is why
    // the casts below pick the right row.
    ASSERT_EQ(settings->languageTypeContainers.size(), static_cast<std::size_t>(LanguageType::Size));
    auto* english = settings->languageTypeContainers[0].get();
    EXPECT_TRUE(english->selectedLanguage);
    english->OnChangelanguage();
    EXPECT_EQ(OpenPopups(), 0) << "the language in use asks nothing";

    auto* korean = settings->languageTypeContainers[static_cast<int>(LanguageType::Korean)].get();
    // Choosing a row only opens the question. The preference is written and the game restarted
    // from the box's confirm handler.
    korean->OnChangelanguage();
    ASSERT_EQ(OpenPopups(), 1);
    EXPECT_NE(Common::LoadLanguagePreference(), "Korean") << "nothing is stored before the player confirms";
    LastPopup()->OnConfirm();
    EXPECT_EQ(Common::LoadLanguagePreference(), "Korean");
    EXPECT_EQ(GameManager::Instance()->defalutLanguage, LanguageType::Korean)
        << "the restart takes the new language";
}

TEST_F(Settings, TheLanguageInUseRestartsNothing) {
    int restarts = 0;
    // Counts restarts instead of performing them, so the same settings view stays usable for all
    // three calls. The current language and an unknown name must both leave the count at 0.
    LobbySeams::Get().restartGame = [&] { ++restarts; };
    SettingContainer* settings = Open();
    ASSERT_NE(settings, nullptr);
    settings->OnChangelanguage("English");
    settings->OnChangelanguage("NoSuchLanguage");
    EXPECT_EQ(restarts, 0);
    settings->OnChangelanguage("Japanese");
    EXPECT_EQ(restarts, 1);
}

TEST_F(Settings, ASupportClaimThatFailsShowsTheFailureAndGrantsNothing) {
    std::vector<std::pair<std::string, std::string>> sent;
    std::string answer = "0";
    bool reached = true;
    // The answer is delivered before postForm returns, so a claim is finished when the handler
    // returns. The captures are references, which lets the test change the answer between claims.
    LobbySeams::Get().postForm = [&](const std::string&, const auto& form, auto done) {
        sent = form;
        done(reached, answer);
    };
    Common::mainUserInfo->userUUID = "123e4567-e89b-12d3-a456-426614174000";
    SettingContainer* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(Shown("UI Root/Center/SettingView/SupportButton"));
    const int cash = Common::mainUserInfo->cash;
    // Three ways to fail: a well-formed zero, a request that didn't get through, and a body that
    // isn't a number. All must end in the same failure box, with the loading panel gone.
    for (auto [ok, body] : {std::pair{true, "0"}, std::pair{false, ""}, std::pair{true, "oops"}}) {
        reached = ok;
        answer = body;
        settings->OnSendVantrelRewardCheck();
        EXPECT_EQ(Common::mainUserInfo->cash, cash) << body;
        EXPECT_FALSE(Shown("UI Root/LoadingTopPanel")) << body;
        ASSERT_NE(LastPopup(), nullptr);
        EXPECT_EQ(LastPopup()->titleLabel->GetText(), StringDatabase::GetString("UI_VantrelRewardFailTitle"));
        LastPopup()->OnConfirm();
        Frame();
    }
    // The form kept is that of the last claim. Its "idx" field carries the shortened user id
    // rather than the full one in the profile.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"idx", "426614174000"}));
    EXPECT_EQ(sent[1].first, "gameid");

    answer = "25";
    reached = true;
    settings->OnSendVantrelRewardCheck();
    EXPECT_EQ(Common::mainUserInfo->cash, cash + 25);
    EXPECT_EQ(LastPopup()->titleLabel->GetText(), StringDatabase::GetString("UI_VantrelRewardSuccessTitle"));
}

TEST_F(Settings, RowsWithoutTheirServiceAreNotOffered) {
    SettingContainer* settings = Open();
    ASSERT_NE(settings, nullptr);
    // This test sets no postForm seam, and the support row stays hidden. The claim test above sets
    // one and sees the row shown.
    EXPECT_FALSE(Shown("UI Root/Center/SettingView/SupportButton"));
    EXPECT_FALSE(Shown("UI Root/Center/SettingView/CloudRow"));
    EXPECT_FALSE(Shown("UI Root/Center/SettingView/LinkRow"));
    EXPECT_FALSE(Shown("UI Root/Center/SettingView/GDPRButton")) << "outside a consent region";
    EXPECT_TRUE(Shown("UI Root/Center/SettingView/VersionLabel"));
}

}  // namespace
}  // namespace rr::test
