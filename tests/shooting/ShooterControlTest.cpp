/*
 * Drives a complete shooter with simulated touches and keys and checks when a shot leaves the
 * rifle. SetUpShooter builds the player, rifle, cartridge and cameras and wires them together,
 * then a test presses, waits, moves or releases and steps frames in between. The player state runs
 * from Wait through Equip to FireReady while the finger is held low on the screen; a release
 * cancels during Equip and, past the first stage, fires in FireReady. Results are read from
 * playerState, the bullets left in the gun and the calls that the fake match counted, with Flights
 * giving the number of launches.
 */
#include "engine/Time.h"
#include "shooting/ShootingFixture.h"

namespace rr::test {
namespace {

class ShooterControl : public ShootingTest {
  protected:
    PlayerManager* player = nullptr;
    GunBaseController* gun = nullptr;
    engine::Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
    engine::Node* exitButton = nullptr;
    engine::Node* shotHint = nullptr;

    // A shooter at the line: pivot with rifle poses, camera, a rifle whose "Reload" clip lasts 0.5 s and a
    // loaded cartridge.
    void SetUpShooter(int bullets) {
        engine::Node* pivot = engine.CreateNode("Player");
        // The pivot sits at height 1, which is why the boards meant to be under the aim stand at y
        // = 1.
        pivot->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        player = pivot->AddComponent<PlayerManager>();
        engine::Node* wait = engine.CreateNode("WaitPosition", pivot);
        wait->SetLocalPosition(glm::vec3(0.2f, -0.3f, 0.3f));
        engine::Node* equip = engine.CreateNode("EquipPosition", pivot);
        equip->SetLocalPosition(glm::vec3(0.0f, -0.1f, 0.4f));
        engine::Node* shoot = engine.CreateNode("ShootPosition", pivot);
        shoot->SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.5f));
        engine::Node* ready = engine.CreateNode("ReadyPose", pivot);
        camera = engine.CreateNode("PlayerCamera", pivot)->AddComponent<engine::Camera>();

        engine::Node* rifle = engine.CreateNode("Rifle", wait);
        gun = rifle->AddComponent<GunBaseController>();
        gun->player = player;
        gun->playerManager = player;
        gun->playerCamera = camera;
        engine::Node* riflePoint = engine.CreateNode("RiflePoint", rifle);
        gun->riflePoint = riflePoint;
        engine::Node* model = engine.CreateNode("rifle_0", riflePoint);
        model->AddComponent<engine::Animation>()->AddClip({"Reload", 0.5f, 1.0f, engine::WrapMode::Once});
        gun->gunResourceObject = model;
        engine::Node* cartridge = engine.CreateNode("bullet_0", riflePoint);
        cartridge->AddComponent<engine::Rigidbody>();
        cartridge->AddComponent<BulletController>();
        gun->bulletResourceObject = cartridge;

        follow = MakeFollowCamera();
        follow->node()->SetActive(false);

        player->equipGunController = gun;
        player->waitPosition = wait;
        player->equipPosition = equip;
        player->shootPosition = shoot;
        player->startPlayerReadyPosition = ready;
        player->playerCamera = camera;
        player->bulletFollowCamera = follow;
        player->userInfo = Common::mainUserInfo;
        player->isPlayerControl = true;
        match.mainPlayer = player;

        exitButton = engine.CreateNode("ExitButton");
        shotHint = engine.CreateNode("Tutorial3");
        shotHint->SetActive(false);
        // The fake match returns null for scene objects that are not in this map. A later
        // SetUpShooter replaces both entries, so the checks see the nodes of the current case.
        match.objects[MatchHooks::SceneObject::exitButton] = exitButton;
        match.objects[MatchHooks::SceneObject::tutorial_3_Shot_Desc] = shotHint;
        player->ResetPlayer(bullets);
    }

    // Fetch the cartridge before the shot: firing clears bulletResourceObject, and this would then
    // go through an empty reference.
    BulletController* Cartridge() const {
        return gun->bulletResourceObject->GetComponent<BulletController>();
    }

    // Leaves the finger down, so the caller decides how the hold ends. Returns false if the rifle
    // is not up within 300 frames. The touch at y = 200 is in the lower half, where a hold raises
    // the rifle.
    bool RaiseRifle() {
        platform.TouchDown(glm::vec2(270.0f, 200.0f));
        return platform.RunUntil([&] { return player->playerState == PlayerActionState::FireReady; }, 300);
    }
};

TEST_F(ShooterControl, HoldRaisesAndZoomsThenReleaseFires) {
    for (int bullets : {5, 1}) {
        SCOPED_TRACE(std::to_string(bullets) + " bullets");
        // Clear resets the counters, as equipSent and Flights are compared with exact totals; it
        // leaves wind alone.
        match.Clear();
        match.wind = glm::vec3(1.5f, 0.0f, 0.0f);
        SetUpShooter(bullets);
        BulletController* cartridge = Cartridge();

        platform.TouchDown(glm::vec2(270.0f, 200.0f));
        Frames(2);
        EXPECT_EQ(player->playerState, PlayerActionState::Equip);
        EXPECT_EQ(match.equipSent, 1);
        ASSERT_TRUE(
            platform.RunUntil([&] { return player->playerState == PlayerActionState::FireReady; }, 300));
        EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
        EXPECT_EQ(gun->node()->parent(), player->equipPosition.get());
        EXPECT_EQ(match.Flights(), 0);

        platform.TouchUp(glm::vec2(270.0f, 200.0f));
        Frames(2);
        EXPECT_EQ(match.Flights(), 1);
        EXPECT_EQ(gun->remainBulletCount, bullets - 1);
        EXPECT_TRUE(cartridge->isFlyBullet);
        EXPECT_EQ(cartridge->lastBullet, bullets == 1) << "the attempt's last bullet is marked";
        EXPECT_EQ(cartridge->windDir, glm::vec3(3.0f, 0.0f, 0.0f)) << "no gear: twice the match wind";
        EXPECT_FALSE(gun->bulletResourceObject);
        EXPECT_FALSE(exitButton->activeSelf());
        EXPECT_EQ(player->playerState, PlayerActionState::FireReady) << "the match flow lowers the rifle";
        engine.DestroyImmediate(player->node());
        engine.DestroyImmediate(cartridge->node());
    }
}

TEST_F(ShooterControl, ReleaseWhileTheRifleComesUpCancels) {
    SetUpShooter(5);
    // Switched off beforehand so that finding it active at the end shows the cancel turned it on.
    exitButton->SetActive(false);
    platform.TouchDown(glm::vec2(270.0f, 200.0f));
    // Six frames are enough to enter Equip but too few to reach FireReady, which is the window
    // this test needs.
    Frames(6);
    ASSERT_EQ(player->playerState, PlayerActionState::Equip);
    platform.TouchUp(glm::vec2(270.0f, 200.0f));
    Frames(2);
    EXPECT_EQ(player->playerState, PlayerActionState::Wait);
    EXPECT_EQ(match.cancelSent, 1);
    EXPECT_EQ(match.Flights(), 0);
    EXPECT_EQ(gun->remainBulletCount, 5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(exitButton->activeSelf());
    EXPECT_EQ(gun->node()->parent(), player->waitPosition.get());
}

TEST_F(ShooterControl, TouchInTheUpperHalfNeverRaisesTheRifle) {
    SetUpShooter(5);
    platform.TouchDown(glm::vec2(270.0f, 700.0f));
    Frames(90);
    EXPECT_EQ(player->playerState, PlayerActionState::Wait);
    EXPECT_EQ(match.equipSent, 0);
    platform.TouchUp(glm::vec2(270.0f, 700.0f));
    Frames(2);
    EXPECT_EQ(match.Flights(), 0);
}

TEST_F(ShooterControl, ScopeTimeRunningOutFiresByItself) {
    SetUpShooter(5);
    ASSERT_TRUE(RaiseRifle());
    double readyAt = engine.time().time;
    // No TouchUp is sent, so the shot can only come from the time limit of 16 s in the scope; the
    // wait allows 1200 frames.
    ASSERT_TRUE(platform.RunUntil([&] { return match.Flights() > 0; }, 60 * 20));
    EXPECT_NEAR(engine.time().time - readyAt, 16.0, 0.1) << "the finger never lifted";
    EXPECT_EQ(gun->remainBulletCount, 4);
}

TEST_F(ShooterControl, AimTurnsLikeAJoystickAndStopsAtTheLimits) {
    SetUpShooter(5);
    ASSERT_TRUE(RaiseRifle());
    glm::quat start = player->node()->localRotation();
    // Held to the right of where the drag began: the aim keeps turning right.
    platform.TouchMove(glm::vec2(470.0f, 200.0f));
    // The finger moves once, 200 units right of the start at 270, and then rests. Yaw that still
    // grows over the next ten frames shows that the offset sets a turning speed, not an angle.
    Frames(10);
    float yawAfter10 = player->node()->localRotation().y;
    Frames(10);
    EXPECT_GT(yawAfter10, start.y);
    EXPECT_GT(player->node()->localRotation().y, yawAfter10);
    Frames(600);
    // y here is a quaternion component, sin(yaw / 2) for a pure yaw, so horiRotMaxValue is
    // compared on that scale and not in degrees. After 600 more frames the aim must sit within
    // 0.02 below the limit.
    EXPECT_LT(player->node()->localRotation().y, PlayerManager::horiRotMaxValue);
    EXPECT_GT(player->node()->localRotation().y, PlayerManager::horiRotMaxValue - 0.02f);
    EXPECT_GT(match.aimSent, 0);
}

TEST_F(ShooterControl, TutorialReleaseCountsOnlyOnTheTenRing) {
    // Index 0 selects the tutorial rules; the fixture otherwise sets 5.
    Common::mainUserInfo->currentStageIndex = 0;
    struct Case {
        const char* name;
        glm::vec3 board;
        bool fires;
    };
    // The board at x = 3 is only 0.5 in radius, so an aim straight ahead misses it altogether; at
    // x = 0 the aim meets the 10 disc.
    const Case cases[] = {{"aim off the board", glm::vec3(3.0f, 1.0f, 10.0f), false},
                          {"aim on the 10 ring", glm::vec3(0.0f, 1.0f, 10.0f), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match.Clear();
        engine::Node* board = MakeRoundBoard("Board", c.board, StandardRings());
        SetUpShooter(5);
        ASSERT_TRUE(RaiseRifle());
        Frames(5);
        EXPECT_EQ(shotHint->activeSelf(), c.fires) << "the shot hint shows once the aim is on the 10";
        platform.TouchUp(glm::vec2(270.0f, 200.0f));
        Frames(3);
        EXPECT_EQ(match.Flights(), c.fires ? 1 : 0);
        // In both cases the rifle stays up: a release off the ring is ignored, not treated as a
        // cancel.
        EXPECT_EQ(player->playerState, PlayerActionState::FireReady);
        EXPECT_FLOAT_EQ(player->remainZoomTime, player->zoomTime) << "no scope limit on the first stage";
        engine.DestroyImmediate(player->node());
        engine.DestroyImmediate(board);
    }
}

TEST_F(ShooterControl, SpaceFiresOnlyWhereLettingGoWould) {
    struct Case {
        const char* name;
        int frontier;
        glm::vec3 board;
        bool raise;  // hold until the rifle is up (else press during the equip)
        bool fires;
    };
    const Case cases[] = {
        {"tutorial, aim off the ring", 0, glm::vec3(3.0f, 1.0f, 10.0f), true, false},
        {"tutorial, aim on the 10 ring", 0, glm::vec3(0.0f, 1.0f, 10.0f), true, true},
        {"rifle still coming up", 5, glm::vec3(0.0f, 1.0f, 10.0f), false, false},
        {"rifle up", 5, glm::vec3(3.0f, 1.0f, 10.0f), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match.Clear();
        Common::mainUserInfo->currentStageIndex = c.frontier;
        engine::Node* board = MakeRoundBoard("Board", c.board, StandardRings());
        SetUpShooter(5);
        if (c.raise) {
            ASSERT_TRUE(RaiseRifle());
            Frames(5);
        } else {
            // Four frames leave the rifle in Equip, where a release would cancel, so the key must
            // do nothing.
            platform.TouchDown(glm::vec2(270.0f, 200.0f));
            Frames(4);
            ASSERT_EQ(player->playerState, PlayerActionState::Equip);
        }
        platform.PressKey(engine::Key::Space);
        Frames(3);
        EXPECT_EQ(match.Flights(), c.fires ? 1 : 0);
        EXPECT_EQ(gun->remainBulletCount, c.fires ? 4 : 5) << "a bullet spent without a launch";
        // Checked before the release below, because letting go during Equip does return the player
        // to Wait.
        EXPECT_NE(player->playerState, PlayerActionState::Wait) << "the key never lowers the rifle";
        platform.TouchUp(glm::vec2(270.0f, 200.0f));
        Frames(3);
        EXPECT_LE(match.Flights(), 1) << "letting go after the key fires no second shot";
        engine.DestroyImmediate(player->node());
        engine.DestroyImmediate(board);
    }
}

TEST_F(ShooterControl, SpaceWithTheRifleDownDoesNothing) {
    SetUpShooter(5);
    // The key has no raise of its own: without a hold the player remains in Wait and keeps all
    // five bullets.
    platform.PressKey(engine::Key::Space);
    Frames(30);
    EXPECT_EQ(player->playerState, PlayerActionState::Wait);
    EXPECT_EQ(match.Flights(), 0);
    EXPECT_EQ(gun->remainBulletCount, 5);
}

}  // namespace
}  // namespace rr::test
