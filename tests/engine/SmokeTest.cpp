/*
 * Loads a whole scene from fixture files and checks that poses, tags and a component's reference
 * to another node arrive resolved.
 */
#include "CoreTestHelpers.h"
#include "engine/Paths.h"
#include "support/EngineTest.h"

namespace rr::test {

TEST_F(EngineTest, SceneFileBuildsNodesWithWorldPosesAndResolvedReferences) {
    RegisterCoreTestComponents();
    engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "engine" / "fixtures");
    ASSERT_TRUE(engine.LoadScene("Range"));
    // Done before the checks, so that a failed one cannot leave the fixture folder set.
    engine::Paths::SetAssetsDir({});
    EXPECT_EQ(engine.activeSceneName(), "Range");
    engine::Node* wall = engine.FindNode("Range/Wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->position().z, 45.0f);
    EXPECT_EQ(wall->tag(), "EndWall");
    auto* referee = engine.FindObjectOfType<Caller>();
    ASSERT_NE(referee, nullptr);
    EXPECT_EQ(referee->target.get(), wall);
    EXPECT_EQ(referee->hits, 3);
}

}  // namespace rr::test
