#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreComponents.h"
#include "data/DataComponents.h"
#include "engine/Animation.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "shooting/ShootingComponents.h"
#include "shooting/TargetBoardBase.h"
#include "shooting/TargetBoardContatiner.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Node;

constexpr float kEyeHeight = 1.6f;

// Content that moves through its animation: the fixed boards of the random stages, put through what the stage
// and the bullet do to them with a ray from the firing point at each board's centre as it stands; the rifles'
// raise.
class AnimatedContentTest : public EngineTest {
  protected:
    AnimatedContentTest() {
        RegisterGameComponents();
    }

    struct Board {
        TargetBoardContatiner* container = nullptr;
        TargetBoardBase* board = nullptr;
        glm::vec3 centre{0.0f};  // the best piece where it stands open
        int value = 0;
    };

    // Stage templates (numbered stages, time races, the mini game) whose controller opens fixed boards at
    // random, found from the files' text, as building every stage would take long: only that controller
    // carries the field.
    static std::vector<std::string> RandomStageTemplates() {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::Paths::AssetsDir() / "Prefabs" / "StageLevelData")) {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("\"randomFixTargetResources\"") != std::string::npos)
                names.push_back(entry.path().stem().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::optional<int> PieceValue(const Node* node) {
        if (node->tag().find("ScoreHitPoint") == std::string::npos) return std::nullopt;
        int value = 0;
        const std::string& name = node->name();
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
        if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
        return value;
    }

    // Read before the first frame, while every board still stands as laid out.
    std::vector<Board> FixedBoards(Node* stage) {
        std::vector<Board> boards;
        for (const auto& ref : stage->GetComponent<StageControllerBase>()->randomFixTargetResources) {
            Board b;
            b.container = ref ? ref->GetComponent<TargetBoardContatiner>() : nullptr;
            b.board = ref ? ref->GetComponentInChildren<TargetBoardBase>() : nullptr;
            if (b.container == nullptr || b.board == nullptr) continue;
            b.value = -1;
            Visit(b.board->node(), [&b](Node* n) {
                auto value = PieceValue(n);
                if (value && *value > b.value) {
                    b.value = *value;
                    b.centre = n->position();
                }
            });
            boards.push_back(b);
        }
        return boards;
    }

    template <class F>
    static void Visit(Node* node, const F& visit) {
        visit(node);
        for (const auto& child : node->children())
            Visit(child.get(), visit);
    }

    // What a shot along the line at the board's centre strikes first: one of its pieces, or something else.
    static bool ShotHits(const Board& b) {
        glm::vec3 eye(0.0f, kEyeHeight, 0.0f);
        auto hit = engine::Physics::Raycast(eye, glm::normalize(b.centre - eye), 200.0f);
        if (!hit) return false;
        Node* struck = hit->collider->node();
        return PieceValue(struck).has_value() &&
               struck->GetComponentInParent<TargetBoardContatiner>() == b.container;
    }
};

TEST_F(AnimatedContentTest, RandomStageBoardsCanBeShotOnlyWhileOpen) {
    std::vector<std::string> stages = RandomStageTemplates();
    ASSERT_FALSE(stages.empty()) << "no numbered stage opens fixed boards at random";
    for (const std::string& name : stages) {
        SCOPED_TRACE(name);
        Node* stage = engine.Instantiate(*engine.resources().LoadPrefab("Prefabs/StageLevelData/" + name));
        std::vector<Board> boards = FixedBoards(stage);
        ASSERT_FALSE(boards.empty());
        Frame();
        // Boards start paused; the match lets the range move once the player may aim.
        stage->GetComponent<StageControllerBase>()->AllStopMoveTarget(false);
        for (const Board& b : boards) {
            SCOPED_TRACE(b.container->node()->Path());
            ASSERT_TRUE(b.container->animator);
            EXPECT_TRUE(b.container->animator->IsInState("Ready"));
            EXPECT_GE(b.value, 10);
            EXPECT_FALSE(ShotHits(b)) << "a board waiting to be opened is in the line of fire";
            EXPECT_LT(b.board->node()->position().y, 0.5f) << "a waiting board lies on the ground";
            EXPECT_TRUE(b.container->IsReadyTarget());
            EXPECT_TRUE(b.container->OpenTarget());
        }
        Frames(3);  // on the way up
        for (const Board& b : boards)
            EXPECT_FALSE(b.container->IsReadyTarget()) << b.container->node()->Path();
        Frames(30);
        for (const Board& b : boards) {
            SCOPED_TRACE(b.container->node()->Path());
            EXPECT_TRUE(b.container->animator->IsInState("Open"));
            EXPECT_TRUE(ShotHits(b)) << "an open board stands in the line of fire";
        }
        Frames(60);
        for (const Board& b : boards)
            EXPECT_TRUE(ShotHits(b)) << b.container->node()->Path() << " an open board stays up";

        // Shot: the board falls out of the way and stays down through its cooling time.
        for (const Board& b : boards)
            b.board->DamagedTarget(b.value);
        Frames(30);
        for (const Board& b : boards) {
            SCOPED_TRACE(b.container->node()->Path());
            EXPECT_TRUE(b.container->animator->IsInState("Ready")) << "Close ends back in Ready";
            EXPECT_FALSE(ShotHits(b)) << "a shot board still stands in the line of fire";
            EXPECT_FALSE(b.container->IsReadyTarget()) << "a shot board cools down before it opens again";
        }
        engine.Destroy(stage);
        Frame();
    }
}

TEST_F(AnimatedContentTest, RandomStageBoardShotWhileTheRangeIsPausedFallsAndOpeningWaitsForTheResume) {
    std::vector<std::string> stages = RandomStageTemplates();
    ASSERT_FALSE(stages.empty());
    Node* stage =
        engine.Instantiate(*engine.resources().LoadPrefab("Prefabs/StageLevelData/" + stages.front()));
    std::vector<Board> boards = FixedBoards(stage);
    ASSERT_GE(boards.size(), 2u);
    auto* controller = stage->GetComponent<StageControllerBase>();
    Frame();
    controller->AllStopMoveTarget(false);
    const Board& shot = boards[0];
    const Board& waiting = boards[1];
    shot.container->OpenTarget();
    Frames(30);
    ASSERT_TRUE(ShotHits(shot));

    // The bullet is in flight: the range stands still, yet the struck board falls and the one the opener
    // picks meanwhile stays down until the range moves again.
    controller->AllStopMoveTarget(true);
    shot.board->DamagedTarget(shot.value);
    waiting.container->OpenTarget();
    Frames(30);
    EXPECT_FALSE(ShotHits(shot));
    EXPECT_FALSE(ShotHits(waiting));
    controller->AllStopMoveTarget(false);
    Frames(30);
    EXPECT_TRUE(ShotHits(waiting));
    EXPECT_FALSE(ShotHits(shot));
}

// Every rifle and arm model as the shooter raises it: the model comes up mid-way and settles at rest.
TEST_F(AnimatedContentTest, ReloadClipRaisesEveryRifleAndArmModelAndSettlesItAtRest) {
    std::ifstream in(engine::Paths::AssetsDir() / "Data" / "data.json");
    auto data = engine::Json::parse(in, nullptr, false);
    ASSERT_FALSE(data.is_discarded());
    int models = 0;
    for (const auto& [table, folder] :
         {std::pair{"RifleData", "Prefabs/Rifle/"}, std::pair{"ArmData", "Prefabs/Arm/"}}) {
        for (const auto& record : data.value(table, engine::Json::array())) {
            std::string path = folder + record.value("prefab", std::string());
            SCOPED_TRACE(path);
            const Node* prefab = engine.resources().LoadPrefab(path);
            ASSERT_NE(prefab, nullptr);
            Node* model = engine.Instantiate(*prefab);
            auto* animation = model->GetComponent<engine::Animation>();
            ASSERT_NE(animation, nullptr);
            engine::AnimationState* reload = animation->clip("Reload");
            ASSERT_NE(reload, nullptr);
            ++models;
            const float length = reload->length;
            animation->Play("Reload");
            reload->time = 0.5f * length - engine.time().deltaTime;  // the next frame poses it halfway
            Frame();
            EXPECT_GT(model->localPosition().y, 0.02f) << "halfway through the raise the model is lifted";
            EXPECT_LT(std::abs(glm::dot(model->localRotation(), glm::quat(1, 0, 0, 0))), 0.999f)
                << "halfway through the raise the model is tilted";
            reload->time = length;
            Frame();
            EXPECT_LT(glm::length(model->localPosition()), 1e-4f) << "the raise ends at rest";
            EXPECT_GT(std::abs(glm::dot(model->localRotation(), glm::quat(1, 0, 0, 0))), 0.9999f);
            EXPECT_FLOAT_EQ(reload->length, length) << "the shooter's timing reads the clip's length";
            engine.Destroy(model);
        }
    }
    EXPECT_GT(models, 0);
}

}  // namespace
}  // namespace rr::test
