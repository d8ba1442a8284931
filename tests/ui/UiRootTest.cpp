#include <gtest/gtest.h>

#include "UiFixture.h"

namespace rr::test {

namespace {
struct FitCase {
    int screenWidth, screenHeight;
    bool fitWidth, fitHeight;
    float pixelScale;
    glm::vec2 size;  // the screen in UI units
};
}  // namespace

TEST_F(UiTest, RootScalesByTheFitRule) {
    const FitCase cases[] = {
        {1080, 2400, true, false, 1.5f, {720.0f, 1600.0f}},    // tall phone, fit width: all 720 units across
        {1080, 2400, false, true, 1.875f, {576.0f, 1280.0f}},  // the same phone fitting height cuts the sides
        {1080, 1920, false, true, 1.5f, {720.0f, 1280.0f}},    // exactly 16:9
        {1440, 1280, false, true, 1.0f, {1440.0f, 1280.0f}},   // wide screen shows more across
        {1440, 1280, true, true, 1.0f, {1440.0f, 1280.0f}},    // both: the whole canvas stays on screen
        {720, 2560, true, true, 1.0f, {720.0f, 2560.0f}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        platform.SetScreenSize(c.screenWidth, c.screenHeight);
        root->fitWidth = c.fitWidth;
        root->fitHeight = c.fitHeight;
        EXPECT_FLOAT_EQ(root->PixelScale(), c.pixelScale);
        EXPECT_NEAR(root->Size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(root->Size().y, c.size.y, 1e-3f);
    }
}

TEST_F(UiTest, ScreenPixelsMapToUiUnitsAroundTheCentre) {
    platform.SetScreenSize(1080, 2400);
    root->fitWidth = true;
    root->fitHeight = false;
    EXPECT_EQ(root->ScreenToUi({540.0f, 1200.0f}), glm::vec2(0.0f));
    EXPECT_EQ(root->ScreenToUi({0.0f, 0.0f}), glm::vec2(-360.0f, -800.0f));
    EXPECT_EQ(root->ScreenToUi({1080.0f, 2400.0f}), glm::vec2(360.0f, 800.0f));
    EXPECT_EQ(root->UiToScreen(root->ScreenToUi({123.0f, 456.0f})), glm::vec2(123.0f, 456.0f));
}

}  // namespace rr::test
