#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "engine/Resources.h"
#include "lobby/LoadingTopPanel.h"

namespace rr::test {

namespace {
class LoadingPanelTest : public PopupTest {
  protected:
    LoadingPanelTest() {
        const engine::Node* prefab = engine.resources().LoadPrefab("Prefabs/UI/LoadingTopPanel");
        panelNode = engine.Instantiate(*prefab, rootNode);
        panel = panelNode->GetComponent<LoadingTopPanel>();
    }
    engine::Node* panelNode = nullptr;
    LoadingTopPanel* panel = nullptr;
};
}  // namespace

TEST_F(LoadingPanelTest, HidesItselfAfterTwentySecondsAndRunsItsCallbackOnce) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown());
    int closes = 0;
    panel->Show([&] { ++closes; });
    platform.RunSeconds(19.9f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(closes, 0);
    platform.RunSeconds(0.2f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(panel->showLoadingTimer, 0.0f);
    EXPECT_FALSE(panel->closeCallback);

    // Shown again without a callback, it gives up again and the old callback stays spent.
    panel->Show();
    platform.RunSeconds(21.0f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(closes, 1);
}

TEST_F(LoadingPanelTest, HidingEarlyDropsTheTimerAndTheCallback) {
    int first = 0, second = 0;
    panel->Show([&] { ++first; });
    platform.RunSeconds(15.0f);
    panel->Hide();
    EXPECT_EQ(panel->showLoadingTimer, 0.0f);
    EXPECT_FALSE(panel->closeCallback);

    panelNode->SetActive(true);  // shown the plain way: a fresh 20 s and no callback
    platform.RunSeconds(15.0f);
    EXPECT_TRUE(panel->IsShown());
    panel->Show([&] { ++second; });
    platform.RunSeconds(5.2f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(LoadingPanelTest, ShownPanelCatchesEveryTouch) {
    ui::Button* below = AddButton("Below", {0, 0}, {200, 200});
    int clicks = 0;
    below->onClick = [&](ui::Button&) { ++clicks; };
    panel->Show();
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 0);
    panel->Hide();
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace rr::test
