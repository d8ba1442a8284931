/*
 * Plays the shipped stages on their own map scenes, follows the way between lobby and match, and
 * checks the shipped string tables. Tests enter a stage either through Load, which also moves the
 * player's frontier to that stage, or through the lobby's own start, which must leave the frontier
 * alone. After that the bot or plain frames run the match until a condition holds. Profile,
 * current stage and running match are shared through Common, so they are read again after a scene
 * change. Stage indices count from zero: index 1 is stage 2 on screen.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/Audio.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/LobbyComponents.h"
#include "lobby/LobbyStageViewContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PopupDialogController.h"
#include "lobby/StagePointContainer.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/MatchSeams.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "shooting/ShootingRules.h"
#include "support/EngineTest.h"
#include "text/StringDatabase.h"
#include "text/TextComponents.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiComponents.h"
#include "ui/UiInput.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::test {
namespace {

// Plays stages of the shipped data on their shipped map scenes.
class RealStage : public EngineTest {
  protected:
    // Puts a fresh UserInfo in Common without calling LoadData on it, so a test begins from
    // default progress; tests about saved progress save and read it themselves.
    RealStage() {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
    }
    // These pointers live in Common, not in the fixture, and would carry one test's profile, stage
    // and match into the next if they were not cleared.
    ~RealStage() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    // Selects the stage and loads its map; the match can be fetched from Common as soon as this
    // returns. The frontier is set to the same index, so a clear counts as progress: after Load(1)
    // a clear moves it to 2. An unknown index returns false before anything is changed.
    bool Load(int index) {
        auto& stages = GameDataBase::GetInstance()->stageDatase;
        auto found = stages.find(index);
        if (found == stages.end()) return false;
        Common::mainUserInfo->currentStageIndex = index;
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        Common::nowStageData = found->second;
        return engine.LoadScene(found->second->mapSceneName);
    }
};

TEST_F(RealStage, BotReachesGoldOnTheSecondStage) {
    ASSERT_TRUE(Load(1));
    AimBot bot(platform);
    // At most 120 seconds of frames, so a match that never ends fails the test instead of hanging
    // it.
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    InGameManager* match = Common::InGmaeManager.get();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::Success);
    // score2 is the mark for gold; score0, used in the next test, is the one for a bare pass.
    EXPECT_GE(match->stageController->currentScore, Common::nowStageData->score2);
    EXPECT_FALSE(bot.shots().empty());
}

TEST_F(RealStage, ShotsThatMissTheBoardsFailTheStage) {
    ASSERT_TRUE(Load(1));
    AimBot bot(platform);
    bot.aimError = 3.0f;  // far off every ring
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    InGameManager* match = Common::InGmaeManager.get();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::Fail);
    EXPECT_LT(match->stageController->currentScore, Common::nowStageData->score0);
}

// Presses a button of the scene by its path, as a tap on it would; false when it is not there to press.
bool Press(engine::Engine& engine, const std::string& path) {
    // Clicks the button directly and does not look for what lies under a finger, so a button
    // covered by another would still be pressed. The result button test below goes through the
    // screen for that reason.
    engine::Node* node = engine.FindNode(path);
    auto* button = node != nullptr ? node->GetComponent<ui::Button>() : nullptr;
    if (button == nullptr || !button->IsTouchable()) return false;
    button->NotifyClick();
    return true;
}

// In the lobby: touches a stage point on the map, then the information popup's start button.
bool TapStageAndStart(int index) {
    // The index counts from zero. A negative one turns into a huge unsigned value and is refused
    // by the same bounds check as one past the end. The popup has to be up as soon as the point's
    // click returns, because Press looks for its start button in the same frame.
    engine::Engine& engine = engine::Engine::Current();
    auto* map = engine.FindObjectOfType<LobbyStageViewContainer>();
    if (map == nullptr || static_cast<std::size_t>(index) >= map->stagePoints.size()) return false;
    StagePointContainer* point = map->stagePoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr || !point->node()->activeInHierarchy() || !point->button ||
        !point->button->IsTouchable())
        return false;
    point->button->NotifyClick();
    return Press(engine, "UI Root/Center/StageView/StageInfoPopup/StartButton");
}

TEST_F(RealStage, ClearPanelLeadsToTheNextStageAndTheLobbyOffersTheFrontier) {
    ASSERT_TRUE(Load(1));
    // One slot for each stage, filled before the match ends. Size is not GoldMedal, so the check
    // of slot 1 below shows that the clear wrote it.
    Common::mainUserInfo->currentMedalTypes.assign(GameDataBase::GetInstance()->stageDatase.size(),
                                                   MedalType::Size);
    AimBot bot(platform);
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    const std::string panel = "UI Root/Center/StageSuccessResultGroup";
    // The buttons can be found only once the panel shows them, so finding them is the sign that
    // the result is ready to be used.
    ASSERT_TRUE(platform.RunUntil([&] { return engine.FindNode(panel + "/Buttons") != nullptr; }, 60 * 20));
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 2);
    EXPECT_EQ(Common::mainUserInfo->currentMedalTypes[1], MedalType::GoldMedal);
    EXPECT_GT(Common::mainUserInfo->gold, 0);

    ASSERT_TRUE(Press(engine, panel + "/Buttons/NextStageButton"));
    // The match just finished can still be in Common for a while; asking for index 2 keeps it from
    // ending this wait too early.
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            InGameManager* match = Common::InGmaeManager.get();
            return match != nullptr && match->isGameStart && Common::nowStageData->index == 2;
        },
        60 * 20));

    InGameManager* match = Common::InGmaeManager.get();
    // Leaving takes two calls, the request and its confirmation, with a frame between them.
    match->OnExitButton();
    platform.Frame();
    match->OnExitButtonConfirm();
    ASSERT_TRUE(platform.RunUntil([&] { return engine.activeSceneName() == "1_Lobby"; }, 60 * 10));
    auto* lobby = engine.FindObjectOfType<MainLobbyController>();
    ASSERT_NE(lobby, nullptr);
    platform.Frame();
    EXPECT_EQ(lobby->selectedLobbyType, SelectedLobbyType::Stage) << "a stage returns to the stage tab";
    ASSERT_TRUE(TapStageAndStart(2)) << "the frontier, stage 3, is open on the map";
    ASSERT_TRUE(platform.RunUntil([&] { return Common::InGmaeManager.get() != nullptr; }, 60 * 5));
    EXPECT_EQ(Common::nowStageData->index, 2);
    EXPECT_EQ(engine.activeSceneName(), Common::nowStageData->mapSceneName);
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Single_Stage);
}

// The profile as a new run of the game would read it from the store.
std::shared_ptr<UserInfo> ReadSavedProfile() {
    // Replaces the profile in Common, so whatever was not saved is gone from there afterwards. The
    // value returned is that same new profile, not a separate copy.
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    return Common::mainUserInfo;
}

TEST_F(RealStage, ReplayingAnEarlierStageKeepsTheSavedFrontier) {
    // Stages 1 to 5 cleared and saved.
    Common::mainUserInfo->currentStageIndex = 5;
    Common::mainUserInfo->currentMedalTypes.assign(GameDataBase::GetInstance()->stageDatase.size(),
                                                   MedalType::Size);
    Common::mainUserInfo->SaveData();
    // Reads the profile back before playing, to prove that the store really holds 5; otherwise the
    // last check could pass or fail for the wrong reason.
    ReadSavedProfile();
    ASSERT_EQ(Common::mainUserInfo->currentStageIndex, 5);

    // Load would not do here, as it sets the frontier to the stage it plays. A clear that simply
    // stored the next stage would write 1 + 1 = 2 over the 5, which is what the checks below watch
    // for, in memory and in the store.
    ASSERT_TRUE(
        MainLobbyController::PlayStageDirectly(engine, GameDataBase::GetInstance()->stageDatase.at(1)));
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 5) << "starting stage 2 lowered the frontier";
    AimBot bot(platform);
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    ASSERT_EQ(Common::InGmaeManager->stageController->stageEndState, StageEndState::Success);
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 5);
    EXPECT_EQ(ReadSavedProfile()->currentStageIndex, 5) << "the saved frontier dropped";
}

TEST_F(RealStage, PlainLaunchOffersThePlayersOwnFrontier) {
    Common::mainUserInfo->currentStageIndex = 7;
    Common::mainUserInfo->SaveData();
    Common::mainUserInfo.reset();  // a new run: nothing in memory yet

    // No map and no profile are prepared, so the lobby itself has to create the profile and read
    // the store.
    ASSERT_TRUE(engine.LoadScene("1_Lobby"));
    platform.Frame();
    ASSERT_NE(Common::mainUserInfo, nullptr) << "the lobby reads the saved profile";
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 7);
    auto* map = engine.FindObjectOfType<LobbyStageViewContainer>();
    ASSERT_NE(map, nullptr);
    // One point for each stage, which makes it valid to use a stage index as a position in the
    // list: point 7 is stage 8.
    ASSERT_EQ(map->stagePoints.size(), GameDataBase::GetInstance()->stageDatase.size());
    EXPECT_TRUE(map->stagePoints[7]->nowStageRay) << "the marker stands on the saved frontier";
    ASSERT_TRUE(TapStageAndStart(7));
    ASSERT_TRUE(platform.RunUntil([&] { return Common::InGmaeManager.get() != nullptr; }, 60 * 5));
    EXPECT_EQ(Common::nowStageData->index, 7);
    // Starting the frontier stage, without clearing it, leaves the saved value as it was.
    EXPECT_EQ(ReadSavedProfile()->currentStageIndex, 7);
}

// Both numbers count from zero. The tutorial needs both to be 0: a new player on stage 4 has 0 and
// 3, a returning player on stage 1 has 5 and 0, and neither is taught.
struct TutorialCase {
    const char* name;
    int frontier;
    int stageIndex;
    bool tutorial;
};

class StartedStage : public RealStage, public ::testing::WithParamInterface<TutorialCase> {};

// Only a new player's stage 1 teaches; a stage started out of order plays as an ordinary stage.
TEST_P(StartedStage, TutorialOnlyOnANewPlayersFirstStage) {
    const TutorialCase c = GetParam();
    Common::mainUserInfo->currentStageIndex = c.frontier;
    // Started the lobby's way, so the frontier and the stage can differ; Load would make them
    // equal.
    ASSERT_TRUE(MainLobbyController::PlayStageDirectly(
        engine, GameDataBase::GetInstance()->stageDatase.at(c.stageIndex)));
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            InGameManager* match = Common::InGmaeManager.get();
            return match != nullptr && match->isGameStart;
        },
        60 * 10));
    InGameManager* match = Common::InGmaeManager.get();
    // A tutorial has no scope time limit, shows the rifle hint and hides the exit button; an
    // ordinary start is the opposite in all three.
    EXPECT_EQ(ShootingRules::IsTutorial(), c.tutorial);
    EXPECT_EQ(ShootingRules::HasScopeTimeLimit(), !c.tutorial);
    EXPECT_EQ(match->tutorial_1_EquipRifle_Desc->activeSelf(), c.tutorial);
    EXPECT_EQ(match->exitButton->activeSelf(), !c.tutorial);
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, c.frontier);
}

// The last argument turns each case's name into part of the test's name, so a name has to be
// unique and made of characters GoogleTest accepts there, with no spaces.
INSTANTIATE_TEST_SUITE_P(Starts, StartedStage,
                         ::testing::Values(TutorialCase{"NewPlayerStageOne", 0, 0, true},
                                           TutorialCase{"NewPlayerStageFour", 0, 3, false},
                                           TutorialCase{"ReturningPlayerStageOne", 5, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealStage, RushStageMissionSaysTheClockMustNotRunOutAndTheBannerNamesTheStage) {
    std::shared_ptr<const StageData> rush;
    // Takes the first rush stage with a clock that the content offers, so the test does not depend
    // on a fixed index.
    for (const auto& [index, record] : GameDataBase::GetInstance()->stageDatase)
        if (record && record->isRushMode && record->limitTime > 0 && !rush) rush = record;
    ASSERT_NE(rush, nullptr) << "the content has no rush stage";
    std::shared_ptr<const StageData> plain = GameDataBase::GetInstance()->stageDatase.at(1);
    for (const auto& record : {rush, plain}) {
        SCOPED_TRACE(record->stagePrefName);
        // With the frontier past 0, neither start can be taken for a new player's tutorial.
        Common::mainUserInfo->currentStageIndex = 299;
        ASSERT_TRUE(MainLobbyController::PlayStageDirectly(engine, record));
        ASSERT_TRUE(platform.RunUntil(
            [&] {
                InGameManager* match = Common::InGmaeManager.get();
                return match != nullptr && match->stageInfoTop && match->startGroup &&
                       match->startGroup->activeSelf();
            },
            60 * 5));
        InGameManager* match = Common::InGmaeManager.get();
        // Both texts are filled with score0, the points to reach; only the key differs. The
        // pointer comparison tells which of the two rounds this is.
        const char* key = record == rush ? "UI_GetPointRush" : "UI_GetPoint";
        EXPECT_EQ(match->stageInfoTop->missionLabel->GetText(),
                  FormatText(StringDatabase::GetString(key), {record->score0}));
        // The banner counts from one, so index 1 reads "STAGE 2".
        EXPECT_EQ(match->startGroup->GetComponentInChildren<ui::Label>(true)->GetText(),
                  "STAGE " + std::to_string(record->index + 1));
    }
}

// The code point that ends just before `at` in UTF-8 text, or 0 at the start.
char32_t CodePointBefore(const std::string& text, std::size_t at) {
    // Expects valid UTF-8 and a position on a character boundary, because the number of bytes read
    // follows from the lead byte alone.
    if (at == 0) return 0;
    std::size_t start = at - 1;
    // Continuation bytes have the form 10xxxxxx; stepping back over them ends on the lead byte.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    char32_t cp = static_cast<unsigned char>(text[start]);
    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    // Keeps only the payload bits of the lead byte; the loop then adds six bits from each
    // following byte. For "é", bytes C3 A9: one extra byte, C3 & 1F = 3, then (3 << 6) | 29 = E9
    // in hexadecimal.
    cp &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    for (int i = 1; i <= extra; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[start + static_cast<std::size_t>(i)]) & 0x3F);
    return cp;
}

// Finds where the character starting at this position ends and lets CodePointBefore decode it. At
// the end of the text it returns 0, which IsLetter does not take for a letter, so a number that
// closes a sentence passes.
char32_t CodePointAt(const std::string& text, std::size_t at) {
    if (at >= text.size()) return 0;
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return CodePointBefore(text, end);
}

// A letter of a script that writes spaces between words (Latin, Cyrillic, Thai, Devanagari, ...).
bool IsLetter(char32_t cp) {
    // isalpha sees only ASCII, where its argument is valid. From 0xC0 up the accented and
    // non-Latin letters begin; below that lie signs such as the no-break space. 0xD7 is the
    // multiplication sign, and from 0x2000 on come dashes and curly quotes, which may touch a
    // number.
    return (cp < 0x80 && std::isalpha(static_cast<int>(cp))) || (cp >= 0xC0 && cp != 0xD7 && cp < 0x2000);
}

TEST(StringTables, EveryLanguageSpacesANumberFromTheWordsAroundIt) {
    std::ifstream file(std::filesystem::path(RR_ASSETS_DIR) / "Data" / "data.json");
    ASSERT_TRUE(file) << "no data file";
    const nlohmann::json data = nlohmann::json::parse(file);
    // These write counters against the number ("3점", "第3关"), as they should.
    const std::set<LanguageType> attached = {LanguageType::Korean, LanguageType::Japanese,
                                             LanguageType::Chinese_Simplified,
                                             LanguageType::Chinese_Traditional};
    int checked = 0;
    for (int language = 0; language < 16; ++language) {
        const auto type = static_cast<LanguageType>(language);
        if (attached.count(type) != 0) continue;
        // The tables are loaded again for each language, because GetString answers in the language
        // set last.
        ASSERT_TRUE(StringDatabase::Initialize(data, type));
        for (const auto& entry : data["languageData"]) {
            const std::string key = entry["StrKey"].get<std::string>();
            const std::string raw = StringDatabase::GetString(key);
            if (raw.find("{0}") == std::string::npos) continue;
            // Single digits, so the number takes up exactly one byte: its neighbours end at this
            // position and begin at the next. For "Score 7 points" both neighbours are spaces and
            // the text passes; "Score7" would fail on the "e".
            const std::string text = FormatText(raw, {7, 8, 9});
            for (std::size_t at = text.find_first_of("789"); at != std::string::npos;
                 at = text.find_first_of("789", at + 1)) {
                const char32_t before = CodePointBefore(text, at);
                const char32_t after = CodePointAt(text, at + 1);
                // "x7" and "7x" are the multiplier, not a word.
                EXPECT_FALSE(IsLetter(before) && before != U'x')
                    << key << " in language " << language << ": \"" << text << "\"";
                EXPECT_FALSE(IsLetter(after) && after != U'x')
                    << key << " in language " << language << ": \"" << text << "\"";
                ++checked;
            }
        }
    }
    // Guards against a test that passes because it found no numbers to look at.
    EXPECT_GT(checked, 100);
    // Loads the tables once more without naming a language, so later tests are not left with the
    // last one of the loop.
    StringDatabase::Initialize(data);
}

// Where a player taps a button: the centre of its widget on the screen.
glm::vec2 ScreenCentre(engine::Engine& engine, const std::string& path) {
    // The rectangle is in the UI root's units and has to be converted to screen pixels; with x =
    // 100 and a width of 40 the centre is at 120 before that. A missing widget or root gives (-1,
    // -1), a point off the screen.
    engine::Node* node = engine.FindNode(path);
    auto* widget = node != nullptr ? node->GetComponent<ui::Widget>() : nullptr;
    auto* root = ui::UiRoot::Of(node);
    if (widget == nullptr || root == nullptr) return glm::vec2(-1.0f);
    const engine::Rect r = widget->RootRect();
    return root->UiToScreen(glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
}

TEST_F(RealStage, EveryResultButtonIsLaidOutOnItsOwnAndTappingItDoesWhatItsIconShows) {
    struct Case {
        const char* name;
        bool clear;  // played to a clear, or failed at once
        const char* button;
        const char* icon;
    };
    const Case cases[] = {
        {"clear, home", true, "StageSuccessResultGroup/Buttons/HomeButton", "icon_home"},
        {"clear, restart", true, "StageSuccessResultGroup/Buttons/RestartButton", "icon_restart"},
        {"clear, next", true, "StageSuccessResultGroup/Buttons/NextStageButton", "icon_play"},
        {"fail, home", false, "StageFailResultGroup/Buttons/HomeButton", "icon_home"},
        {"fail, restart", false, "StageFailResultGroup/Buttons/RestartButton", "icon_restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, since the tap at the end of the previous one has taken the
        // game elsewhere.
        ASSERT_TRUE(Load(1));
        AimBot bot(platform);
        InGameManager* match = Common::InGmaeManager.get();
        if (c.clear) {
            ASSERT_TRUE(bot.PlayToEnd(60 * 120));
        } else {
            ASSERT_TRUE(platform.RunUntil([&] { return match->isGameStart; }, 60 * 20));
            // Ended before any shot, so the score is zero and the fail panel comes up.
            match->OnForceEndProcess();
        }
        const std::string button = std::string("UI Root/Center/") + c.button;
        // Found only once shown.
        ASSERT_TRUE(platform.RunUntil([&] { return engine.FindNode(button) != nullptr; }, 60 * 30));
        platform.Frame();
        // Kept for the restart case, which has to see this very panel go away.
        engine::Ref<engine::Node> buttons(engine.FindNode(button)->parent());
        EXPECT_EQ(engine.FindNode(button + "/Icon")->GetComponent<ui::Sprite>()->GetSpriteName(), c.icon);
        // The warning frame went away with the attempt.
        EXPECT_FALSE(match->warringAlertUI->node()->activeInHierarchy());

        const glm::vec2 at = ScreenCentre(engine, button);
        // Asking what lies under the point before tapping separates two faults: a button hidden
        // beneath another, reported by its path, and a button that is reached but does the wrong
        // thing.
        ui::Button* hit = ui::UiInput::Get().HitTest(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->node()->Path(), button) << "another button lies on top of it";
        // Goes in as a touch on the screen, through the same input path a player uses, unlike
        // Press.
        platform.Tap(at);
        const std::string icon = c.icon;
        if (icon == "icon_home") {
            EXPECT_TRUE(platform.RunUntil([&] { return engine.activeSceneName() == "1_Lobby"; }, 60 * 10));
        } else if (icon == "icon_play") {
            EXPECT_TRUE(platform.RunUntil(
                [&] {
                    return Common::nowStageData->index == 2 && Common::InGmaeManager.get() != nullptr &&
                           Common::InGmaeManager->isGameStart;
                },
                60 * 20));
        } else {
            EXPECT_TRUE(platform.RunUntil(
                [&] {
                    // Flags alone would not prove a restart, because they can still stand from the
                    // attempt that just ended; the result buttons must have gone as well.
                    InGameManager* now = Common::InGmaeManager.get();
                    return now != nullptr && now->isGamePlaying && now->isGameStart &&
                           !buttons->activeInHierarchy();
                },
                60 * 20));
            EXPECT_EQ(Common::nowStageData->index, 1) << "a restart plays the same stage";
        }
    }
}

TEST_F(RealStage, TheHelpItemDialogOpensTheEquipmentViewOnItsHelpItems) {
    ASSERT_TRUE(Load(2));
    InGameManager* match = Common::InGmaeManager.get();
    ASSERT_TRUE(platform.RunUntil([&] { return match->isGameStart; }, 60 * 20));
    platform.Frame();
    // The game's own equipment view is installed: the change-weapon button is offered.
    EXPECT_TRUE(match->changeWeaponButton->activeInHierarchy());
    // The view comes from the openEquipmentView seam, the one the next test empties.
    match->OnViewBuyHelpItem();
    platform.Frame();
    EXPECT_TRUE(match->IsEquipmentViewOpen());
    auto* view = engine.FindObjectOfType<EquipmentViewContainer>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentMainTab, MainMenuTab::HelpItem);
    EXPECT_TRUE(view->closeButton->activeInHierarchy());
    // Closing it tells the match, which lets go of it.
    view->OnClose();
    // After one frame both sides have to agree: the view is gone from the scene and the match no
    // longer counts it as open.
    platform.Frame();
    EXPECT_EQ(engine.FindObjectOfType<EquipmentViewContainer>(), nullptr);
    EXPECT_FALSE(match->IsEquipmentViewOpen());
}

TEST_F(RealStage, ButtonsWithoutTheirViewAreHiddenOrDisabled) {
    // A build without the equipment view and the shop.
    MatchSeams::Get().openEquipmentView = nullptr;
    // Both seams are emptied before the scene is loaded, so the match finds them missing from its
    // first frame.
    MatchSeams::Get().openChargeShop = nullptr;
    ASSERT_TRUE(Load(1));
    InGameManager* match = Common::InGmaeManager.get();
    ASSERT_TRUE(platform.RunUntil([&] { return match->isGameStart; }, 60 * 20));
    platform.Frame();
    // No equipment view: no change-weapon button.
    EXPECT_FALSE(match->changeWeaponButton->activeInHierarchy());
    // This button does not depend on the equipment view, so it has to stay while the change-weapon
    // button goes.
    EXPECT_TRUE(match->disableWindUseItemButton->activeInHierarchy());

    match->OnForceEndProcess();
    ASSERT_TRUE(platform.RunUntil([&] { return match->stageFailResultGroup->activeInHierarchy(); }, 60 * 5));
    match->OnStageContinueUseCash();  // no dia: the box offers the shop, which is not there
    platform.Frame();
    auto* popup = engine.FindObjectOfType<PopupDialogController>();
    ASSERT_NE(popup, nullptr);
    engine::Node* confirm = popup->dialogButtons->node()->Find("ConfirmButton");
    // With no shop to open, confirming could lead nowhere, so it is disabled; cancel stays
    // enabled, or the player could not leave the box.
    EXPECT_FALSE(confirm->GetComponent<ui::Button>()->IsEnabled());
    EXPECT_TRUE(popup->dialogButtons->node()->Find("CancelButton")->GetComponent<ui::Button>()->IsEnabled());

    // With a shop installed the same offer can be taken.
    popup->OnCancel();
    // Lets the first box go away, so that the search below finds the new one and not the old.
    platform.Frame();
    // Filled in the middle of the match: the second offer has to notice it without a reload. An
    // empty node is enough, as the shop itself is never opened here.
    MatchSeams::Get().openChargeShop = [this](engine::Node* parent) {
        return engine.CreateNode("Shop", parent);
    };
    match->OnStageContinueUseCash();
    platform.Frame();
    auto* second = engine.FindObjectOfType<PopupDialogController>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(
        second->dialogButtons->node()->Find("ConfirmButton")->GetComponent<ui::Button>()->IsEnabled());
}

// The name of the track on the music channel while it plays; empty when no music plays.
std::string MusicPlaying() {
    // A clip can stay assigned to the source after the music has stopped, so its name counts only
    // while the channel is playing.
    SoundManager* sound = SoundManager::Instance();
    const auto& clip = sound->bgmAudioSource.clip();
    return sound->IsPlayBGM() && clip ? clip->name : std::string();
}

TEST_F(RealStage, LobbyPlaysItsMusicAndAStageTheBattleMusic) {
    // Puts the frontier on stage 2, so its point on the map is open to the tap below.
    Common::mainUserInfo->currentStageIndex = 1;
    ASSERT_TRUE(engine.LoadScene("1_Lobby"));
    platform.Frame();
    EXPECT_EQ(MusicPlaying(), "bgm_lobby");
    ASSERT_TRUE(TapStageAndStart(1));
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            InGameManager* match = Common::InGmaeManager.get();
            return match != nullptr && match->isGameStart;
        },
        60 * 20));
    EXPECT_EQ(MusicPlaying(), "bgm_battle");

    // A restart keeps the battle music going rather than starting it over.
    SoundManager* sound = SoundManager::Instance();
    // Voice and play count are both taken before the restart. Music that was started over would
    // show as a new voice or as one more Play event, even though the track's name stayed the same.
    const int voice = sound->bgmAudioSource.voice();
    // The cast relies on the test engine running with the recording backend, which keeps the list
    // of events counted here.
    auto& backend = static_cast<engine::RecordingAudioBackend&>(engine.audio());
    const int started = backend.CountEvents(engine::RecordingAudioBackend::Event::Kind::Play, "bgm_battle");
    Common::InGmaeManager->OnRestart();
    // Waits for the flag to drop before waiting for it to rise; otherwise the second wait would be
    // met at once by the attempt that is being left.
    ASSERT_TRUE(platform.RunUntil([&] { return !Common::InGmaeManager->isGameStart; }, 60 * 5));
    ASSERT_TRUE(platform.RunUntil([&] { return Common::InGmaeManager->isGameStart; }, 60 * 20));
    EXPECT_EQ(MusicPlaying(), "bgm_battle");
    EXPECT_EQ(sound->bgmAudioSource.voice(), voice);
    EXPECT_EQ(backend.CountEvents(engine::RecordingAudioBackend::Event::Kind::Play, "bgm_battle"), started);
}

}  // namespace
}  // namespace rr::test
