#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Slides its object forward along its own facing, slowly at first (an effect or popup pushed toward the
// view).
class LocalPositionFrontMove : public engine::Component {
  public:
    float frontMoveValue = 0.0f;
    float frontMoveSpendTime = 0.5f;
    float currentPlayTime = 0.0f;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 startPosition{0.0f};

    static void Reflect(engine::TypeBuilder<LocalPositionFrontMove>& t);

    void Start() override;
    void Update() override;
};

}  // namespace rr
