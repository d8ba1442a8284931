/*
 * Checks the counted lock that keeps the UI from taking touches while something is in progress.
 * Push blocks at once, but the last Pop only schedules the release for the next frame, so the
 * tests look at the count and at the block separately. They cover what may happen in between:
 * another push, surplus pops, a scene change and a full reset.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PopupFixture.h"
#include "ui/UiInput.h"

namespace rr::test {

namespace {
// Pushes the lock from its Update in a chosen frame.
class LateLocker : public engine::Component {
  public:
    // No frame has the number -1, so the component does nothing until a test picks a frame.
    std::int64_t pushInFrame = -1;
    void Update() override {
        if (engine::Time::frameCount() == pushInFrame) UiInputLock::Push();
    }
};
}  // namespace

TEST_F(PopupTest, SecondPopUnblocksOneFrameLater) {
    ui::Button* button = AddButton("B", {0, 0}, {100, 100});
    int clicks = 0;
    button->onClick = [&](ui::Button&) { ++clicks; };

    UiInputLock::Push();
    UiInputLock::Push();
    // One of two pushes remains, and waiting doesn't help: only the second pop can release the
    // input.
    UiInputLock::Pop();
    Frames(3);
    EXPECT_TRUE(ui::UiInput::IgnoresAllTouches());
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 0);

    UiInputLock::Pop();
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    EXPECT_TRUE(ui::UiInput::IgnoresAllTouches());
    Frame();
    EXPECT_FALSE(ui::UiInput::IgnoresAllTouches());
    platform.Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupTest, PushInTheUnlockFrameKeepsInputBlocked) {
    UiInputLock::Push();
    UiInputLock::Pop();
    auto* locker = engine.CreateNode("Locker")->AddComponent<LateLocker>();
    // The next frame is the one in which the pending unlock is due, so the push and the unlock
    // compete. The push must win.
    locker->pushInFrame = engine.time().frameCount + 1;
    Frames(3);
    EXPECT_EQ(UiInputLock::lockCount(), 1);
    EXPECT_TRUE(ui::UiInput::IgnoresAllTouches());

    UiInputLock::Pop();
    Frame();
    EXPECT_FALSE(ui::UiInput::IgnoresAllTouches());
}

TEST_F(PopupTest, PopsBeyondZeroAreIgnoredAndALaterPushStillLocks) {
    UiInputLock::Pop();
    UiInputLock::Pop();
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    Frame();
    EXPECT_FALSE(ui::UiInput::IgnoresAllTouches());
    UiInputLock::Push();
    Frame();
    EXPECT_EQ(UiInputLock::lockCount(), 1);
    EXPECT_TRUE(ui::UiInput::IgnoresAllTouches());
}

TEST_F(PopupTest, PendingUnlockSurvivesASceneChange) {
    UiInputLock::Push();
    UiInputLock::Pop();
    // The scene is replaced before the release is due, so the pending unlock must not depend on
    // anything that goes away with the old scene.
    engine.LoadSceneFromJson(engine::Json::parse(R"({"nodes": [{"name": "Other"}]})"), "Other");
    Frame();
    EXPECT_FALSE(ui::UiInput::IgnoresAllTouches());
}

TEST_F(PopupTest, ResetOnLoadOpensInputAtOnce) {
    UiInputLock::Push();
    UiInputLock::Push();
    UiInputLock::ResetOnLoad();
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    // No frame is run first: a reset skips the delay that a pop has.
    EXPECT_FALSE(ui::UiInput::IgnoresAllTouches());
}

}  // namespace rr::test
