#include <gtest/gtest.h>

#include <functional>

#include <SDL.h>

#include "audio/AudioComponents.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "engine/Rendering.h"
#include "lobby/LobbyComponents.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "support/EngineTest.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

namespace rr::test {
namespace {

// The second stage of the shipped content, played by the aim bot in a hidden 540 x 960 window and drawn
// at the moments a player looks at: through the scope, the bullet's flight, the result.
class StageRender : public EngineTest {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();

        platform::SdlWindow::Options options;
        options.visible = false;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        ASSERT_TRUE(renderer.Initialise(error)) << error;
        width = window.drawableWidth();
        height = window.drawableHeight();
        engine.input().SetScreenSize(width, height);

        auto& stages = GameDataBase::GetInstance()->stageDatase;
        auto found = stages.find(1);
        ASSERT_NE(found, stages.end());
        Common::mainUserInfo->currentStageIndex = 1;
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        Common::nowStageData = found->second;
        ASSERT_TRUE(engine.LoadScene(found->second->mapSceneName));
        bot.targetPiece = "10";
        bot.leadWind = false;
        bot.Frame();
        Draw();  // the camera at rest, before any zoom
    }
    void TearDown() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    void Draw() {
        renderer.Render(engine, width, height);
        pixels = renderer.ReadPixels(width, height);
    }
    glm::ivec4 Pixel(int x, int yFromTop) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                n += pred(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    static bool Magenta(glm::ivec4 p) { return p.r > 230 && p.b > 230 && p.g < 40; }
    void ExpectNoMissingPicture() {
        EXPECT_EQ(renderer.stats().missingTextures, 0);
        EXPECT_EQ(Count(0, 0, width, height, Magenta), 0);
    }

    InGameManager* Match() const { return Common::InGmaeManager.get(); }
    PlayerManager* Player() const { return Match() != nullptr ? Match()->mainPlayer.get() : nullptr; }
    bool Flying() const { return Match() != nullptr && Match()->gameFlowState == InGameFlowState::FlyBullet; }

    // Plays up to the first shot, drawing every frame of the aim through the scope; the pixels left are
    // those of the last sight before the bullet left.
    bool AimFirstShot(glm::vec2& aimOnScreen) {
        for (int frame = 0; frame < 60 * 30; ++frame) {
            bot.Frame();
            if (Flying()) return !pixels.empty();
            PlayerManager* player = Player();
            if (player == nullptr || !player->playerCamera) continue;
            if (player->playerState == PlayerActionState::FireReady &&
                player->playerCamera->fieldOfView <= 30.0f) {
                Draw();
                aimOnScreen = AimBot::ProjectToScreen(*Match(), bot.aimPoint());
            }
        }
        return false;
    }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
    AimBot bot{platform};
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

TEST_F(StageRender, AimingThroughTheScopeShowsTheGoldRingUnderTheAimPoint) {
    pixels.clear();
    glm::vec2 aim{0.0f};
    ASSERT_TRUE(AimFirstShot(aim)) << "the bot never aimed through the scope";
    EXPECT_TRUE(renderer.stats().scope);
    // The sight's dark edge: the corners and the top and bottom of the portrait screen.
    auto dark = [](glm::ivec4 p) { return p.r < 50 && p.g < 50 && p.b < 60; };
    EXPECT_TRUE(dark(Pixel(3, height / 2)));
    EXPECT_TRUE(dark(Pixel(width / 2 - 80, height - 3)));
    // Around the aim point (origin bottom-left) lies the 10 ring's gold, between the reticle's hairs.
    const int ax = static_cast<int>(aim.x), ay = height - static_cast<int>(aim.y);
    auto gold = [](glm::ivec4 p) { return p.r > 200 && p.g > 150 && p.b < 120; };
    auto red = [](glm::ivec4 p) { return p.r > 180 && p.g < 90 && p.b < 90; };
    EXPECT_GT(Count(ax - 10, ay - 10, ax + 10, ay + 10, gold), 120) << "aim at " << ax << "," << ay;
    // Further out on the same board, the red band.
    EXPECT_GT(Count(ax - 60, ay - 60, ax + 60, ay + 60, red), 200);
    ExpectNoMissingPicture();
}

TEST_F(StageRender, BulletInFlightIsSeenWithoutTheScope) {
    glm::vec2 aim{0.0f};
    ASSERT_TRUE(AimFirstShot(aim));
    for (int i = 0; i < 10 && Flying(); ++i)
        bot.Frame();
    ASSERT_TRUE(Flying());
    Draw();
    EXPECT_FALSE(renderer.stats().scope);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera, Player()->playerCamera.get()) << "the flight is followed by its own camera";
    // The scope's dark edge is gone: the corners show the range again.
    EXPECT_GT(Count(0, height - 20, 20, height, [](glm::ivec4 p) { return p.r + p.g + p.b > 200; }), 300);
    EXPECT_GT(renderer.stats().meshes, 30);
    ExpectNoMissingPicture();
}

TEST_F(StageRender, EndOfTheStageShowsTheScoreWithEveryPicture) {
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    for (int i = 0; i < 90; ++i)
        bot.Frame();  // the result's tweens settle
    Draw();
    ASSERT_NE(Match(), nullptr);
    EXPECT_GT(Match()->stageController->currentScore, 0);
    EXPECT_FALSE(renderer.stats().scope);
    // The panel's gold title stands out, while the score bar behind the panel is dimmed: nothing up there
    // is near white any more.
    auto ink = [](glm::ivec4 p) { return p.r > 220 && p.g > 150 && p.b < 100; };
    EXPECT_GT(Count(0, height / 8, width, height / 3, ink), 300);
    EXPECT_EQ(Count(0, 0, width, height / 8, [](glm::ivec4 p) { return p.r + p.g + p.b > 600; }), 0);
    EXPECT_GT(renderer.stats().widgets, 10);
    ExpectNoMissingPicture();
}

// The window's own events, as SDL delivers them, drive the match: the mouse raises, aims and fires, Space
// holds the fire key.
class WindowInput : public StageRender {
  protected:
    void Push(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&event);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
    // The window's events, then the game's frame.
    void WindowFrame() {
        ASSERT_TRUE(window.PumpEvents(engine));
        platform.Frame();
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            WindowFrame();
            if (done()) return true;
        }
        return false;
    }
    bool Ready() const {
        PlayerManager* player = Player();
        return player != nullptr && player->playerState == PlayerActionState::FireReady &&
               player->playerCamera && player->playerCamera->fieldOfView <= 30.0f;
    }
    bool Waiting() const {
        const InGameManager* match = Match();
        return match != nullptr && match->isGamePlaying && match->isGameStart &&
               (match->gameFlowState == InGameFlowState::Start ||
                match->gameFlowState == InGameFlowState::Wait) &&
               Player() != nullptr && Player()->playerState == PlayerActionState::Wait &&
               Player()->isPlayerControl;
    }
    bool Ended() const {
        return Match() != nullptr && !Match()->isGamePlaying &&
               Match()->gameFlowState == InGameFlowState::End;
    }
};

TEST_F(WindowInput, StageIsPlayedToItsEndWithTheMouse) {
    // The lower half of the window, in window pixels (origin top-left).
    const int x = width / 2, y = height * 3 / 4;
    int shots = 0;
    for (int attempt = 0; attempt < 20 && !Ended(); ++attempt) {
        if (!RunUntil([&] { return Waiting() || Ended(); }, 60 * 30)) break;
        if (Ended()) break;
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        ASSERT_TRUE(RunUntil([&] { return Ready(); }, 60 * 5)) << "the rifle did not come up";
        Push(SDL_MOUSEMOTION, x + 3, y - 2);  // a small drag aims
        WindowFrame();
        Push(SDL_MOUSEBUTTONUP, x + 3, y - 2);
        ASSERT_TRUE(RunUntil([&] { return Flying(); }, 30)) << "letting go did not fire";
        ++shots;
    }
    EXPECT_TRUE(RunUntil([&] { return Ended(); }, 60 * 30));
    EXPECT_EQ(shots, Common::nowStageData->limitBullet);
    Draw();
    ExpectNoMissingPicture();
}

TEST_F(WindowInput, SpaceFiresTheRaisedRifle) {
    const int x = width / 2, y = height * 3 / 4;
    ASSERT_TRUE(RunUntil([&] { return Waiting(); }, 60 * 30));
    Push(SDL_MOUSEBUTTONDOWN, x, y);
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 60 * 5));
    for (int i = 0; i < 10; ++i)
        WindowFrame();
    EXPECT_FALSE(Flying()) << "held without Space, the rifle waits";
    Key(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_TRUE(RunUntil([&] { return Flying(); }, 5)) << "Space did not fire";
    Key(SDL_KEYUP, SDLK_SPACE);
    Push(SDL_MOUSEBUTTONUP, x, y);
    WindowFrame();
    EXPECT_FALSE(engine.input().GetKey(engine::Key::Space));
}

}  // namespace
}  // namespace rr::test
