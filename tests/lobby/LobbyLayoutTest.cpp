#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/EquipmentViewContainer.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyMultiViewContainer.h"
#include "lobby/LobbyUi.h"
#include "lobby/SettingContainer.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::test {
namespace {

struct Piece {
    std::string name;
    engine::Rect rect;
};

bool Contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const engine::Rect& r) {
    std::string text(1, '(');
    text.append(std::to_string(static_cast<int>(r.x)))
        .append(", ")
        .append(std::to_string(static_cast<int>(r.y)));
    text.append(") ").append(std::to_string(static_cast<int>(r.width))).append(" x ");
    return text.append(std::to_string(static_cast<int>(r.height)));
}

struct Screen {
    const char* name;
    int width, height;
};

class LobbyLayout : public LobbyScene, public ::testing::WithParamInterface<Screen> {
  protected:
    // What a player presses or reads below a node: its shown buttons and labels with text, each cut to the
    // lists' windows it lies in (a row scrolled out of view is not there).
    std::vector<Piece> Controls(const engine::Node* under) const {
        std::vector<Piece> pieces;
        for (const ui::Widget* widget : under->GetComponentsInChildren<ui::Widget>()) {
            if (!widget->IsVisible()) continue;
            const auto* label = dynamic_cast<const ui::Label*>(widget);
            const bool control = widget->node()->GetComponent<ui::Button>() != nullptr ||
                                 (label != nullptr && !label->text.empty());
            if (!control) continue;
            engine::Rect rect = widget->RootRect();
            if (engine::Rect clip; ui::ClipRectOf(*widget->node(), clip))
                rect = ui::IntersectRects(rect, clip);
            if (rect.width <= 0.0f || rect.height <= 0.0f) continue;
            pieces.push_back({widget->node()->name(), rect});
        }
        return pieces;
    }
    // The buttons that float over every tab, the player panel and the tab bar.
    std::vector<Piece> Frame() const {
        std::vector<Piece> pieces;
        for (const char* anchor : {"UI Root/TopLeftAnchor", "UI Root/TopRightAnchor"})
            for (const ui::Widget* widget : Find(anchor)->GetComponentsInChildren<ui::Widget>())
                if (widget->IsVisible() && widget->node()->parent() == Find(anchor))
                    pieces.push_back({widget->node()->name(), widget->RootRect()});
        for (const char* path : {"UI Root/TopAnchor/PlayerPanel/BG", "UI Root/BottomAnchor/TabBarBG"})
            pieces.push_back({path, Find(path)->GetComponent<ui::Widget>()->RootRect()});
        return pieces;
    }
    void ExpectNothingCovered(const std::string& what) {
        const std::vector<Piece> frame = Frame();
        for (std::size_t i = 0; i < frame.size(); ++i)
            for (std::size_t j = i + 1; j < frame.size(); ++j)
                EXPECT_FALSE(Overlap(frame[i].rect, frame[j].rect))
                    << what << ": " << frame[i].name << " " << Describe(frame[i].rect) << " and "
                    << frame[j].name << " " << Describe(frame[j].rect);
        MainLobbyController* lobby = MainLobbyController::_instance.get();
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(lobby->currentViewTab);
        for (const Piece& control : Controls(lobby->currentViewTab.get()))
            for (const Piece& piece : frame)
                EXPECT_FALSE(Overlap(control.rect, piece.rect))
                    << what << ": " << control.name << " " << Describe(control.rect) << " under "
                    << piece.name << " " << Describe(piece.rect);
    }
};

TEST_P(LobbyLayout, TheFloatingButtonsThePanelAndTheTabBarCoverNothingOnAnyTab) {
    const Screen screen = GetParam();
    platform.SetScreenSize(screen.width, screen.height);
    Common::mainUserInfo->level = 30;  // every stake and item open: the fullest screens
    Common::mainUserInfo->currentStageIndex = 40;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    Frames(2);
    for (const auto& button : lobby->socialButtons)
        lobby_ui::SetActive(button.get(), true);  // signed in: every side button shown
    for (const bool coolingDown : {false, true}) {
        // The free-gold button, or the mini game with its countdown while the video cools down.
        if (coolingDown) Common::mainUserInfo->SetShowRewardVideoTime(now);
        lobby->isPossibleShowRewardVideo = false;
        Frames(2);
        for (const char* tab : {"Stage", "TimeRace", "Multi", "Equipment"}) {
            lobby->SelectedMainLobbyButton(Find(std::string("UI Root/BottomAnchor/") + tab));
            Frames(2);
            ExpectNothingCovered(std::string(screen.name) + " " + tab +
                                 (coolingDown ? ", cooling down" : ""));
        }
        // The equipment view's other tabs.
        auto* view = lobby->equipmentViewContainer->GetComponent<EquipmentViewContainer>();
        ASSERT_NE(view, nullptr);
        for (MainMenuTab t : {MainMenuTab::Bullet, MainMenuTab::Gear, MainMenuTab::HelpItem}) {
            view->SelectMainTab(t);
            Frames(2);
            ExpectNothingCovered(std::string(screen.name) + " equipment tab " +
                                 std::to_string(static_cast<int>(t)));
        }
    }
}

TEST_P(LobbyLayout, TheSettingsAndTheWaitingRoomSitInTheirRoomAndDimTheLobby) {
    const Screen screen = GetParam();
    platform.SetScreenSize(screen.width, screen.height);
    Common::mainUserInfo->level = 30;
    Common::mainUserInfo->gold = 20000;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    Frames(2);
    for (const auto& button : lobby->socialButtons)
        lobby_ui::SetActive(button.get(), true);
    const char* kSettings = "UI Root/Center/SettingView";
    lobby->OnClickSetting();
    Frames(2);
    // Every row the settings may show at once: the fullest panel.
    for (const char* row : {"CloudRow", "LinkRow", "SupportButton", "GDPRButton", "LastSaveTimeLabel"})
        lobby_ui::SetActive(Find(std::string(kSettings) + "/" + row), true);
    Find(std::string(kSettings) + "/LastSaveTimeLabel")->GetComponent<ui::Label>()->SetText("Last save");
    Frames(2);
    const std::vector<Piece> frame = Frame();
    // A modal box of the lobby dims the whole screen behind it, holds every control it shows and keeps clear
    // of the player panel, its button row and the tab bar, which would show through it.
    auto check = [&](const std::string& path) {
        SCOPED_TRACE(std::string(screen.name) + " " + path);
        const engine::Node* root = Find(path);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->activeInHierarchy());
        if (const auto* backdrop = Find(path + "/Blocker")->GetComponent<ui::Sprite>()) {
            EXPECT_TRUE(backdrop->IsVisible());
            EXPECT_GE(backdrop->color.a, 0.4f);
            const engine::Rect screenRect = Find("UI Root")->GetComponent<ui::UiRoot>()->ScreenRect();
            EXPECT_TRUE(Contains(backdrop->RootRect(), screenRect)) << Describe(backdrop->RootRect());
        } else {
            ADD_FAILURE() << "the backdrop is a bare widget, which draws nothing";
        }
        const engine::Rect bg = Find(path + "/BG")->GetComponent<ui::Widget>()->RootRect();
        for (const Piece& control : Controls(root)) {
            if (control.name == "Blocker") continue;
            EXPECT_TRUE(Contains(bg, control.rect))
                << control.name << " " << Describe(control.rect) << " outside " << Describe(bg);
        }
        for (const Piece& piece : frame) {
            EXPECT_FALSE(Overlap(bg, piece.rect))
                << Describe(bg) << " over " << piece.name << " " << Describe(piece.rect);
        }
    };
    check(kSettings);
    lobby->settingContainer->OnClickCloseSetting();
    Frames(20);
    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Multi"));
    Frames(2);
    LobbyMultiViewContainer* duel = lobby->multiViewContainer.get();
    ASSERT_NE(duel, nullptr);
    ASSERT_EQ(duel->StartStake(0), LobbyMultiViewContainer::StakeRefusal::None);
    Frames(2);
    const char* kRoom = "UI Root/Center/MultiView/WaitRoom";
    check(kRoom);
    // No edge of a stake button shows beside the waiting room's box.
    const engine::Rect bg = Find(std::string(kRoom) + "/BG")->GetComponent<ui::Widget>()->RootRect();
    for (const auto& stake : duel->multiTypeButtons)
        EXPECT_TRUE(Contains(bg, stake->GetComponent<ui::Widget>()->RootRect()))
            << stake->name() << " " << Describe(stake->GetComponent<ui::Widget>()->RootRect());
    duel->OnLeaveRoom();
}

INSTANTIATE_TEST_SUITE_P(Screens, LobbyLayout,
                         ::testing::Values(Screen{"540x960", 540, 960}, Screen{"450x975", 450, 975}),
                         [](const auto& info) {
                             return std::string(info.param.width == 540 ? "Tall" : "Narrow");
                         });

}  // namespace
}  // namespace rr::test
