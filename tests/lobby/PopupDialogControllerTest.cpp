/*
 * Drives the popup box through its whole life: creation with different button sets, fading in,
 * answering by tap, direct call or back key, and closing. The fixture's listener records the
 * callbacks it receives by name, so a test can compare both their order and their number. A box
 * that was answered is counted as gone only after a frame has run.
 */
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "ui/Panel.h"

namespace rr::test {

TEST_F(PopupTest, EmptyConfirmButtonNameShowsTheConfirmString) {
    auto* popup =
        PopupDialogController::Create("Title", "Body", PopupType::MB_OK, nullptr, "OnConfirm", "OnCancel");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->node()->parent(), rootNode);
    EXPECT_EQ(ButtonText(popup, "ConfirmButton"), "OK");
    EXPECT_EQ(popup->titleLabel->GetText(), "Title");
    EXPECT_EQ(popup->contextLabel->GetText(), "Body");

    // A name passed in replaces the default text. The first box is still open, so the label is
    // looked up under this box.
    auto* named = PopupDialogController::Create("T", "B", PopupType::MB_OK, nullptr, "", "", "Buy now");
    EXPECT_EQ(ButtonText(named, "ConfirmButton"), "Buy now");
}

// The exit flag adds the third button to a question box. Boxes from earlier cases stay open, which
// does no harm because every lookup starts from the case's own box.
TEST_F(PopupTest, ShapesShowTheirButtonsSideBySide) {
    struct Case {
        PopupType type;
        bool exitGame;
        bool cancel, moreGame;
    };
    const Case cases[] = {
        {PopupType::MB_OK, false, false, false},
        {PopupType::MB_OKCancle, false, true, false},
        {PopupType::MB_OKCancle, true, true, true},
    };
    for (const Case& c : cases) {
        auto* popup = PopupDialogController::Create("T", "B", c.type, listener->node(), "OnYes", "OnNo", "",
                                                    c.exitGame);
        EXPECT_TRUE(Child(popup, "ConfirmButton")->activeSelf());
        EXPECT_EQ(Child(popup, "CancelButton")->activeSelf(), c.cancel);
        EXPECT_EQ(Child(popup, "MoreGameButton")->activeSelf(), c.moreGame);
        if (c.cancel) {
            EXPECT_EQ(ButtonText(popup, "CancelButton"), "Cancel");
        }
        // The grid centres the shown buttons: the confirm button sits left of centre once there are two.
        float confirmX = Child(popup, "ConfirmButton")->localPosition().x;
        if (c.cancel) {
            EXPECT_LT(confirmX, 0.0f);
            // Two buttons lie mirrored around the centre, at -x and x. With three, cancel takes
            // the centre at 0 and confirm stays to its left.
            EXPECT_FLOAT_EQ(Child(popup, "CancelButton")->localPosition().x, c.moreGame ? 0.0f : -confirmX);
        } else {
            EXPECT_FLOAT_EQ(confirmX, 0.0f);
        }
    }
}

TEST_F(PopupTest, TappingABoxButtonRunsItsCallbackOnceAndCloses) {
    auto* yes =
        PopupDialogController::Create("Q", "?", PopupType::MB_OKCancle, listener->node(), "OnYes", "OnNo");
    auto* no =
        PopupDialogController::Create("Q", "?", PopupType::MB_OKCancle, listener->node(), "OnYes", "OnNo");
    EXPECT_EQ(OpenPopups(), 2);
    // The later box lies on top; its cancel button answers.
    TapButton(no, "CancelButton");
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnNo"}));
    EXPECT_EQ(OpenPopups(), 1);
    TapButton(yes, "ConfirmButton");
    // The list is not cleared between taps, so exactly two entries prove that neither callback ran
    // twice.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnNo", "OnYes"}));
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(PopupTest, BoxAnswersOnlyOnceEvenIfAskedTwiceInAFrame) {
    auto* popup =
        PopupDialogController::Create("Q", "?", PopupType::MB_OKCancle, listener->node(), "OnYes", "OnNo");
    // No frame runs between these calls, so the box still exists for all three. The first answer
    // must win, against a repeat as well as against the opposite button.
    popup->OnConfirm();
    popup->OnConfirm();
    popup->OnCancel();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnYes"}));
}

TEST_F(PopupTest, EmptyCallbackNameClosesWithoutCalling) {
    // The listener is present and only the cancel name is empty, so the empty name alone must
    // suppress the call without keeping the box open.
    auto* popup =
        PopupDialogController::Create("Q", "?", PopupType::MB_OKCancle, listener->node(), "OnYes", "");
    TapButton(popup, "CancelButton");
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(PopupTest, BackKeyConfirmsOnlyAnInformationBoxWithACallback) {
    struct Case {
        const char* name;
        PopupType type;
        bool withListener;
        std::string confirm;
        const char* sound;
        std::vector<std::string> calls;
    };
    // Back counts as confirm only if the box is an MB_OK one and has both a listener and a confirm
    // name. Take either away and it acts as cancel: the third case has a listener but no confirm
    // name, so it plays the back sound and calls OnNo.
    const Case cases[] = {
        {"information box without callback", PopupType::MB_OK, false, "OnConfirm", "sys_back_button", {}},
        {"information box with a confirm callback", PopupType::MB_OK, true, "OnYes", "sys_button", {"OnYes"}},
        {"information box with an empty callback", PopupType::MB_OK, true, "", "sys_back_button", {"OnNo"}},
        {"question", PopupType::MB_OKCancle, true, "OnYes", "sys_back_button", {"OnNo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listener and audio log are shared by all cases, so both are emptied to make the counts
        // below belong to this case alone.
        listener->calls.clear();
        audio().ClearEvents();
        auto* popup = PopupDialogController::Create(
            "T", "B", c.type, c.withListener ? listener->node() : nullptr, c.confirm, "OnNo");
        Frames(30);  // the sound manager drops a repeat of the same effect within a moment
        popup->AndroidBackKey();
        EXPECT_EQ(audio().CountEvents(engine::RecordingAudioBackend::Event::Kind::OneShot, c.sound), 1);
        EXPECT_EQ(listener->calls, c.calls);
        Frame();
        EXPECT_EQ(OpenPopups(), 0);
    }
}

TEST_F(PopupTest, BoxFadesInWhenShownAndBlocksTouchesBelow) {
    // A large button under the box, there to catch any touch that gets through.
    ui::Button* below = AddButton("Below", {0, 0}, {720, 1280});
    int belowClicks = 0;
    below->onClick = [&](ui::Button&) { ++belowClicks; };
    auto* popup = PopupDialogController::Create("T", "B", PopupType::MB_OK, nullptr, "", "");
    auto* panel = popup->node()->GetComponent<ui::Panel>();
    EXPECT_EQ(panel->alpha, 0.0f);
    // The fade is sampled midway, at 0.1 seconds, and again after 0.4 seconds in total, when it
    // must be complete.
    platform.RunSeconds(0.1f);
    EXPECT_GT(panel->alpha, 0.0f);
    EXPECT_LT(panel->alpha, 1.0f);
    platform.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(panel->alpha, 1.0f);

    platform.Tap(Pixel({0, -500}));  // outside the window, on the dimmed background
    EXPECT_EQ(belowClicks, 0);
    // A tap on the background must not dismiss the box either.
    EXPECT_EQ(OpenPopups(), 1);

    // Shown again, it fades in again.
    popup->node()->SetActive(false);
    // Alpha is read without running a frame, so activation itself has to reset it; otherwise the
    // box would flash at full strength before fading.
    popup->node()->SetActive(true);
    EXPECT_EQ(panel->alpha, 0.0f);
}

TEST_F(PopupTest, MoreGamesRunsTheLobbyAndClosesOnlyWhenALobbyExists) {
    // The last argument brings up the extra button; the listener is null, so no callback is
    // involved.
    auto* popup =
        PopupDialogController::Create("Quit?", "", PopupType::MB_OKCancle, nullptr, "", "", "", true);
    TapButton(popup, "MoreGameButton");
    // Unlike confirm and cancel, this button must leave the box open when it has no lobby to run,
    // so the player can still answer the question.
    EXPECT_EQ(OpenPopups(), 1);  // no lobby: nothing happens
}

}  // namespace rr::test
