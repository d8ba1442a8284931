#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/StageData.h"
#include "engine/Animation.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/FollowCamera.h"
#include "shooting/GunBaseController.h"
#include "shooting/MatchHooks.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "shooting/TargetBoardBase.h"
#include "shooting/TargetBoardContatiner.h"
#include "support/EngineTest.h"

namespace rr::test {

// Stands in for the match controller: records what the shooter and the bullet ask of it.
class FakeMatch : public MatchHooks {
  public:
    struct Arrival {
        int addScore = 0;
        // Held as a Ref, so a test can see later whether the bullet's node has been destroyed.
        engine::Ref<engine::Node> bullet;
        int bonus = 0;
    };
    std::vector<Arrival> arrivals;
    std::vector<InGameFlowState> states;
    glm::vec3 wind{0.0f};
    PlayerManager* mainPlayer = nullptr;
    std::map<SceneObject, engine::Node*> objects;
    engine::Node* stage = nullptr;
    int equipSent = 0;
    int cancelSent = 0;
    int aimSent = 0;

    // Forgets what was recorded (a new case of a table).
    void Clear() {
        // wind, mainPlayer, objects and stage are inputs and are left as they are.
        arrivals.clear();
        states.clear();
        equipSent = cancelSent = aimSent = 0;
    }

    void SetGameState(InGameFlowState state) override { states.push_back(state); }
    void ReachedBullet(int addScore, engine::Node* bullet, int addScoreBonus) override {
        arrivals.push_back({addScore, bullet, addScoreBonus});
    }
    glm::vec3 GetWindVector() const override { return wind; }
    PlayerManager* GetMainPlayer() const override { return mainPlayer; }
    engine::Node* GetSceneObject(SceneObject which) const override {
        // A key that was not registered gives null; find is used because operator[] would insert
        // and cannot run in a const method.
        auto it = objects.find(which);
        return it == objects.end() ? nullptr : it->second;
    }
    engine::Node* GetStageObject() const override { return stage; }
    void RelayLeftButtons() override {}
    void RefreshBulletRemainCount() override {}
    void CheckWeaponRepairAlert() override {}
    void SetChangeDefaltBullet(bool) override {}
    void SendEquipWeapon() override { ++equipSent; }
    void SendEquipWeaponCancel() override { ++cancelSent; }
    void SendMoveAim(const glm::vec3&) override { ++aimSent; }

    int Flights() const {
        int count = 0;
        for (InGameFlowState s : states)
            count += s == InGameFlowState::FlyBullet ? 1 : 0;
        return count;
    }
};

// One ring of a round board: its score value and radius.
struct Ring {
    int value;
    float radius;
};

// A fresh engine with the shooting types registered, a fake match, a profile past the tutorial, small
// fixture prefabs (bullet hole, hit effect, ready effect) and a plain stage.
class ShootingTest : public EngineTest {
  protected:
    // The old assets directory is saved before the body replaces it, and the destructor puts it
    // back.
    ShootingTest() : previousAssets_(engine::Paths::AssetsDir()) {
        engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "shooting" / "fixtures");
        engine::RegisterEngineComponents();
        RegisterShootingComponents();
        MatchHooks::SetCurrent(&match);
        Common::mainUserInfo = std::make_shared<UserInfo>();
        // The tests for the first stage set this to 0; at 5 a release in FireReady fires wherever
        // the aim points.
        Common::mainUserInfo->currentStageIndex = 5;
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        auto stageData = std::make_shared<StageData>();
        stageData->limitTime = 0;
        // Both pointers share one StageData, so a test that changes stage->limitTime changes the
        // current stage.
        stage = stageData;
        Common::nowStageData = stageData;
    }
    ~ShootingTest() override {
        MatchHooks::ClearCurrent(&match);
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        engine::Paths::SetAssetsDir(previousAssets_);
    }

    FakeMatch match;
    std::shared_ptr<StageData> stage;

    // A round board at a point facing the shooter: container > "Target" board > one disc per ring, named by
    // value.
    engine::Node* MakeRoundBoard(const std::string& name, const glm::vec3& position,
                                 const std::vector<Ring>& rings) {
        engine::Node* container = engine.CreateNode(name);
        container->SetPosition(position);
        container->AddComponent<TargetBoardContatiner>();
        engine::Node* board = engine.CreateNode("Target", container);
        board->AddComponent<TargetBoardBase>();
        // The discs share the board's centre and plane, so a shot at the middle crosses every one
        // of them. The score is carried by the node name, "10" or "8", together with the tag.
        for (const Ring& ring : rings) {
            engine::Node* piece = engine.CreateNode(std::to_string(ring.value), board);
            piece->SetTag("ScoreHitPoint");
            piece->AddComponent<engine::DiscCollider>()->radius = ring.radius;
        }
        return container;
    }

    // Radii shrink by 0.1 per point: a hit 0.25 from the centre is inside 0.3 but outside 0.2 and
    // scores 8.
    std::vector<Ring> StandardRings() const {
        return {{6, 0.5f}, {7, 0.4f}, {8, 0.3f}, {9, 0.2f}, {10, 0.1f}};
    }

    FollowCamera* MakeFollowCamera() {
        engine::Node* node = engine.CreateNode("BulletFollowCamera");
        node->AddComponent<engine::Camera>();
        auto* camera = node->AddComponent<FollowCamera>();
        camera->startBulletPostion = glm::vec3(0.0f, 0.3f, -1.0f);
        camera->lastBulletStartPositon = glm::vec3(0.5f, 0.3f, -1.0f);
        return camera;
    }

    BulletController* MakeBullet(const glm::vec3& position, FollowCamera* camera) {
        engine::Node* node = engine.CreateNode("bullet_0");
        node->SetPosition(position);
        node->AddComponent<engine::Rigidbody>();
        auto* bullet = node->AddComponent<BulletController>();
        bullet->bulletFollowCamera = camera;
        return bullet;
    }

    // Fires a bullet straight down the range (+z) and steps until it lands.
    FakeMatch::Arrival FireAndLand(const glm::vec3& from, int maxFrames = 600) {
        BulletController* bullet = MakeBullet(from, MakeFollowCamera());
        bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(0.0f), false, glm::vec3(0.0f));
        // Earlier shots stay in arrivals, so landing means a count above this one. It is read
        // before a frame is stepped, so this bullet cannot have landed yet.
        std::size_t before = match.arrivals.size();
        bool landed = platform.RunUntil([&] { return match.arrivals.size() > before; }, maxFrames);
        EXPECT_TRUE(landed) << "the bullet never landed";
        // -99 with a null bullet lets the caller's own checks fail too; -1 would look like a miss,
        // and back() on an empty list is undefined.
        return landed ? match.arrivals.back() : FakeMatch::Arrival{-99, nullptr, 0};
    }

  private:
    std::filesystem::path previousAssets_;
};

}  // namespace rr::test
