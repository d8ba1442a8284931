#pragma once
#include <glm/glm.hpp>

#include "shooting/TargetBoardBase.h"

namespace rr {

// A paper man that slides up from startPosition to destPosition when it appears.
class HumanPaperTargetBoard : public TargetBoardBase {
  public:
    glm::vec3 startPosition{0.0f};
    glm::vec3 destPosition{0.0f};
    float moveSpeed = 1.0f;

    static void Reflect(engine::TypeBuilder<HumanPaperTargetBoard>& t);

    void Start() override;
    engine::Routine AppearTargetBoard() override;
    engine::Routine DisapearTargetBoard() override;
};

}  // namespace rr
