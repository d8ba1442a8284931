#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "lobby/LobbyStageViewContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/SettingContainer.h"
#include "lobby/StagePointContainer.h"
#include "lobby/UiInputLock.h"
#include "match/MatchComponents.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/Prefs.h"
#include "profile/PrefsKeys.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"
#include "window_game/ScreenChecks.h"

namespace rr::test {
namespace {

// The glyphs' own band of a drawn line: the text picture carries the font's ascent and descent above and
// below the letters, which neighbouring lines may share without their letters touching.
engine::Rect LetterBand(const engine::Rect& ink) {
    const float inset = ink.height * 0.25f;
    return engine::Rect{ink.x, ink.y + inset, ink.width, ink.height - 2.0f * inset};
}

// The lobby screens of the shipped content drawn in a hidden 540 x 960 window, in every language, as a new
// player first sees them.
class LobbyLanguages : public EngineTest {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        PromotionPopup::_isPopupShowed = true;  // the lobby itself, not the publisher's promotion over it
        UiInputLock::ResetOnLoad();
        OpenHiddenWindow(window, renderer, 540, 960);
        if (HasFatalFailure()) return;
        width = window.drawableWidth();
        height = window.drawableHeight();
        engine.input().SetScreenSize(width, height);
    }
    void TearDown() override {
        Common::mainUserInfo.reset();
        Common::isRandomShowedMainMenu = false;
        MainLobbyController::_instance = {};
        GameManager::Instance()->defalutLanguage = LanguageType::English;
    }

    MainLobbyController* OpenLobby(LanguageType language) {
        GameManager::Instance()->defalutLanguage = language;
        GameDataBase::GetInstance()->LoadData();  // the string table in that language
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->Init();           // a new player's profile
        Common::isRandomShowedMainMenu = true;  // the stage map first, every time
        GameManager::Instance()->gamePlayMode = GamePlayMode::Size;
        Prefs::SetBoolean(PrefsKeys::isFirstPlay, true);  // a first visit: no package shop pops up
        if (!engine.LoadScene("1_Lobby")) return nullptr;
        Frames(2);
        return engine.FindObjectOfType<MainLobbyController>();
    }

    void Draw(const std::string& shot) {
        renderer.Render(engine, width, height);
        if (!ScreenShotsWanted(shot)) return;
        std::vector<unsigned char> pixels = renderer.ReadPixels(width, height);
        KeepScreenShot(pixels, width, height, shot);
    }

    // Whether a sprite's picture is solid in its middle (read once per picture).
    bool SolidPicture(const ui::Sprite& sprite) {
        auto [it, fresh] = solid_.try_emplace(sprite.GetSpriteName(), false);
        if (!fresh) return it->second;
        const std::string file = (engine::Paths::AssetsDir() / (sprite.ResourcePath() + ".png")).string();
        if (SDL_Surface* picture = IMG_Load(file.c_str())) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
            if (rgba != nullptr) {
                const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
                const int x = rgba->w / 2, y = rgba->h / 2;
                it->second = pixels[y * rgba->pitch + x * 4 + 3] == 255;
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(picture);
        }
        return it->second;
    }

    // A text that a solid sprite drawn after it covers whole, or that lies outside the window of the scroll
    // view holding it, is not what the player reads.
    bool HiddenFromThePlayer(const ui::Label& label, const engine::Rect& letters) {
        for (engine::Node* up = label.node()->parent(); up != nullptr; up = up->parent())
            if (const auto* scroll = up->GetComponent<ui::ScrollView>()) {
                const ui::UiRoot* root = ui::UiRoot::Of(up);
                const engine::Rect view = scroll->ViewRect();
                const glm::vec3 lo = root->ToRootSpace(*up, glm::vec3(view.x, view.y, 0.0f));
                const glm::vec3 hi =
                    root->ToRootSpace(*up, glm::vec3(view.x + view.width, view.y + view.height, 0.0f));
                if (!Inside(letters, engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, 0.5f)) return true;
            }
        const std::pair<int, int> order{label.PanelDepth(), label.depth};
        for (const auto& top : engine.roots())
            for (ui::Sprite* sprite : top->GetComponentsInChildren<ui::Sprite>()) {
                if (!sprite->IsVisible() || sprite->FinalColor().a < 0.99f) continue;
                if (std::pair<int, int>{sprite->PanelDepth(), sprite->depth} <= order) continue;
                if (ui::UiRoot::Of(sprite->node()) != ui::UiRoot::Of(label.node())) continue;
                if (Inside(letters, sprite->RootRect(), 0.0f) && SolidPicture(*sprite)) return true;
            }
        return false;
    }

    // Every label drawn in the last frame keeps its text inside its box, and no two texts the player can see
    // are drawn over each other (the panel in front of a text may be see-through).
    void ExpectTextsInsideTheirBoxesAndApart(const std::string& screen) {
        const auto& labels = renderer.stats().labels;
        ASSERT_GT(labels.size(), 3u) << screen;
        const ui::UiRoot* root = ui::UiRoot::Of(labels.front().label->node());
        const float slack = 2.0f / (root != nullptr ? root->PixelScale() : 1.0f);
        std::vector<const platform::GlRenderer::Stats::DrawnLabel*> seen;
        for (const auto& drawn : labels) {
            EXPECT_TRUE(Inside(drawn.ink, drawn.box, slack))
                << screen << ": \"" << drawn.label->PlainText() << "\" on " << drawn.label->node()->Path()
                << " is drawn " << drawn.ink.width << " x " << drawn.ink.height << " in a box of "
                << drawn.box.width << " x " << drawn.box.height;
            if (!HiddenFromThePlayer(*drawn.label, LetterBand(drawn.ink))) seen.push_back(&drawn);
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j)
                EXPECT_FALSE(Overlap(LetterBand(seen[i]->ink), LetterBand(seen[j]->ink)))
                    << screen << ": \"" << seen[i]->label->PlainText() << "\" ("
                    << seen[i]->label->node()->Path() << ") is drawn over \"" << seen[j]->label->PlainText()
                    << "\" (" << seen[j]->label->node()->Path() << ")";
        EXPECT_GT(seen.size(), 3u) << screen;
    }

    engine::Node* Find(const std::string& path) const { return engine.FindNode(path); }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
    int width = 0, height = 0;
    std::map<std::string, bool> solid_;
};

struct View {
    const char* name;
    std::function<void(MainLobbyController&, engine::Engine&)> open;
};

TEST_F(LobbyLanguages, EveryTextFitsAndNoneCoversAnotherInEveryLanguage) {
    const View views[] = {
        {"map", [](MainLobbyController&, engine::Engine&) {}},
        {"popup",
         [](MainLobbyController& lobby, engine::Engine&) {
             LobbyStageViewContainer* map = lobby.lobbyViewContainer.get();
             ASSERT_NE(map, nullptr);
             ASSERT_FALSE(map->stagePoints.empty());
             map->OnSelectedStage(map->stagePoints.front()->node());
         }},
        {"timerace",
         [](MainLobbyController& lobby, engine::Engine& e) {
             lobby.SelectedMainLobbyButton(e.FindNode("UI Root/BottomAnchor/TimeRace"));
         }},
        {"multi",
         [](MainLobbyController& lobby, engine::Engine& e) {
             lobby.SelectedMainLobbyButton(e.FindNode("UI Root/BottomAnchor/Multi"));
         }},
        {"settings", [](MainLobbyController& lobby, engine::Engine&) { lobby.OnClickSetting(); }},
        {"languages",
         [](MainLobbyController& lobby, engine::Engine&) {
             lobby.OnClickSetting();
             ASSERT_TRUE(lobby.settingContainer);
             lobby.settingContainer->OnLanguageTypeSelect();
         }},
    };
    for (int l = 0; l < static_cast<int>(LanguageType::Size); ++l) {
        const auto language = static_cast<LanguageType>(l);
        const std::string name(EnumName(language));
        SCOPED_TRACE(name);
        for (const View& view : views) {
            SCOPED_TRACE(view.name);
            MainLobbyController* lobby = OpenLobby(language);
            ASSERT_NE(lobby, nullptr);
            view.open(*lobby, engine);
            Frames(60);  // fades and tweens have settled
            Draw(std::string("lobby-") + view.name + "-" + name);
            ExpectTextsInsideTheirBoxesAndApart(name + " " + view.name);
        }
    }
}

}  // namespace
}  // namespace rr::test
