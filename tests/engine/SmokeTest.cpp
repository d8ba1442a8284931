#include "support/EngineTest.h"

namespace rr::test {

TEST_F(EngineTest, DemoSceneBuildsItsNodesFromTheSceneFile) {
    ASSERT_TRUE(engine.LoadScene("Demo"));
    EXPECT_EQ(engine.activeSceneName(), "Demo");
    engine::Node* board = engine.FindNode("Turntable/Board");
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->position().z, 5.0f);
    EXPECT_FLOAT_EQ(board->position().y, 1.0f);
}

}  // namespace rr::test
