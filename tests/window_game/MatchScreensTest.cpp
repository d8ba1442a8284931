#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "lobby/PopupDialogController.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "support/EngineTest.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"
#include "window_game/ScreenChecks.h"

namespace rr::test {
namespace {

// The match screens of the shipped content drawn in a hidden window of a chosen size, as a player sees them.
class MatchScreens : public EngineTest {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
    }
    void TearDown() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
        GameManager::Instance()->defalutLanguage = LanguageType::English;
    }

    void Open(int w, int h) {
        OpenHiddenWindow(window, renderer, w, h);
        if (HasFatalFailure()) return;
        Resize(window.drawableWidth(), window.drawableHeight());
    }
    void Resize(int w, int h) {
        width = w;
        height = h;
        engine.input().SetScreenSize(width, height);
    }

    // Stage `index` (0-based) for a player whose frontier it is, in a language.
    void Play(int index, LanguageType language = LanguageType::English) {
        GameManager::Instance()->defalutLanguage = language;
        GameDataBase::GetInstance()->LoadData();  // the string table in that language
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->currentStageIndex = index;
        auto& stages = GameDataBase::GetInstance()->stageDatase;
        auto found = stages.find(index);
        ASSERT_NE(found, stages.end());
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        Common::nowStageData = found->second;
        ASSERT_TRUE(engine.LoadScene(found->second->mapSceneName));
        bot.targetPiece = "10";
        bot.leadWind = true;
        bot.Frame();
    }

    void Draw(const std::string& shot = {}) {
        renderer.Render(engine, width, height);
        if (!ScreenShotsWanted(shot)) return;
        std::vector<unsigned char> pixels = renderer.ReadPixels(width, height);
        KeepScreenShot(pixels, width, height, shot);
    }

    InGameManager* Match() const { return Common::InGmaeManager.get(); }
    engine::Node* Ui(const std::string& path) const {
        InGameManager* match = Match();
        return match != nullptr && match->uiRoot ? match->uiRoot->node()->Find(path) : nullptr;
    }

    // Every label drawn in the last frame keeps its text inside its box (a pixel of rounding either way).
    void ExpectDrawnTextInsideItsBox(const std::string& screen) {
        const float slack = 2.0f / Match()->uiRoot->PixelScale();
        int drawn = 0;
        for (const auto& label : renderer.stats().labels) {
            ++drawn;
            EXPECT_TRUE(Inside(label.ink, label.box, slack))
                << screen << ": \"" << label.label->PlainText() << "\" on " << label.label->node()->Path()
                << " is drawn " << label.ink.width << " x " << label.ink.height << " in a box of "
                << label.box.width << " x " << label.box.height;
        }
        EXPECT_GT(drawn, 3) << screen;
    }

    int HintsShown() const {
        int shown = 0;
        for (const auto& hint : {Match()->tutorial_1_EquipRifle_Desc, Match()->tutorial_2_Aim_Desc,
                                 Match()->tutorial_3_Shot_Desc})
            shown += hint && hint->activeInHierarchy() ? 1 : 0;
        return shown;
    }

    // The controls a player touches or reads during a shot: on screen whole and none over another.
    void ExpectHudClearAndOnScreen(const std::string& screen) {
        const char* paths[] = {"TopAnchor/StageInfoTop/BG",
                               "TopAnchor/InGameTimmer/BG",
                               "TopLeftAnchor/ExitButton",
                               "TopLeftAnchor/WeaponRepairAlert",
                               "TopRightAnchor/WindContainer/BG",
                               "RightAnchor/ContButton",
                               "RightAnchor/ZoomButton",
                               "RightAnchor/FireButton",
                               "LeftAnchor/LeftButtons/ChangeWeaponButton",
                               "LeftAnchor/LeftButtons/NoWindItemButton",
                               "LeftAnchor/LeftButtons/ZoomItemButton",
                               "BottomAnchor/MagazineInfo/BG",
                               "BottomAnchor/BulletRemainCountGroup/BG",
                               "Center/StartGroup/Band"};
        const engine::Rect screenRect = Match()->uiRoot->ScreenRect();
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (const char* path : paths) {
            engine::Node* node = Ui(path);
            if (node == nullptr || !node->activeInHierarchy()) continue;
            const auto* widget = node->GetComponent<ui::Widget>();
            ASSERT_NE(widget, nullptr) << path;
            const engine::Rect rect = widget->RootRect();
            // The banner's band runs across the whole screen on purpose.
            if (std::string(path) != "Center/StartGroup/Band") {
                EXPECT_TRUE(Inside(rect, screenRect, 0.5f)) << screen << ": " << path << " is cut off";
            }
            for (const auto& [other, otherRect] : shown)
                EXPECT_FALSE(Overlap(rect, otherRect)) << screen << ": " << path << " covers " << other;
            shown.emplace_back(path, rect);
        }
        EXPECT_GE(shown.size(), 6u) << screen;  // the bar, the columns and the magazine at least
    }

    // Steps until the rifle is up and aimed through the scope.
    bool AimThroughTheScope() {
        for (int frame = 0; frame < 60 * 30; ++frame) {
            bot.Frame();
            PlayerManager* player = Match() != nullptr ? Match()->mainPlayer.get() : nullptr;
            if (player != nullptr && player->playerState == PlayerActionState::FireReady &&
                player->playerCamera && player->playerCamera->fieldOfView <= 30.0f)
                return true;
        }
        return false;
    }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
    AimBot bot{platform};
    int width = 0, height = 0;
};

struct Ratio {
    const char* name;
    int width, height;
};

class HudAtEveryRatio : public MatchScreens, public ::testing::WithParamInterface<Ratio> {};

// A windy stage of the second map page, aimed through the scope, and the stage-200 banner, at portrait
// shapes from 9:16 to past 9:21.
TEST_P(HudAtEveryRatio, NoControlIsCutOffOrCovered) {
    const Ratio ratio = GetParam();
    Open(ratio.width, ratio.height);
    Play(59);
    ASSERT_TRUE(AimThroughTheScope());
    for (int i = 0; i < 30; ++i)
        bot.Frame();  // the wind box's pop has settled
    ASSERT_TRUE(Match()->windContainer && Match()->windContainer->activeInHierarchy());
    Draw(std::string("stage60-") + ratio.name);
    ExpectHudClearAndOnScreen(std::string("stage 60, ") + ratio.name);

    Play(199);
    for (int frame = 0; frame < 120 && !Match()->startGroup->activeInHierarchy(); ++frame)
        bot.Frame();
    for (int i = 0; i < 30; ++i)
        bot.Frame();
    ASSERT_TRUE(Match()->startGroup->activeInHierarchy()) << "the stage banner never showed";
    Draw(std::string("stage200-banner-") + ratio.name);
    ExpectHudClearAndOnScreen(std::string("stage 200 banner, ") + ratio.name);
}

INSTANTIATE_TEST_SUITE_P(Portrait, HudAtEveryRatio,
                         ::testing::Values(Ratio{"9x16", 540, 960}, Ratio{"9x19_5", 450, 975},
                                           Ratio{"9x21", 420, 980}, Ratio{"400x1000", 400, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchScreens, ResizedWindowKeepsTheHudOnScreen) {
    Open(540, 960);
    Play(59);
    ASSERT_TRUE(AimThroughTheScope());
    SDL_SetWindowSize(window.handle(), 450, 975);
    Resize(450, 975);
    for (int i = 0; i < 30; ++i)
        bot.Frame();
    Draw("resized-450x975");
    EXPECT_TRUE(Match()->uiRoot->fitWidth) << "a taller screen keeps all 720 units across";
    ExpectHudClearAndOnScreen("resized to 450 x 975");
}

// Every language: the tutorial stage from its first hint to the clear panel, then the failed panel and
// the two dialogs a player meets there. No text leaves its box; never two hints at once, and none once the
// shot is on its way.
TEST_F(MatchScreens, EveryLabelFitsInEveryLanguageAndOneHintAtATime) {
    Open(540, 960);
    for (int l = 0; l < static_cast<int>(LanguageType::Size); ++l) {
        const auto language = static_cast<LanguageType>(l);
        const std::string name(EnumName(language));
        SCOPED_TRACE(name);
        Play(0, language);
        bool hintSeen = false, drawnAiming = false;
        for (int frame = 0; frame < 60 * 120 && Match()->isGamePlaying; ++frame) {
            bot.Frame();
            const int hints = HintsShown();
            ASSERT_LE(hints, 1) << "frame " << frame;
            hintSeen = hintSeen || hints == 1;
            const InGameFlowState state = Match()->gameFlowState;
            if (state == InGameFlowState::FlyBullet || state == InGameFlowState::ReachedBullet) {
                ASSERT_EQ(hints, 0) << "a hint stays up after the shot, frame " << frame;
            }
            if (hints == 1 && !drawnAiming && frame > 200) {
                Draw("tutorial-" + name);
                ExpectDrawnTextInsideItsBox(name + " tutorial");
                drawnAiming = true;
            }
        }
        EXPECT_TRUE(hintSeen);
        for (int i = 0; i < 300; ++i)
            bot.Frame();  // the count-up and the tweens settle
        ASSERT_TRUE(Match()->stageSuccessResultGroup->activeInHierarchy());
        EXPECT_EQ(HintsShown(), 0);
        Draw("clear-" + name);
        ExpectDrawnTextInsideItsBox(name + " clear panel");

        // The next attempt fails at once: nothing scored against the pass mark.
        Match()->OnRestart();
        for (int i = 0; i < 200; ++i)
            bot.Frame();
        Match()->OnForceEndProcess();
        for (int i = 0; i < 60; ++i)
            bot.Frame();
        ASSERT_TRUE(Match()->stageFailResultGroup->activeInHierarchy());
        Draw("fail-" + name);
        ExpectDrawnTextInsideItsBox(name + " failed panel");

        Match()->OnStageContinueUseCash();  // a new player has no dia: the shop question
        for (int i = 0; i < 30; ++i)
            bot.Frame();
        Draw("no-dia-" + name);
        ExpectDrawnTextInsideItsBox(name + " not-enough-dia dialog");
    }
}

// Every language: the pause menu opened while aiming through the scope, the scope's own texts and the
// dialog over them all fit their boxes.
TEST_F(MatchScreens, ThePauseMenuOverTheScopeFitsInEveryLanguage) {
    Open(540, 960);
    for (int l = 0; l < static_cast<int>(LanguageType::Size); ++l) {
        const auto language = static_cast<LanguageType>(l);
        const std::string name(EnumName(language));
        SCOPED_TRACE(name);
        Play(59, language);
        ASSERT_TRUE(AimThroughTheScope());
        for (int i = 0; i < 30; ++i)
            bot.Frame();
        Draw("scope-" + name);
        ExpectDrawnTextInsideItsBox(name + " scope");
        Match()->OnExitButton();
        for (int i = 0; i < 30; ++i)
            platform.Frame();  // the dialog has opened; the match itself stands still
        Draw("pause-" + name);
        ExpectDrawnTextInsideItsBox(name + " pause menu");
        Match()->OnExitButtonCancel();
        platform.Frame();
    }
}

}  // namespace
}  // namespace rr::test
