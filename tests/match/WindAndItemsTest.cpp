/*
 * Checks how wind is drawn and shown, and how the no-wind and zoom items act on a match. The wind
 * helpers of InGameManager are called directly. The other tests write their settings into stage
 * and user, call BuildScene, and then let the match run, either with RunUntilAiming or with an
 * AimBot aiming at the piece "10". Items are used by calling the match's handlers rather than by
 * clicking, and the results are read from the user's counts, the wind vector, the flow state and
 * the scene nodes.
 */
#include <cctype>
#include <cmath>
#include <string>

#include "MatchFixture.h"

namespace rr::test {
namespace {

// Bounds of the drawn strength, both inclusive. Equal bounds are allowed and fix the strength, as
// {3, 3} does below.
struct WindRange {
    float min;
    float max;
};

class DrawnWind : public MatchTest, public ::testing::WithParamInterface<WindRange> {};

TEST_P(DrawnWind, StaysWithin45DegreesOfHorizontalAndWithinTheDrawnStrength) {
    const WindRange range = GetParam();
    bool sawLeft = false;
    bool sawRight = false;
    // The draw is random, so one call proves little. If left and right are equally likely, 500
    // draws on one side only are practically impossible, which keeps the both-ways check below
    // from failing by chance.
    for (int i = 0; i < 500; ++i) {
        const glm::vec2 wind = InGameManager::CreateWindVector(range.min, range.max);
        const float length = glm::length(wind);
        // The slack absorbs float rounding. With the range {3, 3} the length must be exactly 3 on
        // paper, and a rebuilt vector can miss that by a tiny amount.
        EXPECT_GE(length, range.min - 1e-4f);
        EXPECT_LE(length, range.max + 1e-4f);
        // Comparing |y| with |x| tests the 45 degree cone on both sides at once, without computing
        // an angle: (-2, 1.5) passes and (1, 2) fails.
        EXPECT_LE(std::abs(wind.y), std::abs(wind.x) + 1e-4f) << "more than 45 degrees off the horizontal";
        sawLeft |= wind.x < 0.0f;
        sawRight |= wind.x > 0.0f;
    }
    EXPECT_TRUE(sawLeft && sawRight) << "winds blow both ways";
}

INSTANTIATE_TEST_SUITE_P(Ranges, DrawnWind,
                         ::testing::Values(WindRange{3.0f, 3.0f}, WindRange{0.5f, 2.0f},
                                           WindRange{1.0f, 6.0f}));

TEST(WindAngle, IsMeasuredCounterClockwiseFromTheRight) {
    struct Case {
        glm::vec2 v;
        float degrees;
    };
    // The four axes and two diagonals cover every quadrant border. {-2, 0} shows that length does
    // not matter, and {0, -1} must give 270 and not -90, so results run upwards from 0 instead of
    // turning negative.
    for (const Case& c : {Case{{1, 0}, 0.0f}, Case{{0, 1}, 90.0f}, Case{{-2, 0}, 180.0f},
                          Case{{0, -1}, 270.0f}, Case{{1, -1}, 315.0f}, Case{{-1, 1}, 135.0f}})
        EXPECT_NEAR(InGameManager::GetAngleFromVector(c.v), c.degrees, 1e-3f) << c.v.x << "," << c.v.y;
}

TEST_F(MatchTest, WindyStageShowsTheDrawnWindOnTheIndicatorAndTheParticles) {
    // Equal bounds pin the strength to 2 while the direction stays random, so the label has one
    // right text and the arrow must be compared with the wind actually drawn.
    stage->windMin = 2.0f;
    stage->windMax = 2.0f;
    BuildScene();
    RunUntilAiming();
    ASSERT_TRUE(match->windContainer->activeSelf());
    EXPECT_NEAR(glm::length(match->windVector), 2.0f, 1e-4f);
    EXPECT_EQ(match->windVector.z, 0.0f);
    EXPECT_EQ(match->windContainer->Find("WindPowerLabel")->GetComponent<ui::Label>()->GetText(), "2");
    const float arrow = match->windContainer->Find("WindDirArrow")->localEulerAngles().z;
    const float expected = InGameManager::GetAngleFromVector(glm::vec2(match->windVector));
    // An engine may report the same rotation as -45 or as 315. Adding 360 before taking the
    // remainder turns both into 315, so only the direction is compared.
    EXPECT_NEAR(std::fmod(arrow + 360.0f, 360.0f), std::fmod(expected + 360.0f, 360.0f), 0.01f);
    EXPECT_EQ(envParticles->velocityOverLifetime, glm::vec3(match->windVector.x, match->windVector.y, 0.0f));
}

TEST_F(MatchTest, WindlessStageNeverShowsTheIndicatorAndFiresWithoutWind) {
    BuildScene();
    AimBot bot(platform);
    bot.targetPiece = "10";
    bool indicatorSeen = false;
    // This check runs inside the callback, so it proves nothing if no shot is fired. The count of
    // three shots below closes that gap.
    bot.onShot = [&](const AimBot::Shot& shot) { EXPECT_EQ(shot.wind, glm::vec3(0.0f)); };
    // At most 2400 frames, 40 seconds at 60 frames a second. The loop ends early once the match
    // stops playing, and the indicator is sampled after each frame so that even a brief showing is
    // caught.
    for (int i = 0; i < 60 * 40 && match->isGamePlaying; ++i) {
        bot.Frame();
        indicatorSeen |= match->windContainer->activeSelf();
    }
    EXPECT_FALSE(indicatorSeen);
    EXPECT_EQ(bot.shots().size(), 3u);
    EXPECT_EQ(envParticles->velocityOverLifetime, glm::vec3(0.0f));
}

TEST_F(MatchTest, HelpItemsDoNothingBeforeAimingOpens) {
    // A real wind is set so that the no-wind item would have something to cancel; without it, a
    // refusal could be mistaken for having no effect.
    stage->windMin = stage->windMax = 1.0f;
    BuildScene();
    // No frame is run by the test between BuildScene and these calls, so aiming has not opened
    // yet. The counts must stay at the 2 the user starts with.
    match->OnUseNoWindItem();
    match->OnUseZoomItem();
    EXPECT_EQ(user->noWindItemCount, 2);
    EXPECT_EQ(user->zoomItemCount, 2);
}

// One item and one starting count. The name is used twice: in failure messages as it stands, and
// as the test's name suffix once cleaned.
struct ItemAfterEndCase {
    const char* name;
    bool zoom;  // the zoom item, else the no-wind item
    int countAtStart;
};

class HelpItemAfterEnd : public MatchTest, public ::testing::WithParamInterface<ItemAfterEndCase> {
  protected:
    // Returns a reference, so the same helper sets the starting count before the scene is built
    // and reads what is left afterwards.
    int& Count() { return GetParam().zoom ? user->zoomItemCount : user->noWindItemCount; }
    void Use() {
        if (GetParam().zoom)
            match->OnUseZoomItem();
        else
            match->OnUseNoWindItem();
    }
};

// Once the last bullet has decided the stage, an item would be spent (or a shop offered) for no shot.
TEST_P(HelpItemAfterEnd, IsRefusedWithoutSpendingOrOfferingToBuy) {
    const ItemAfterEndCase& c = GetParam();
    stage->windMin = stage->windMax = 1.0f;
    Count() = c.countAtStart;
    BuildScene();
    AimBot bot(platform);
    bot.targetPiece = "10";
    // The bot plays one frame before each look at the state. The limit of 3600 frames turns a
    // stage that never ends into a failure instead of a hang.
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            bot.Frame();
            return match->gameFlowState == InGameFlowState::End;
        },
        60 * 60))
        << "the stage never ended";
    // Items are also refused before aiming has opened. Without this check the test could pass for
    // that reason and say nothing about the end of the stage.
    ASSERT_TRUE(match->isGameStart) << "the fixture must reach End with aiming once opened";
    // The count is compared with itself later, so dialogs that the end of the stage has already
    // opened do not disturb the result.
    const int dialogsBefore = OpenDialogs();
    const glm::vec3 windBefore = match->windVector;

    Use();
    // A few frames give a dialog or a state change that only takes effect later the chance to show
    // up before the checks.
    platform.Frames(3);

    EXPECT_EQ(Count(), c.countAtStart) << c.name;
    EXPECT_EQ(OpenDialogs(), dialogsBefore) << c.name << ": no shop offer after the end";
    EXPECT_EQ(match->windVector, windBefore) << c.name;
    EXPECT_FALSE(match->isUsedZoomItemInTurn) << c.name;
    EXPECT_EQ(match->gameFlowState, InGameFlowState::End) << c.name;
}

// Each item is tried with some left and with none left, because the two take different paths in
// play: one spends an item, the other offers to buy.
INSTANTIATE_TEST_SUITE_P(Items, HelpItemAfterEnd,
                         ::testing::Values(ItemAfterEndCase{"no wind, some left", false, 2},
                                           ItemAfterEndCase{"no wind, none left", false, 0},
                                           ItemAfterEndCase{"zoom, some left", true, 2},
                                           ItemAfterEndCase{"zoom, none left", true, 0}),
                         [](const ::testing::TestParamInfo<ItemAfterEndCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "no wind, some left" becomes "no_wind__some_left". Names
                             // must still differ after the replacement. The cast to unsigned char
                             // is needed because isalnum is undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(MatchTest, NoWindItemCancelsTheWindOfOneShotOnly) {
    // The lower bound is above zero, so every draw gives a wind that can be seen to vanish and
    // later to return.
    stage->windMin = 1.0f;
    stage->windMax = 3.0f;
    BuildScene();
    RunUntilAiming();
    ASSERT_NE(match->windVector, glm::vec3(0.0f));
    match->OnUseNoWindItem();
    EXPECT_EQ(match->windVector, glm::vec3(0.0f));
    EXPECT_FALSE(match->windContainer->activeSelf());
    EXPECT_EQ(user->noWindItemCount, 1);
    EXPECT_EQ(match->disableWindUseItemButton->Find("Value")->GetComponent<ui::Label>()->GetText(), "1");
    EXPECT_FALSE(match->disableWindUseItemButton->GetComponent<ui::Button>()->IsEnabled());
    EXPECT_EQ(Played("std_ingame_windbreak"), 1);

    AimBot bot(platform);
    bot.targetPiece = "10";
    // Waits for the first shot and for the Wait state together. The run then stops between the
    // first shot and the second, when the item's effect should be over and the next wind drawn.
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            bot.Frame();
            return bot.shots().size() == 1 && match->gameFlowState == InGameFlowState::Wait;
        },
        60 * 20));
    EXPECT_EQ(bot.shots()[0].wind, glm::vec3(0.0f));
    EXPECT_NE(match->windVector, glm::vec3(0.0f)) << "the next shot draws a new wind";
    EXPECT_TRUE(match->windContainer->activeSelf());
    EXPECT_TRUE(match->disableWindUseItemButton->GetComponent<ui::Button>()->IsEnabled());
}

TEST_F(MatchTest, ZoomItemPullsTheRangeCloserForOneShotAndPutsItBackExactly) {
    BuildScene();
    RunUntilAiming();
    engine::Node* stageNode = match->stageObject();
    engine::Node* wall = stageNode->Find("MeterSign/End Wall");
    std::vector<std::pair<engine::Node*, glm::vec3>> before;
    for (const auto& child : stageNode->Find("MeterSign")->children())
        before.emplace_back(child.get(), child->position());
    // MeterSign itself is left out because its children were recorded one by one above. The end
    // wall is among them, so it is recorded too.
    for (const auto& child : stageNode->children())
        if (child->name() != "MeterSign") before.emplace_back(child.get(), child->position());
    const glm::vec3 wallBefore = wall->position();

    match->OnUseZoomItem();
    EXPECT_EQ(user->zoomItemCount, 1);
    EXPECT_TRUE(match->isUsedZoomItemInTurn);
    for (const auto& [node, position] : before) {
        if (node == wall) continue;
        // Only depth changes: z is divided by 3 and moved back by 3.33, so a node at z = 30 must
        // land at 10 + 3.33 = 13.33. The x and y values must stay exactly equal.
        EXPECT_NEAR(node->position().z, position.z / 3.0f + 3.33f, 1e-4f) << node->name();
        EXPECT_EQ(node->position().x, position.x) << node->name();
        EXPECT_EQ(node->position().y, position.y) << node->name();
    }
    EXPECT_EQ(wall->position(), wallBefore) << "the end wall never moves";
    // A second use within the same shot must be refused, so the count stays at 1 and the positions
    // are not scaled again.
    match->OnUseZoomItem();
    EXPECT_EQ(user->zoomItemCount, 1) << "once per shot";

    AimBot bot(platform);
    bot.targetPiece = "10";
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            bot.Frame();
            return bot.shots().size() == 1 && match->gameFlowState == InGameFlowState::Wait;
        },
        60 * 20));
    EXPECT_GT(bot.shots()[0].points, 0) << "the pulled-in board can be hit";
    // Compared exactly, without slack. Working the old z back out of the scaled one could miss by
    // a rounding error, which would add up over repeated uses. The end wall is included this time.
    for (const auto& [node, position] : before)
        EXPECT_EQ(node->position(), position) << node->name();
    EXPECT_FALSE(match->isUsedZoomItemInTurn);
    EXPECT_TRUE(match->zoomUseItemButton->GetComponent<ui::Button>()->IsEnabled());
}

TEST_F(MatchTest, ItemWithNoneLeftOffersToBuyAndCancelGivesControlAndClockBack) {
    // Gives the stage a time limit, because this test is also about the clock being held during
    // the offer.
    stage->limitTime = 60;
    user->noWindItemCount = 0;
    BuildScene();
    RunUntilAiming();
    // With none left, the handler opens the offer to buy. While it is open the player cannot aim
    // and the remaining time stands still; cancelling must undo both.
    match->OnUseNoWindItem();
    EXPECT_FALSE(shooter->isPlayerControl);
    EXPECT_TRUE(match->stageController->isRemainTimeStop);
    match->OnViewBuyHelpItemCancel();
    EXPECT_TRUE(shooter->isPlayerControl);
    EXPECT_FALSE(match->stageController->isRemainTimeStop);
}

}  // namespace
}  // namespace rr::test
