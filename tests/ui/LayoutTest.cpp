/*
 * Checks where UI nodes land and which touches reach them, with expected values worked out in root
 * units: the origin is the screen's centre and y grows upward. Each test builds a small node tree,
 * sets fields, then has it laid out, either by a direct call such as Apply or Reposition, by
 * enabling it, or by running a frame. Touch tests send pixel positions through the platform and
 * run frames between the steps of a drag. The closing tests cover panel alpha and layouts read
 * from JSON.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "ui/Anchor.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/UiInput.h"

namespace rr::test {

namespace {
// Compares local positions, so the expected point is in the parent's space, which matches root
// space only for a parent at the origin. The depth coordinate is not checked. The node's name goes
// into the failure message because one test often checks several nodes.
void ExpectAt(const engine::Node* node, glm::vec2 expected) {
    EXPECT_NEAR(node->localPosition().x, expected.x, 1e-3f) << node->name();
    EXPECT_NEAR(node->localPosition().y, expected.y, 1e-3f) << node->name();
}
}  // namespace

// ---------------------------------------------------------------------------------------------- anchors

TEST_F(UiTest, AnchorPinsToTheScreenCornerWithAPixelOffset) {
    platform.SetScreenSize(1080, 2400);
    root->fitWidth = true;
    root->fitHeight = false;  // 1.5 pixels a unit; the screen is 720 x 1600 units
    engine::Node* node = engine.CreateNode("TopRight", rootNode);
    auto* anchor = node->AddComponent<ui::Anchor>();
    anchor->side = ui::AnchorSide::TopRight;
    anchor->Apply();
    ExpectAt(node, {360.0f, 800.0f});

    // The offset is in screen pixels and is divided by the scale: -150 / 1.5 = -100 units, which
    // takes the corner from 800 down to 700.
    anchor->pixelOffset = {0.0f, -150.0f};
    anchor->Apply();
    ExpectAt(node, {360.0f, 700.0f});
}

TEST_F(UiTest, AnchorFollowsScreenChangesAndReappliesANewOffsetWhenReenabled) {
    engine::Node* node = engine.CreateNode("Top", rootNode);
    auto* anchor = node->AddComponent<ui::Anchor>();
    anchor->side = ui::AnchorSide::Top;
    Frame();
    ExpectAt(node, {0.0f, 640.0f});

    // A notch offset alone changes nothing until the anchor is enabled again.
    anchor->pixelOffset = {0.0f, -150.0f};
    // Several frames, to show that the new offset isn't just picked up late. The anchor reacts to
    // a changed screen or to being enabled, not to a write to pixelOffset.
    Frames(3);
    ExpectAt(node, {0.0f, 640.0f});
    anchor->SetEnabled(false);
    // Enabling lays the node out inside the call, so the position is checked without running a
    // frame.
    anchor->SetEnabled(true);
    ExpectAt(node, {0.0f, 490.0f});  // 150 pixels are 150 units on this screen

    // A new screen shape and fit rule (a resized window) re-lay it by the next frame.
    platform.SetScreenSize(1080, 2400);
    root->fitWidth = true;
    root->fitHeight = false;
    Frame();
    ExpectAt(node, {0.0f, 700.0f});  // 1.5 pixels a unit: the top at 800, the offset 100 units

    // Re-activating the node lays it out at once.
    node->SetActive(false);
    platform.SetScreenSize(720, 1280);
    root->fitWidth = false;
    root->fitHeight = true;
    // The screen is back to one pixel a unit, so the same offset is worth 150 units again: 640 -
    // 150 = 490.
    node->SetActive(true);
    ExpectAt(node, {0.0f, 490.0f});
}

TEST_F(UiTest, AnchorHoldsToTheSafeAreaWhenAsked) {
    struct Case {
        const char* name;
        ui::AnchorSide side;
        bool safe;
        glm::vec2 expected;
    };
    // A cut-out takes the top 80 pixels and the rounded corners 20 on each side.
    const Case cases[] = {
        {"top, screen edge", ui::AnchorSide::Top, false, {0.0f, 640.0f}},
        {"top, safe area", ui::AnchorSide::Top, true, {0.0f, 560.0f}},
        {"top left, safe area", ui::AnchorSide::TopLeft, true, {-340.0f, 560.0f}},
        {"bottom right, safe area", ui::AnchorSide::BottomRight, true, {340.0f, -640.0f}},
    };
    // The rectangle is x, y, width, height in pixels with y measured from the bottom: 1280 - 1200
    // leaves 80 at the top and nothing at the bottom. That is why the bottom-right case moves in
    // by 20 sideways but stays at -640.
    platform.engine().input().SetSafeArea(engine::Rect{20.0f, 0.0f, 680.0f, 1200.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* node = engine.CreateNode(c.name, rootNode);
        auto* anchor = node->AddComponent<ui::Anchor>();
        anchor->side = c.side;
        anchor->safeArea = c.safe;
        anchor->Apply();
        ExpectAt(node, c.expected);
    }
    // The cut-out turning away (a phone turned round) moves a safe-area anchor by the next frame.
    engine::Node* top = engine.CreateNode("Top", rootNode);
    auto* anchor = top->AddComponent<ui::Anchor>();
    anchor->side = ui::AnchorSide::Top;
    anchor->safeArea = true;
    Frame();
    ExpectAt(top, {0.0f, 560.0f});
    // The safe area now covers the whole screen. Screen size and fit rule are unchanged, so the
    // anchor has to watch the safe area as well to move from 560 to 640.
    platform.engine().input().SetSafeArea(engine::Rect{0.0f, 0.0f, 720.0f, 1280.0f});
    Frame();
    ExpectAt(top, {0.0f, 640.0f});
}

// A stretching anchor writes the screen's size in units into the widget on its own node. It does
// so again when the screen changes, and the node stays at the centre.
TEST_F(UiTest, StretchedAnchorSizesItsWidgetToTheScreen) {
    engine::Node* frame = engine.CreateNode("Frame", rootNode);
    auto* widget = frame->AddComponent<ui::Widget>();
    auto* anchor = frame->AddComponent<ui::Anchor>();
    anchor->stretch = true;
    anchor->Apply();
    EXPECT_FLOAT_EQ(widget->width, 720.0f);
    EXPECT_FLOAT_EQ(widget->height, 1280.0f);
    platform.SetScreenSize(1080, 2520);  // 9:21, fitting the width: 720 x 1680 units
    root->fitWidth = true;
    root->fitHeight = false;
    Frame();
    EXPECT_FLOAT_EQ(widget->width, 720.0f);
    EXPECT_FLOAT_EQ(widget->height, 1680.0f);
    ExpectAt(frame, {0.0f, 0.0f});
}

// The container is neither the node's parent nor an ancestor. The anchor therefore has to find the
// corner in root space and convert it into the space of the moved group: 0 - (-300) = 300 across.
TEST_F(UiTest, AnchorToAContainerWidgetInsideAMovedParent) {
    engine::Node* box = engine.CreateNode("Box", rootNode);
    box->SetLocalPosition({100.0f, -50.0f, 0.0f});
    auto* widget = box->AddComponent<ui::Widget>();
    widget->SetSize(200.0f, 100.0f);
    engine::Node* group = engine.CreateNode("Group", rootNode);
    group->SetLocalPosition({-300.0f, 0.0f, 0.0f});
    engine::Node* node = engine.CreateNode("Corner", group);
    auto* anchor = node->AddComponent<ui::Anchor>();
    anchor->side = ui::AnchorSide::BottomLeft;
    anchor->container = widget;
    anchor->Apply();
    // The box's bottom-left is (0, -100) in root space; the group sits at x = -300.
    ExpectAt(node, {300.0f, -100.0f});
}

// ---------------------------------------------------------------------------------------------- grid

TEST_F(UiTest, GridRepositionSkipsHiddenChildrenAndCentresOnItsPivot) {
    engine::Node* node = engine.CreateNode("Buttons", rootNode);
    auto* grid = node->AddComponent<ui::Grid>();
    grid->cellWidth = 200.0f;
    grid->cellHeight = 90.0f;
    grid->pivot = {0.5f, 0.5f};
    engine::Node* a = engine.CreateNode("A", node);
    engine::Node* b = engine.CreateNode("B", node);
    engine::Node* c = engine.CreateNode("C", node);
    b->SetActive(false);
    grid->Reposition();
    ExpectAt(a, {-100.0f, 0.0f});
    ExpectAt(c, {100.0f, 0.0f});

    c->SetActive(false);
    grid->Reposition();
    ExpectAt(a, {0.0f, 0.0f});
}

TEST_F(UiTest, GridLaysOutWhenShownAndWhenItsChildrenChange) {
    // A result panel's row: laid out while hidden, then shown with one button fewer.
    engine::Node* node = engine.CreateNode("Buttons", rootNode);
    node->SetActive(false);
    auto* grid = node->AddComponent<ui::Grid>();
    grid->cellWidth = 220.0f;
    grid->pivot = {0.5f, 0.5f};
    engine::Node* home = engine.CreateNode("Home", node);
    engine::Node* restart = engine.CreateNode("Restart", node);
    engine::Node* next = engine.CreateNode("Next", node);
    // Adding children to a hidden row does not lay it out, so they all still lie on the row's
    // origin.
    for (engine::Node* cell : {home, restart, next})
        ExpectAt(cell, {0.0f, 0.0f});

    node->SetActive(true);  // no Reposition call: showing the row lays it out
    ExpectAt(home, {-220.0f, 0.0f});
    ExpectAt(restart, {0.0f, 0.0f});
    ExpectAt(next, {220.0f, 0.0f});

    next->SetActive(false);  // the last stage has no next one
    // Hiding a child is noticed by the next frame, not at once. Two cells of 220 centred on the
    // pivot lie at -110 and 110.
    Frame();
    ExpectAt(home, {-110.0f, 0.0f});
    ExpectAt(restart, {110.0f, 0.0f});

    // The hidden Next comes earlier among the children but takes no cell, so the new child gets
    // the third place at 220 and Home moves back to -220.
    engine::Node* extra = engine.CreateNode("Extra", node);
    Frame();
    ExpectAt(home, {-220.0f, 0.0f});
    ExpectAt(extra, {220.0f, 0.0f});
}

TEST_F(UiTest, GridWrapsLinesByArrangement) {
    engine::Node* node = engine.CreateNode("Grid", rootNode);
    auto* grid = node->AddComponent<ui::Grid>();
    grid->cellWidth = 100.0f;
    grid->cellHeight = 50.0f;
    // The limit counts cells along the arrangement's direction. Here it is the length of a row, so
    // the third cell starts a second row; under Vertical below it is the length of a column, so
    // the third cell starts a second column.
    grid->maxPerLine = 2;
    std::vector<engine::Node*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(engine.CreateNode(std::to_string(i), node));
    grid->Reposition();  // top-left pivot: first cell on the node, rows going down
    ExpectAt(cells[0], {0, 0});
    ExpectAt(cells[1], {100, 0});
    ExpectAt(cells[2], {0, -50});

    grid->arrangement = ui::GridArrangement::Vertical;
    grid->Reposition();
    ExpectAt(cells[1], {0, -50});
    ExpectAt(cells[2], {100, 0});
}

// ---------------------------------------------------------------------------------------------- scroll view

class ScrollViewTest : public UiTest {
  protected:
    // Builds four pages side by side, each exactly as wide as the window. The content is 2880 wide
    // and the window 720, so the offset runs from 0 at the first page to -2160 at the last.
    ScrollViewTest() {
        engine::Node* viewNode = engine.CreateNode("ScrollView", rootNode);
        view = viewNode->AddComponent<ui::ScrollView>();
        view->movement = ui::ScrollMovement::Horizontal;
        view->viewSize = {720.0f, 400.0f};
        content = engine.CreateNode("Grid", viewNode);
        grid = content->AddComponent<ui::Grid>();
        grid->cellWidth = 720.0f;
        for (int page = 0; page < 4; ++page) {
            engine::Node* cell = engine.CreateNode("Page" + std::to_string(page), content);
            // The widget gives the page its size, from which the view works out how far the
            // content reaches.
            cell->AddComponent<ui::Widget>()->SetSize(720.0f, 400.0f);
            // Overwritten on each pass, so after the loop it points to the last page's button.
            button = cell->AddComponent<ui::Button>();
        }
        grid->Reposition();  // pages centred at x = 0, 720, 1440, 2160: content spans -360 .. 2520
    }
    ui::ScrollView* view = nullptr;
    engine::Node* content = nullptr;
    ui::Grid* grid = nullptr;
    ui::Button* button = nullptr;  // the last page's
};

// A drag amount is a share of the scroll range, not of the content's width: 2/3 of 2160 is 1440,
// which puts the third page in the window.
TEST_F(ScrollViewTest, DragAmountPagesThroughTheContent) {
    view->ResetPosition();
    EXPECT_NEAR(view->contentOffset().x, 0.0f, 1e-3f);
    view->SetDragAmount(1.0f, 0.0f);
    EXPECT_NEAR(view->contentOffset().x, -2160.0f, 1e-3f);
    // Page p of 4 is the amount p / 3.
    view->SetDragAmount(2.0f / 3.0f, 0.0f);
    EXPECT_NEAR(content->localPosition().x, -1440.0f, 1e-2f);
    EXPECT_NEAR(view->DragAmount().x, 2.0f / 3.0f, 1e-5f);
    view->ResetPosition();
    EXPECT_NEAR(content->localPosition().x, 0.0f, 1e-3f);
    // Laying the grid out again keeps the content where the scroll put it.
    view->SetDragAmount(1.0f, 0.0f);
    // The grid moves its cells inside the content node, while scrolling moves the content node
    // itself, so a new layout leaves the scroll alone. The left edge stays at -360 - 2160 = -2520.
    grid->Reposition();
    EXPECT_NEAR(view->ContentBounds().x, -2520.0f, 1e-2f);
}

TEST_F(ScrollViewTest, TouchDragScrollsWithinRangeAndCancelsTheClick) {
    int clicks = 0;
    // All pages share one counter, so a click on whichever page lies under the finger is counted.
    for (const auto& page : content->children())
        page->GetComponent<ui::Button>()->onClick = [&](ui::Button&) { ++clicks; };
    view->ResetPosition();
    platform.TouchDown(Pixel({100, 0}));
    Frame();
    platform.TouchMove(Pixel({-200, 0}));
    Frame();
    // The content follows the finger one to one from the point of touch: 100 to -200 is -300, with
    // nothing taken off for a drag threshold.
    EXPECT_NEAR(view->contentOffset().x, -300.0f, 1e-3f);
    platform.TouchMove(Pixel({-300, 50}));  // a horizontal view ignores the vertical part
    Frame();
    EXPECT_NEAR(view->contentOffset().x, -400.0f, 1e-3f);
    EXPECT_EQ(view->contentOffset().y, 0.0f);
    // At offset -400 the first page spans -760 to -40, so the finger lifts over the same button it
    // pressed. Only the drag keeps this from being a click.
    platform.TouchUp(Pixel({-300, 50}));
    Frame();
    EXPECT_EQ(clicks, 0);

    // Dragging past the start stops at the start.
    platform.TouchDown(Pixel({-300, 0}));
    Frame();
    // The finger moves 650 to the right from an offset of -400, which would give 250; the range
    // ends at 0.
    platform.TouchMove(Pixel({350, 0}));
    Frame();
    platform.TouchUp(Pixel({350, 0}));
    Frame();
    EXPECT_NEAR(view->contentOffset().x, 0.0f, 1e-3f);

    // A still tap is a click.
    platform.Tap(Pixel({0, 0}));
    // A count of exactly one also shows that the second drag ended without a click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AListFilledWhileItsTabIsStillSwitchingOnStartsAtItsTop) {
    // A tab's view fills its list as it is being switched on, before its children count as active.
    engine::Node* tab = engine.CreateNode("Tab", rootNode);
    // While the tab is off, none of the rows is active in the tree. The view must judge each child
    // by its own switch, or it would find no content and leave the list unscrolled.
    tab->SetActive(false);
    engine::Node* viewNode = engine.CreateNode("List", tab);
    auto* list = viewNode->AddComponent<ui::ScrollView>();
    list->viewSize = {400.0f, 300.0f};  // window -150 .. 150
    engine::Node* grid = engine.CreateNode("Grid", viewNode);
    grid->SetLocalPosition({0.0f, 200.0f, 0.0f});
    for (int row = 0; row < 5; ++row) {
        engine::Node* cell = engine.CreateNode("Row" + std::to_string(row), grid);
        cell->SetLocalPosition({0.0f, -100.0f * static_cast<float>(row), 0.0f});
        cell->AddComponent<ui::Widget>()->SetSize(400.0f, 100.0f);
    }
    engine::Node* hidden = engine.CreateNode("Hidden", grid);  // switched off: no part of the content
    hidden->SetActive(false);
    // Were this row counted, the content's top would be at 1250 instead of 250 and the list would
    // start far from its first row.
    hidden->SetLocalPosition({0.0f, 1000.0f, 0.0f});
    hidden->AddComponent<ui::Widget>()->SetSize(400.0f, 100.0f);
    // Rows span 250 .. -250 before scrolling.
    list->ResetPosition();
    EXPECT_NEAR(list->contentOffset().y, -100.0f, 1e-3f) << "the first row's top on the window's top";
    list->SetDragAmount(0.0f, 1.0f);
    EXPECT_NEAR(list->contentOffset().y, 100.0f, 1e-3f) << "the last row's bottom on the window's bottom";
    tab->SetActive(true);
    list->ResetPosition();
    EXPECT_NEAR(list->contentOffset().y, -100.0f, 1e-3f);

    // A list with nothing in it stays put.
    engine::Node* emptyNode = engine.CreateNode("Empty", rootNode);
    auto* empty = emptyNode->AddComponent<ui::ScrollView>();
    // Without content there is no range to take a share of, so the offset stays zero even when the
    // far end is asked for.
    empty->SetDragAmount(0.0f, 1.0f);
    EXPECT_EQ(empty->contentOffset(), glm::vec2(0.0f));
}

TEST_F(UiTest, ListRowsOutsideTheirScrollWindowAreNeitherShownNorPressed) {
    // A 400 x 200 window at the centre; a row inside it, a row below it, and a row half way out of it.
    engine::Node* viewNode = engine.CreateNode("List", rootNode);
    auto* list = viewNode->AddComponent<ui::ScrollView>();
    list->viewSize = {400.0f, 200.0f};
    ui::Button* inside = AddButton("Inside", {0, 0}, {400, 80}, 0, viewNode);
    ui::Button* below = AddButton("Below", {0, -200}, {400, 80}, 0, viewNode);
    // Spans 60 to 140 while the window ends at 100, so the same button answers at 80 and not at
    // 130.
    ui::Button* edge = AddButton("Edge", {0, 100}, {400, 80}, 0, viewNode);
    // Under the list, where the rows below the window would lie: the player panel of a screen.
    ui::Button* under = AddButton("Under", {0, -200}, {400, 80}, -1);
    // A smaller window nested in the list, right of centre: it shows only where both windows overlap.
    engine::Node* innerNode = engine.CreateNode("Inner", viewNode);
    innerNode->SetLocalPosition({250.0f, 0.0f, 0.0f});
    // The inner window spans 150 to 350 across and the outer one ends at 200, so only the strip
    // from 150 to 200 shows.
    innerNode->AddComponent<ui::ScrollView>()->viewSize = {200.0f, 60.0f};
    // Higher than the inner window, so its lower part is cut off there, and at depth 5 it wins
    // over the row beneath wherever it shows.
    ui::Button* nested = AddButton("Nested", {0, 0}, {200, 200}, 5, innerNode);

    struct Probe {
        const char* what;
        glm::vec2 at;
        ui::Button* expected;
    };
    const Probe probes[] = {
        {"the row inside", {0, 0}, inside},
        {"the row below the window: the panel under it", {0, -200}, under},
        {"the edge row's part in the window", {0, 80}, edge},
        {"the edge row's part out of the window", {0, 130}, nullptr},
        {"the nested list inside both windows", {175, 0}, nested},
        {"the nested list inside its window but outside the outer one", {300, 0}, nullptr},
        {"the nested list outside its own window: the row beneath it", {175, -35}, inside},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel(probe.at)), probe.expected) << probe.what;

    engine::Rect clip;
    // The rectangle is the overlap of both windows in root units, given by its left and bottom
    // edges and its size: 150 to 200 across and -30 to 30 up.
    ASSERT_TRUE(ui::ClipRectOf(*nested->node(), clip));
    EXPECT_NEAR(clip.x, 150.0f, 1e-3f);
    EXPECT_NEAR(clip.width, 50.0f, 1e-3f);
    EXPECT_NEAR(clip.y, -30.0f, 1e-3f);
    EXPECT_NEAR(clip.height, 60.0f, 1e-3f);
    EXPECT_FALSE(ui::ClipRectOf(*under->node(), clip)) << "outside any list nothing is cut";
    EXPECT_FALSE(ui::ClipRectOf(*viewNode, clip)) << "a list's own frame is not cut by its window";

    // Scrolled up by 200 the lower row comes into the window and the middle one leaves it.
    list->SetContentOffset({0.0f, 200.0f});
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 0})), below);
    // The middle row now lies at 200, beyond the window's top edge at 100, so its button is still
    // there but can't be hit.
    EXPECT_EQ(ui::UiInput::Get().HitTest(Pixel({0, 200})), nullptr);
    int clicks = 0;
    below->onClick = [&](ui::Button&) { ++clicks; };
    // A real tap has to obey the same clipping as the direct hit tests above.
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------------------------- bars,
// sprites

TEST_F(UiTest, ProgressBarAndSliderDriveTheFillSprite) {
    engine::Node* barNode = engine.CreateNode("Progress Bar", rootNode);
    engine::Node* fill = engine.CreateNode("Foreground", barNode);
    auto* sprite = fill->AddComponent<ui::Sprite>();
    sprite->fillDirection = ui::FillDirection::Horizontal;
    sprite->SetSize(400.0f, 40.0f);
    auto* bar = barNode->AddComponent<ui::Slider>();
    bar->foreground = sprite;
    std::vector<float> changes;
    bar->onChange = [&](float v) { changes.push_back(v); };

    bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(sprite->fillAmount, 0.25f);
    // Values are clamped to 0..1 before they are stored and reported, so 3 arrives as 1. Setting 1
    // afterwards changes nothing and is not reported.
    bar->SetValue(3.0f);
    EXPECT_FLOAT_EQ(sprite->fillAmount, 1.0f);
    bar->SetValue(1.0f);  // unchanged: no report
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f}));

    // Touching the slider sets the value where the finger is; steps snap it.
    barNode->AddComponent<ui::Widget>()->SetSize(400.0f, 40.0f);
    barNode->AddComponent<ui::Button>();
    platform.TouchDown(Pixel({-100, 0}));
    Frame();
    EXPECT_NEAR(bar->GetValue(), 0.25f, 1e-5f);
    // Three steps mean the three values 0, 0.5 and 1. The finger at 60 stands for 260 / 400 =
    // 0.65, which snaps to 0.5.
    bar->numberOfSteps = 3;
    platform.TouchMove(Pixel({60, 0}));
    Frame();
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-5f);
    platform.TouchUp(Pixel({60, 0}));
    Frame();
}

TEST_F(UiTest, SpriteNameMapsToItsPictureAndAMissingOneIsLogged) {
    auto* sprite = engine.CreateNode("Medal", rootNode)->AddComponent<ui::Sprite>();
    EXPECT_EQ(ui::Sprite::PathOf("GoldMedal"), "Graphics/Sprite/GoldMedal");
    EXPECT_EQ(ui::Sprite::PathOf(""), "");
    // Created before the name is set so that the message about the missing picture is caught. The
    // sprite keeps the name even though no picture was found.
    engine::LogCapture log;
    sprite->SetSpriteName("no_such_sprite_anywhere");
    EXPECT_EQ(sprite->GetSpriteName(), "no_such_sprite_anywhere");
    EXPECT_TRUE(log.Contains("Graphics/Sprite/no_such_sprite_anywhere"));
}

// ---------------------------------------------------------------------------------------------- panels,
// files

TEST_F(UiTest, PanelAlphaMultipliesDownAndAnAlphaTweenFadesIt) {
    engine::Node* outer = AddPanel("Outer", 0);
    engine::Node* inner = engine.CreateNode("Inner", outer);
    inner->AddComponent<ui::Panel>()->alpha = 0.5f;
    auto* widget = engine.CreateNode("W", inner)->AddComponent<ui::Widget>();
    widget->SetAlpha(0.8f);
    // Set after the widget's own alpha, so the final colour has to use the panels' current values:
    // 0.5 * 0.5 * 0.8 = 0.2.
    outer->GetComponent<ui::Panel>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(widget->FinalColor().a, 0.2f);

    auto* fade = engine::TweenAlpha::Begin(outer, 0.5f, 0.0f);
    ASSERT_NE(fade, nullptr);
    // Runs a little longer than the half-second tween so that it surely reaches its end value. The
    // widget then counts as invisible although its own alpha is still 0.8.
    platform.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(outer->GetComponent<ui::Panel>()->alpha, 0.0f);
    EXPECT_FALSE(widget->IsVisible());
}

TEST_F(UiTest, LayoutFilesSpellFieldsAndEnumerationsByName) {
    auto document = engine::Json::parse(R"({
        "name": "Hud",
        "components": [{ "type": "Panel", "depth": 3 }],
        "children": [
            { "name": "Corner", "components": [{ "type": "Anchor", "side": "TopLeft", "pixelOffset": [0, -100] }] },
            { "name": "Score", "components": [{ "type": "Label", "text": "[FF0000]9[-]", "fontSize": 40,
                                                "outlineColor": [1, 0, 0, 0.08], "width": 300, "depth": 2 }] },
            { "name": "Gauge", "components": [{ "type": "Sprite", "spriteName": "gauge",
                                                "fillDirection": "Radial360", "fillAmount": 0.5 }] },
            { "name": "Grid", "components": [{ "type": "Grid", "arrangement": "Vertical", "maxPerLine": 4 }] },
            { "name": "Fire", "components": [{ "type": "Widget" }, { "type": "Button", "isEnabled": false,
                                               "onClickListener": "@", "onClickCall": "OnFire" }] }
        ]
    })");
    std::unique_ptr<engine::Node> prefab = engine::SceneFormat::ReadPrefab(document, "test layout");
    ASSERT_NE(prefab, nullptr);
    // The prefab is only a template; the checks below look at the copy placed under the root.
    engine::Node* hud = engine.Instantiate(*prefab, rootNode);
    EXPECT_EQ(hud->GetComponent<ui::Panel>()->depth, 3);
    EXPECT_EQ(hud->Find("Corner")->GetComponent<ui::Anchor>()->side, ui::AnchorSide::TopLeft);
    // No Apply call and no frame: the anchor lays itself out when the copy is enabled. The left
    // edge is -360, and the top is 640 - 100 = 540 at one pixel a unit.
    ExpectAt(hud->Find("Corner"), {-360.0f, 540.0f});  // laid out as it was enabled
    auto* label = hud->Find("Score")->GetComponent<ui::Label>();
    EXPECT_EQ(label->PlainText(), "9");
    EXPECT_EQ(label->fontSize, 40);
    EXPECT_EQ(label->width, 300.0f);
    EXPECT_EQ(label->depth, 2);
    auto* sprite = hud->Find("Gauge")->GetComponent<ui::Sprite>();
    EXPECT_EQ(sprite->fillDirection, ui::FillDirection::Radial360);
    EXPECT_EQ(hud->Find("Grid")->GetComponent<ui::Grid>()->arrangement, ui::GridArrangement::Vertical);
    auto* fire = hud->Find("Fire")->GetComponent<ui::Button>();
    EXPECT_FALSE(fire->IsEnabled());
    // The "@" in the file stands for the layout's own root node. In the copy it has to point to
    // the copied root, not to the prefab's.
    EXPECT_EQ(fire->onClickListener.get(), hud);  // the reference follows the copy

    engine::LogCapture log;
    auto bad =
        engine::Json::parse(R"({ "name": "Bad", "components": [{ "type": "Anchor", "side": "Upwards" }] })");
    // An unknown enumeration name makes the whole read fail with null instead of falling back to a
    // default side. The log names both the document and the field, so the mistake can be found.
    EXPECT_EQ(engine::SceneFormat::ReadPrefab(bad, "bad layout"), nullptr);
    EXPECT_TRUE(log.Contains("bad layout"));
    EXPECT_TRUE(log.Contains("side"));
}

}  // namespace rr::test
