/*
 * Loads the lobby scene into a hidden window, steps the engine, renders, and judges the result
 * from the renderer's label statistics, the pixels read back and the state of the lobby objects. A
 * test first opens the window, then enters the lobby, then draws, because entering needs the input
 * size and the checks look at the last drawn frame. One parameterised test walks the tabs and
 * equipment pages in several languages and window shapes. The other taps its way through the
 * promotion popup and compares screen brightness before and after. Player, language and popup
 * flags are process-wide statics, so the fixture sets them up and puts them back around each test.
 */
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
#include "lobby/EquipmentViewContainer.h"
#include "lobby/LobbyTimeRaceViewContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/SettingContainer.h"
#include "lobby/UiInputLock.h"
#include "match/MatchComponents.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/ServiceScreen.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"
#include "window_game/ScreenChecks.h"

namespace rr::test {
namespace {

// The shipped lobby drawn in a hidden window, as a player sees it.
class LobbyScreens : public EngineTest {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        Common::isRandomShowedMainMenu = true;
        // Marking the popup as already shown keeps it from covering the lobby; the promotion test
        // turns this back off before it enters.
        PromotionPopup::_isPopupShowed = true;
        UiInputLock::ResetOnLoad();
        GameManager::Instance()->gamePlayMode = GamePlayMode::Size;
    }
    void TearDown() override {
        Common::mainUserInfo.reset();
        Common::isRandomShowedMainMenu = false;
        MainLobbyController::_instance = {};
        UiInputLock::ResetOnLoad();
        GameManager::Instance()->defalutLanguage = LanguageType::English;
    }

    // Input takes the drawable size rather than the requested one, so taps and rendered pixels
    // share one coordinate range.
    void Open(int w, int h) {
        OpenHiddenWindow(window, renderer, w, h);
        if (HasFatalFailure()) return;
        width = window.drawableWidth();
        height = window.drawableHeight();
        engine.input().SetScreenSize(width, height);
    }

    // A player with every list filled (all stakes and items open), in a language.
    MainLobbyController* Enter(LanguageType language = LanguageType::English) {
        // The language must be chosen before LoadData, and the profile filled before LoadScene,
        // since the lobby is built from both as it loads.
        GameManager::Instance()->defalutLanguage = language;
        GameDataBase::GetInstance()->LoadData();  // the string table in that language
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->Init();
        Common::mainUserInfo->level = 30;
        Common::mainUserInfo->currentStageIndex = 40;
        if (!engine.LoadScene("1_Lobby")) return nullptr;
        platform.Frames(3);
        return engine.FindObjectOfType<MainLobbyController>();
    }

    // Two frames run before rendering, so a tab change or tap made just before the call shows in
    // the picture. The pixels are read back even when no screenshot is wanted, because Brightness
    // samples them.
    void Draw(const std::string& shot = {}) {
        platform.Frames(2);
        renderer.Render(engine, width, height);
        pixels = renderer.ReadPixels(width, height);
        KeepScreenShot(pixels, width, height, shot);
    }

    // The brightness of the screen around a node's centre (pixels, origin top-left).
    int Brightness(const engine::Node& node) const {
        const glm::vec2 at = platform::ServiceScreen::ScreenPoint(node);
        // Screen points count y from the bottom while the pixel rows start at the top: with a
        // height of 960, y = 900 becomes row 59.
        const int x = static_cast<int>(at.x), y = height - 1 - static_cast<int>(at.y);
        int sum = 0;
        // A 7 x 7 block is sampled, so the centre must lie at least 3 pixels from each edge or the
        // index leaves the buffer.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const unsigned char* p =
                    &pixels[(static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x + dx)) *
                            4];
                sum += p[0] + p[1] + p[2];
            }
        // The mean over 49 pixels of red + green + blue, from 0 for black to 765 for white.
        return sum / 49;
    }

    void ExpectDrawnTextInsideItsBox(const std::string& screen) {
        const ui::UiRoot* root = ui::UiRoot::Find();
        ASSERT_NE(root, nullptr);
        // Two screen pixels turned into UI units: at a pixel scale of 0.75 the slack is about 2.67
        // units.
        const float slack = 2.0f / root->PixelScale();
        int drawn = 0;
        for (const auto& label : renderer.stats().labels) {
            ++drawn;
            EXPECT_TRUE(Inside(label.ink, label.box, slack))
                << screen << ": \"" << label.label->PlainText() << "\" on " << label.label->node()->Path()
                << " is drawn " << label.ink.width << " x " << label.ink.height << " in a box of "
                << label.box.width << " x " << label.box.height;
        }
        // Without a minimum of nine labels, a blank frame would pass the loop above unnoticed.
        EXPECT_GT(drawn, 8) << screen;
    }

    // Declared before the renderer, so it is destroyed after it and outlives what draws into it.
    platform::SdlWindow window;
    platform::GlRenderer renderer;
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

struct Look {
    const char* name;
    int width, height;
    LanguageType language;
};

class LobbyTabs : public LobbyScreens, public ::testing::WithParamInterface<Look> {};

// Every tab and equipment page: each text inside its box, and the time-race list opening at its top, in
// its window.
TEST_P(LobbyTabs, EveryTextFitsAndTheListsOpenInTheirWindows) {
    const Look look = GetParam();
    Open(look.width, look.height);
    MainLobbyController* lobby = Enter(look.language);
    ASSERT_NE(lobby, nullptr);
    for (const char* tab : {"Stage", "TimeRace", "Multi", "Equipment"}) {
        lobby->SelectedMainLobbyButton(engine.FindNode(std::string("UI Root/BottomAnchor/") + tab));
        Draw(std::string("lobby-") + look.name + "-" + tab);
        ExpectDrawnTextInsideItsBox(std::string(look.name) + " " + tab);
    }
    // The tab loop ends on Equipment, so that view is the one on screen while its pages are
    // switched.
    auto* view = lobby->equipmentViewContainer->GetComponent<EquipmentViewContainer>();
    ASSERT_NE(view, nullptr);
    for (MainMenuTab t : {MainMenuTab::Bullet, MainMenuTab::Gear, MainMenuTab::HelpItem}) {
        view->SelectMainTab(t);
        Draw(std::string("lobby-") + look.name + "-" + EnumName(t));
        ExpectDrawnTextInsideItsBox(std::string(look.name) + " " + EnumName(t));
    }

    // The time-race list's first row, the mini game, stands at the top of the list's window, drawn.
    lobby->SelectedMainLobbyButton(engine.FindNode("UI Root/BottomAnchor/TimeRace"));
    // Refreshes the renderer's statistics, so the clip count checked below belongs to this list
    // and not to an equipment page.
    Draw();
    ui::ScrollView* list = lobby->timeRaceViewContainer->singleModeScollView.get();
    ASSERT_NE(list, nullptr);
    engine::Node* mini = list->node()->Find("Grid/MiniGame");
    ASSERT_NE(mini, nullptr);
    engine::Rect window;
    ASSERT_TRUE(ui::ClipRectOf(*mini, window));
    const engine::Rect row = mini->GetComponent<ui::Widget>()->RootRect();
    // Root space has y growing upward, so y + height is the top edge; the two tops may differ by
    // one unit.
    EXPECT_NEAR(row.y + row.height, window.y + window.height, 1.0f) << look.name;
    EXPECT_GT(renderer.stats().hiddenByClip, 0) << "the rows below the window are left out";
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyTabs,
                         ::testing::Values(Look{"en-9x16", 540, 960, LanguageType::English},
                                           Look{"de-9x16", 540, 960, LanguageType::German},
                                           Look{"ru-9x16", 540, 960, LanguageType::Russian},
                                           Look{"ja-9x16", 540, 960, LanguageType::Japanese},
                                           Look{"en-9x19_5", 450, 975, LanguageType::English},
                                           Look{"ru-9x19_5", 450, 975, LanguageType::Russian}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "en-9x16" becomes "en_9x16"; screenshot names keep the dash.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The promotion dims the lobby and holds its touches; its close button, pressed on screen, brings the lobby
// back.
TEST_F(LobbyScreens, ThePromotionsCloseButtonWorksInTheWindow) {
    Open(540, 960);
    // Both flags must be set before Enter, because the promotion is decided while the lobby loads.
    Prefs::SetBoolean(PrefsKeys::isFirstPlay, false);
    PromotionPopup::_isPopupShowed = false;
    MainLobbyController* lobby = Enter();
    ASSERT_NE(lobby, nullptr);
    PromotionPopup* promotion = lobby->ShownPromotion();
    ASSERT_NE(promotion, nullptr);
    engine::Node* settings = engine.FindNode("UI Root/TopRightAnchor/SettingButton");
    ASSERT_NE(settings, nullptr);
    Draw("lobby-promotion");
    // Kept as a number now, since the next Draw overwrites the pixels it came from.
    const int dimmed = Brightness(*settings);
    platform.Tap(platform::ServiceScreen::ScreenPoint(*settings));
    platform.Frames(3);
    EXPECT_FALSE(lobby->settingContainer->IsShown()) << "held under the promotion";

    // The tap is only queued against the popup here; the frames stepped inside the following Draw
    // let it close and refresh the pixels for the second brightness reading.
    platform.Tap(platform::ServiceScreen::ScreenPoint(*promotion->node()->Find("CloseButton")));
    Draw("lobby-promotion-closed");
    EXPECT_EQ(lobby->ShownPromotion(), nullptr);
    // Closing must give back the input lock as well as hide the popup, or the tap on the settings
    // button below would still be held.
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    EXPECT_GT(Brightness(*settings), dimmed + 40) << "the lobby is no longer dimmed";
    platform.Tap(platform::ServiceScreen::ScreenPoint(*settings));
    platform.Frames(3);
    EXPECT_TRUE(lobby->settingContainer->IsShown());
}

}  // namespace
}  // namespace rr::test
