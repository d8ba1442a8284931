#include <gtest/gtest.h>

#include "lobby/PopupFixture.h"

namespace rr::test {
namespace {

// The page that takes the lock (the more-games page) must still be closable.
TEST_F(PopupTest, TheLockingPageKeepsItsOwnButtonsAndNothingElse) {
    engine::Node* page = engine.CreateNode("Page", rootNode);
    ui::Button* close = AddButton("Close", {0, 300}, {100, 100}, 5, page);
    ui::Button* behind = AddButton("Behind", {0, -300}, {100, 100});
    int closed = 0, pressedBehind = 0;
    close->onClick = [&](ui::Button&) { ++closed; };
    behind->onClick = [&](ui::Button&) { ++pressedBehind; };

    UiInputLock::Push(page);
    Frame();
    platform.Tap(Pixel({0, -300}));
    Frames(2);
    EXPECT_EQ(pressedBehind, 0) << "the lock let a touch through";
    platform.Tap(Pixel({0, 300}));
    Frames(2);
    EXPECT_EQ(closed, 1) << "the page's own close button is blocked";

    UiInputLock::Pop(page);
    Frames(2);
    platform.Tap(Pixel({0, -300}));
    Frames(2);
    EXPECT_EQ(pressedBehind, 1);

    // A lock without an owner still blocks everything.
    UiInputLock::Push();
    Frame();
    platform.Tap(Pixel({0, 300}));
    Frames(2);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace rr::test
