/*
 * Checks how touches find and drive buttons. The hit-testing tests ask UiInput directly which
 * button lies under a point; the dispatch tests send touches through the headless platform and
 * count press, release and click callbacks. Pixel turns a position in UI units into the
 * coordinates that UiInput and the platform take. A TouchDown, TouchMove or TouchUp is followed by
 * a Frame that delivers it, while the result of a Tap is checked straight after the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "ui/UiInput.h"

namespace rr::test {

namespace {
// A listener for named clicks: remembers the node each click came from.
class ClickRecorder : public engine::Component {
  public:
    // Publishes the method under the name that a button's onClickCall is matched against.
    static void Reflect(engine::TypeBuilder<ClickRecorder>& t) {
        t.Call("OnClicked", &ClickRecorder::OnClicked);
    }
    void OnClicked(engine::Node* button) { clicks.push_back(button); }
    std::vector<engine::Node*> clicks;
};
}  // namespace

// ---------------------------------------------------------------------------------------------- hit-testing

TEST_F(UiTest, HitTestPicksHigherPanelDepthBeforeWidgetDepth) {
    engine::Node* low = AddPanel("Low", 1);
    engine::Node* high = AddPanel("High", 2);
    ui::Button* deepWidget = AddButton("DeepWidget", {0, 0}, {200, 200}, 10, low);
    ui::Button* highPanel = AddButton("HighPanel", {0, 0}, {200, 200}, 0, high);
    // Panel depth is compared first: widget depth 0 in panel 2 beats widget depth 10 in panel 1.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), highPanel);
    // Now panel 1 beats panel 0. The new depth counts at the next HitTest, without a frame in
    // between.
    high->GetComponent<ui::Panel>()->depth = 0;
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), deepWidget);
}

TEST_F(UiTest, HitTestPicksHigherWidgetDepthThenTheLaterInHierarchy) {
    ui::Button* first = AddButton("First", {0, 0}, {200, 200}, 5);
    ui::Button* second = AddButton("Second", {0, 0}, {200, 200}, 5);
    ui::Button* lowered = AddButton("Lowered", {0, 0}, {200, 200}, 4);
    // First and Second tie at depth 5, so the one created later under the same parent wins.
    // Lowering Second to 3 leaves First on top; lowering First to 2 then leaves Lowered, at 4.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), second);
    second->node()->GetComponent<ui::Widget>()->depth = 3;
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), first);
    first->node()->GetComponent<ui::Widget>()->depth = 2;
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), lowered);
}

TEST_F(UiTest, HitTestSkipsDisabledInactiveAndMissedButtons) {
    ui::Button* below = AddButton("Below", {0, 0}, {400, 400}, 0);
    ui::Button* above = AddButton("Above", {0, 0}, {200, 200}, 1);
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), above);

    // Three separate switches are tried in turn: the button's enabled state, the node's active
    // flag and the component's own enabled flag. Each one alone takes the button out of
    // hit-testing.
    above->SetIsEnabled(false);
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), below);
    above->SetIsEnabled(true);
    above->node()->SetActive(false);
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), below);
    above->node()->SetActive(true);
    above->SetEnabled(false);
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), below);

    // Edges count; a pixel beyond them misses.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({200, 200})), below);
    // Below is 400 wide around 0, so it ends at 200 and one unit further is a miss.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({201, 0})), nullptr);
}

TEST_F(UiTest, HitTestFollowsPivotScaleAndParentOffset) {
    // The group's offset and scale both apply: the left edge is at 100 + 10 * 2 = 120, the width
    // is 50 * 2 = 100 and the height is 20 * 2 = 40.
    engine::Node* group = engine.CreateNode("Group", rootNode);
    group->SetLocalPosition({100, 100, 0});
    group->SetLocalScale(glm::vec3(2.0f));
    ui::Button* button = AddButton("Corner", {10, 0}, {50, 20}, 0, group);
    // With this pivot the node's position is the lower left corner of the widget rather than its
    // centre.
    button->node()->GetComponent<ui::Widget>()->pivot = {0.0f, 0.0f};
    // Covers UI x 120..220, y 100..140.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({121, 101})), button);
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({219, 139})), button);
    // One unit left of the edge at 120; the next check lies one unit above the top at 140.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({119, 120})), nullptr);
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({150, 141})), nullptr);
}

// ---------------------------------------------------------------------------------------------- dispatch

TEST_F(UiTest, TapClicksOnceAndReportsPressAndRelease) {
    ui::Button* button = AddButton("Fire", {0, 0}, {100, 100});
    std::vector<std::string> events;
    button->onPress = [&](ui::Button&) { events.push_back("press"); };
    button->onRelease = [&](ui::Button&) { events.push_back("release"); };
    button->onClick = [&](ui::Button&) { events.push_back("click"); };

    platform.TouchDown(Pixel({10, 10}));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"press"}));
    EXPECT_TRUE(button->isPressed());
    Frames(5);  // held: nothing more
    // The finger lifts at a slightly different spot that is still on the button, which counts as a
    // click.
    platform.TouchUp(Pixel({12, 8}));
    Frame();
    // Release is reported before click, so a handler for the click finds the press already ended.
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
    Frames(3);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(UiTest, ReleaseOutsideThePressedButtonIsNoClick) {
    ui::Button* a = AddButton("A", {-200, 0}, {100, 100});
    ui::Button* b = AddButton("B", {200, 0}, {100, 100});
    int clicksA = 0, clicksB = 0, releasesA = 0;
    a->onClick = [&](ui::Button&) { ++clicksA; };
    a->onRelease = [&](ui::Button&) { ++releasesA; };
    b->onClick = [&](ui::Button&) { ++clicksB; };
    // The touch belongs to the button it started on. Sliding to B and lifting there clicks
    // neither, because A is no longer under the finger and B was never pressed.
    platform.TouchDown(Pixel({-200, 0}));
    Frame();
    platform.TouchMove(Pixel({200, 0}));
    Frame();
    platform.TouchUp(Pixel({200, 0}));
    Frame();
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(releasesA, 1);  // a hold button still hears the finger go up
}

TEST_F(UiTest, DisabledButtonIgnoresTapsAndDisablingMidPressCancelsTheClick) {
    ui::Button* button = AddButton("Zoom", {0, 0}, {100, 100});
    int clicks = 0, presses = 0, releases = 0;
    button->onClick = [&](ui::Button&) { ++clicks; };
    button->onPress = [&](ui::Button&) { ++presses; };
    button->onRelease = [&](ui::Button&) { ++releases; };

    button->SetIsEnabled(false);
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(clicks, 0);

    button->SetIsEnabled(true);
    platform.TouchDown(Pixel({0, 0}));
    Frame();
    button->SetIsEnabled(false);
    // No frame has run since the button was disabled: the call itself reports the release, so a
    // hold action does not stay on.
    EXPECT_EQ(releases, 1);
    platform.TouchUp(Pixel({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 0);

    // A cancelled press leaves nothing behind, and the next full tap clicks as usual.
    button->SetIsEnabled(true);
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DisabledButtonColoursItsTargetAndEnablingRestoresIt) {
    ui::Button* button = AddButton("Buy", {0, 0}, {100, 100});
    auto* widget = button->node()->GetComponent<ui::Widget>();
    button->tweenTarget = widget;
    button->normalColor = {1, 1, 1, 1};
    button->disabledColor = {0.5f, 0.5f, 0.5f, 1};
    button->SetIsEnabled(false);
    // The colour is set inside SetIsEnabled, without waiting for a frame.
    EXPECT_EQ(widget->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    button->SetIsEnabled(true);
    EXPECT_EQ(widget->color, glm::vec4(1.0f));
}

TEST_F(UiTest, DisabledButtonWithAPanelFadesItIconAndAll) {
    ui::Button* button = AddButton("Fire", {0, 0}, {100, 100});
    // The panel sits on the button's own node, so its alpha reaches the widgets below it. The icon
    // ends at 1 * 0.4 = 0.4 without being named by the button.
    auto* group = button->node()->AddComponent<ui::Panel>();
    engine::Node* icon = engine.CreateNode("Icon", button->node());
    auto* iconWidget = icon->AddComponent<ui::Widget>();
    button->disabledAlpha = 0.4f;
    button->SetIsEnabled(false);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
    EXPECT_FLOAT_EQ(iconWidget->FinalColor().a, 0.4f);
    button->SetIsEnabled(true);
    EXPECT_FLOAT_EQ(iconWidget->FinalColor().a, 1.0f);
}

TEST_F(UiTest, ClickSendsTheNamedCallWithTheButtonNode) {
    // Registering the type makes OnClicked known by name before the button sends it.
    engine::RegisterComponent<ClickRecorder>("ClickRecorder");
    auto* recorder = engine.CreateNode("Listener")->AddComponent<ClickRecorder>();
    ui::Button* button = AddButton("1", {0, 0}, {100, 100});
    button->onClickListener = recorder->node();
    button->onClickCall = "OnClicked";
    platform.Tap(Pixel({0, 0}));
    ASSERT_EQ(recorder->clicks.size(), 1u);
    EXPECT_EQ(recorder->clicks[0], button->node());

    // A listener without that operation is simply not called.
    button->onClickCall = "OnSomethingElse";
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(recorder->clicks.size(), 1u);
}

TEST_F(UiTest, TopButtonTakesTheTouchFromTheOneBelow) {
    ui::Button* below = AddButton("Below", {0, 0}, {400, 400}, 0);
    ui::Button* blocker = AddButton("Blocker", {0, 0}, {400, 400}, 1);  // no handlers: just catches
    int belowClicks = 0;
    below->onClick = [&](ui::Button&) { ++belowClicks; };
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(belowClicks, 0);
    // With the blocker gone the same tap reaches the lower button, so depth alone had kept it
    // away.
    blocker->node()->SetActive(false);
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(UiTest, IgnoreAllTouchesSwallowsTapsAndLetsGoOfHeldButtons) {
    ui::Button* button = AddButton("Fire", {0, 0}, {100, 100});
    int clicks = 0, releases = 0;
    button->onClick = [&](ui::Button&) { ++clicks; };
    button->onRelease = [&](ui::Button&) { ++releases; };

    ui::UiInput::SetIgnoreAllTouches(true);
    EXPECT_TRUE(ui::UiInput::IgnoresAllTouches());
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());

    ui::UiInput::SetIgnoreAllTouches(false);
    platform.TouchDown(Pixel({0, 0}));
    Frame();
    ASSERT_TRUE(button->isPressed());
    // Switching the flag on during a hold lets go at once: the checks below see the release
    // without a frame.
    ui::UiInput::SetIgnoreAllTouches(true);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(releases, 1);
    // The finger lifts while touches are ignored. Switching the flag off again must not turn that
    // lift into a late click.
    platform.TouchUp(Pixel({0, 0}));
    Frame();
    ui::UiInput::SetIgnoreAllTouches(false);
    Frame();
    EXPECT_EQ(clicks, 0);

    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TwoRootsDispatchEachTouchOnce) {
    // The fixture's widgets already sit under one root. If each root handled input for itself, the
    // single tap would be counted twice.
    engine::Node* second = engine.CreateNode("Second Root");
    second->AddComponent<ui::UiRoot>();
    ui::Button* button = AddButton("Only", {0, 0}, {100, 100});
    int clicks = 0;
    button->onClick = [&](ui::Button&) { ++clicks; };
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace rr::test
