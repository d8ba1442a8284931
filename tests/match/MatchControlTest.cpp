#include "MatchFixture.h"

namespace rr::test {
namespace {

// Who holds the rifle while the match is paused, ended or waiting: every case is played with real touches
// on the lower half of the screen.
class MatchControl : public MatchTest {
  protected:
    const glm::vec2 kLowerHalf{270.0f, 200.0f};

    int BulletsLeft() const { return shooter->equipGunController->remainBulletCount; }

    // Raises the rifle with a held touch and lets go: one shot launched.
    void FireOneShot() {
        platform.TouchDown(kLowerHalf);
        ASSERT_TRUE(
            platform.RunUntil([&] { return shooter->playerState == PlayerActionState::FireReady; }, 60 * 5))
            << "the rifle never came up";
        platform.TouchUp(kLowerHalf);
        ASSERT_TRUE(RunUntilState(InGameFlowState::FlyBullet, 10)) << "no bullet left the rifle";
    }

    // A tap held long enough that a shooter in control would raise (or, already raised, fire) the rifle.
    void TapLowerHalf() {
        platform.TouchDown(kLowerHalf);
        Frames(3);
        platform.TouchUp(kLowerHalf);
        Frames(2);
    }
};

struct PauseCase {
    const char* name;
    InGameFlowState pausedIn;
};

class ExitDialogDuringAShot : public MatchControl, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ExitDialogDuringAShot, CancelLeavesControlOffUntilTheNextShotIsReady) {
    BuildScene();
    RunUntilAiming();
    FireOneShot();
    const int bullets = BulletsLeft();
    ASSERT_EQ(bullets, 2);
    ASSERT_TRUE(RunUntilState(GetParam().pausedIn, 60 * 5));

    platform.PressBack();
    Frame();
    PopupDialogController* dialog = Dialog("OnExitButtonConfirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    dialog->OnCancel();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(shooter->isPlayerControl) << "control was off when the pause began";
    Frame();  // the answered dialog goes at the end of the frame; touches on it are its own
    ASSERT_EQ(OpenDialogs(), 0);

    TapLowerHalf();
    ASSERT_EQ(match->gameFlowState, GetParam().pausedIn) << "the tap must land before the shot is over";
    EXPECT_EQ(BulletsLeft(), bullets) << "a tap spent a bullet that launched nothing";

    // The flow itself hands the rifle back for the next shot, which then fires normally.
    ASSERT_TRUE(platform.RunUntil(
        [&] { return match->gameFlowState == InGameFlowState::Wait && shooter->isPlayerControl; }, 60 * 5));
    FireOneShot();
    EXPECT_EQ(BulletsLeft(), bullets - 1);
}

INSTANTIATE_TEST_SUITE_P(Phases, ExitDialogDuringAShot,
                         ::testing::Values(PauseCase{"BulletInFlight", InGameFlowState::FlyBullet},
                                           PauseCase{"HitWait", InGameFlowState::ReachedBullet}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchControl, ExitDialogCancelledWhileAimingGivesTheRifleBack) {
    BuildScene();
    RunUntilAiming();
    platform.PressBack();
    Frame();
    ASSERT_NE(Dialog("OnExitButtonConfirm"), nullptr);
    EXPECT_FALSE(shooter->isPlayerControl);
    Dialog("OnExitButtonConfirm")->OnCancel();
    EXPECT_TRUE(shooter->isPlayerControl);
    Frame();
    FireOneShot();
    EXPECT_EQ(BulletsLeft(), 2);
}

TEST_F(MatchControl, NothingHandsControlBackAfterTheEnd) {
    MatchSeams::Get().openEquipmentView = [&](engine::Node* parent, engine::Node*, const std::string&) {
        return engine.CreateNode("EquipmentView", parent);
    };
    BuildScene();
    RunUntilAiming();
    match->OnChangeItemButton();
    ASSERT_TRUE(match->IsEquipmentViewOpen());
    EndAttemptWith(30, StageEndState::Success);
    EXPECT_FALSE(match->IsEquipmentViewOpen()) << "the end closes the equipment view";
    EXPECT_FALSE(shooter->isPlayerControl) << "closing it at the end gave control back";

    // A help-item offer or an equipment view left open may still answer on the result screen.
    match->OnViewBuyHelpItemCancel();
    engine::SendMessage(match->node(), "OnCloseChangeItem");
    EXPECT_FALSE(shooter->isPlayerControl);

    const int bullets = BulletsLeft();
    platform.TouchDown(kLowerHalf);
    Frames(60);
    EXPECT_EQ(shooter->playerState, PlayerActionState::Wait) << "the rifle came up on the result screen";
    platform.TouchUp(kLowerHalf);
    Frames(2);
    EXPECT_EQ(BulletsLeft(), bullets);
}

struct ItemTouchCase {
    const char* name;
    const char* call;
    bool zoom;
};

class ItemButtonTouch : public MatchControl, public ::testing::WithParamInterface<ItemTouchCase> {
  protected:
    int ItemsLeft() const { return GetParam().zoom ? user->zoomItemCount : user->noWindItemCount; }
};

// The item column stands in the lower half, where a touch elsewhere raises the rifle.
TEST_P(ItemButtonTouch, HoldOnTheButtonUsesTheItemAndNeverRaisesTheRifle) {
    stage->windMin = 2.0f;
    stage->windMax = 4.0f;
    BuildScene();
    RunUntilAiming();
    engine::Node* itemButton =
        GetParam().zoom ? match->zoomUseItemButton.get() : match->disableWindUseItemButton.get();
    itemButton->SetLocalPosition(glm::vec3(-250.0f, -380.0f, 0.0f));
    auto* button = itemButton->GetComponent<ui::Button>();
    button->hitSize = glm::vec2(104.0f, 104.0f);
    button->onClickListener = match->node();
    button->onClickCall = GetParam().call;
    const glm::vec2 onButton = ui::UiRoot::Of(itemButton)->UiToScreen(glm::vec2(-250.0f, -380.0f));
    ASSERT_LT(onButton.y, static_cast<float>(engine.input().screenHeight()) * 0.5f);
    const int items = ItemsLeft();

    platform.TouchDown(onButton);
    bool raised = false;
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        raised = raised || shooter->playerState != PlayerActionState::Wait;
    }
    platform.TouchUp(onButton);
    Frames(3);
    EXPECT_FALSE(raised) << "a hold on the button started the shooting drag";
    EXPECT_EQ(ItemsLeft(), items - 1) << "the button was not pressed";
    if (GetParam().zoom)
        EXPECT_TRUE(match->isUsedZoomItemInTurn);
    else
        EXPECT_EQ(match->windVector, glm::vec3(0.0f));
    EXPECT_EQ(BulletsLeft(), 3);

    // Away from the button the lower half still raises the rifle.
    FireOneShot();
    EXPECT_EQ(BulletsLeft(), 2);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemButtonTouch,
                         ::testing::Values(ItemTouchCase{"Zoom", "OnUseZoomItem", true},
                                           ItemTouchCase{"NoWind", "OnUseNoWindItem", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchControl, MagazineAndTopCounterCountTheSameBullets) {
    BuildScene();
    RunUntilAiming();
    auto magazine = [&] {
        return match->magzineInfoUI->Find("nowBullet")->GetComponent<ui::Label>()->GetText();
    };
    auto top = [&] { return match->stageInfoTop->remainBulletLabel->GetText(); };
    EXPECT_EQ(magazine(), "3");
    EXPECT_EQ(top(), "3");
    for (int left : {2, 1}) {
        SCOPED_TRACE(left);
        FireOneShot();
        EXPECT_EQ(magazine(), std::to_string(left));
        EXPECT_EQ(top(), std::to_string(left));
        ASSERT_TRUE(platform.RunUntil(
            [&] { return match->gameFlowState == InGameFlowState::Wait && shooter->isPlayerControl; },
            60 * 5));
    }
}

}  // namespace
}  // namespace rr::test
