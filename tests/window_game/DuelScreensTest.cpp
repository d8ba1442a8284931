#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "lobby/DuelSetUp.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"
#include "window_game/ScreenChecks.h"

namespace rr::test {
namespace {

// The duel screens of the shipped content drawn in a hidden 540 x 960 window, as a player sees them: the
// turn banner, the set result, the shoot-off and the result screen, against the computer and on one device.
class DuelScreens : public EngineTest {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        OpenHiddenWindow(window, renderer, 540, 960);
        if (HasFatalFailure()) return;
        width = window.drawableWidth();
        height = window.drawableHeight();
        engine.input().SetScreenSize(width, height);
    }
    void TearDown() override {
        Common::mainUserInfo.reset();
        Common::rivalUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
        GameManager::Instance()->defalutLanguage = LanguageType::English;
    }

    void UseLanguage(LanguageType language) {
        GameManager::Instance()->defalutLanguage = language;
        GameDataBase::GetInstance()->LoadData();  // the string table in that language
        Common::mainUserInfo = std::make_shared<UserInfo>();
    }

    void Draw(const std::string& shot) {
        renderer.Render(engine, width, height);
        if (!ScreenShotsWanted(shot)) return;
        std::vector<unsigned char> pixels = renderer.ReadPixels(width, height);
        KeepScreenShot(pixels, width, height, shot);
    }

    InGameManager* Match() const { return Common::InGmaeManager.get(); }
    BattleInfo& Battle() const { return *BattleInfo::Instance(); }
    static bool Up(const engine::Ref<engine::Node>& node) { return node && node->activeInHierarchy(); }

    // Every label drawn in the last frame keeps its text inside its box (a pixel of rounding either way);
    // `expect` names texts that must be among them.
    void ExpectDrawnTextInsideItsBox(const std::string& screen, const std::vector<std::string>& expect = {}) {
        const float slack = 2.0f / Match()->uiRoot->PixelScale();
        int drawn = 0;
        std::vector<bool> seen(expect.size(), false);
        for (const auto& label : renderer.stats().labels) {
            ++drawn;
            const std::string text = label.label->PlainText();
            for (std::size_t i = 0; i < expect.size(); ++i)
                seen[i] = seen[i] || text.find(expect[i]) != std::string::npos;
            EXPECT_TRUE(Inside(label.ink, label.box, slack))
                << screen << ": \"" << text << "\" on " << label.label->node()->Path() << " is drawn "
                << label.ink.width << " x " << label.ink.height << " in a box of " << label.box.width << " x "
                << label.box.height;
        }
        EXPECT_GT(drawn, 3) << screen;
        for (std::size_t i = 0; i < expect.size(); ++i)
            EXPECT_TRUE(seen[i]) << screen << ": \"" << expect[i] << "\" is not drawn";
    }

    // Steps the bot until `reached` holds (checked after each frame); false after `maxFrames`.
    bool StepUntil(AimBot& bot, const std::function<bool()>& reached, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            bot.Frame();
            if (reached()) return true;
        }
        return false;
    }

    static void Run(AimBot& bot, int frames) {
        for (int frame = 0; frame < frames; ++frame)
            bot.Frame();
    }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
    int width = 0, height = 0;
};

constexpr int kBannerFrames = 60 * 20;
constexpr int kDuelFrames = 60 * 60 * 8;

// Against the computer, in every language: the first turn banner names the player, the rival's panel shows
// the computer's name in the language's script, the first set's result and the result screen.
TEST_F(DuelScreens, ComputerDuelTextsFitInEveryLanguage) {
    for (int l = 0; l < static_cast<int>(LanguageType::Size); ++l) {
        const auto language = static_cast<LanguageType>(l);
        const std::string name(EnumName(language));
        SCOPED_TRACE(name);
        UseLanguage(language);
        engine.random().Seed(7);
        // The longest name of the list in most scripts, so a long one is what must fit.
        MultiAIManager::Instance()->aiPlayerNames = {"UI_AIPlayerName_10"};
        GameManager* game = GameManager::Instance();
        Common::mainUserInfo->gold = game->GetMultiPlayBettingPrice(0);
        game->MultiWinPrice(0);
        DuelSetUp::PrepareComputerRival(GamePlayMode::Multi_1);
        const std::string rivalName = StringDatabase::GetString("UI_AIPlayerName_10");
        ASSERT_EQ(Battle().rivalPlayerID, rivalName);
        ASSERT_TRUE(DuelSetUp::LoadDuelMap(engine, DuelSetUp::MultiStageData(GamePlayMode::Multi_1)));

        AimBot bot(platform, 5);
        bot.aimErrorPerUnit = 0.004f;
        ASSERT_TRUE(StepUntil(
            bot, [&] { return Match() != nullptr && Up(Match()->playerTurnGroup); }, kBannerFrames))
            << "no turn banner";
        Run(bot, 40);  // its tween has settled
        ASSERT_TRUE(Up(Match()->playerTurnGroup));
        Draw("duel-turn-" + name);
        ExpectDrawnTextInsideItsBox(name + " turn banner", {rivalName});

        ASSERT_TRUE(StepUntil(
            bot, [&] { return Up(Match()->setWinnerGroup); }, kDuelFrames))
            << "no set result";
        Run(bot, 40);
        ASSERT_TRUE(Up(Match()->setWinnerGroup));
        Draw("duel-set-" + name);
        ExpectDrawnTextInsideItsBox(name + " set result", {rivalName});

        ASSERT_TRUE(StepUntil(
            bot, [&] { return Match()->multiResultShown(); }, kDuelFrames))
            << "no result";
        Run(bot, 120);  // the prize has counted up
        Draw("duel-result-" + name);
        ExpectDrawnTextInsideItsBox(name + " result screen", {rivalName});
    }
}

// Two players on one device, both aiming true: every set is drawn, so the match goes to a shoot-off, whose
// notice and banner must read in the player's language and fit.
TEST_F(DuelScreens, OfflineShootOffTextsFitInEveryLanguage) {
    for (int l = 0; l < static_cast<int>(LanguageType::Size); ++l) {
        const auto language = static_cast<LanguageType>(l);
        const std::string name(EnumName(language));
        SCOPED_TRACE(name);
        UseLanguage(language);
        engine.random().Seed(3);
        DuelSetUp::PrepareOfflineBattle();
        ASSERT_TRUE(DuelSetUp::LoadDuelMap(engine, DuelSetUp::OfflineBattleStageData()));

        AimBot bot(platform, 3);
        bot.playsRival = true;
        ASSERT_TRUE(StepUntil(
            bot, [&] { return Battle().isDeathMatch; }, kDuelFrames))
            << "no shoot-off";
        Run(bot, 60);  // the notice has popped up
        Draw("shootoff-notice-" + name);
        ExpectDrawnTextInsideItsBox(name + " shoot-off notice",
                                    {StringDatabase::GetString("UI_InGame_ShootOff")});

        ASSERT_TRUE(StepUntil(
            bot, [&] { return Up(Match()->playerTurnGroup); }, kBannerFrames))
            << "no shoot-off banner";
        Run(bot, 40);
        ASSERT_TRUE(Up(Match()->playerTurnGroup));
        Draw("shootoff-banner-" + name);
        ExpectDrawnTextInsideItsBox(name + " shoot-off banner", {StringDatabase::GetString("SHOOTOFF")});

        ASSERT_TRUE(StepUntil(
            bot, [&] { return Match()->multiResultShown(); }, kDuelFrames))
            << "no result";
        Run(bot, 120);
        Draw("offline-result-" + name);
        ExpectDrawnTextInsideItsBox(name + " offline result screen", {"PLAYER1", "PLAYER2"});
    }
}

}  // namespace
}  // namespace rr::test
