/*
 * Start fixes both end points from the node's position and facing, and Update places the node
 * between them until the play time passes the spend time.
 */
#include "shooting/LocalPositionFrontMove.h"

#include <algorithm>

#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace rr {

void LocalPositionFrontMove::Reflect(engine::TypeBuilder<LocalPositionFrontMove>& t) {
    t.Field("frontMoveValue", &LocalPositionFrontMove::frontMoveValue)
        .Field("frontMoveSpendTime", &LocalPositionFrontMove::frontMoveSpendTime);
}

void LocalPositionFrontMove::Start() {
    startPosition = node()->position();
    glm::vec3 forward = node()->forward();
    float length = glm::length(forward);
    // The facing is normalized so that frontMoveValue is a true distance; a zero facing is kept as
    // it is to avoid dividing by zero.
    targetPosition = startPosition + (length > 0.0f ? forward / length : forward) * frontMoveValue;
}

void LocalPositionFrontMove::Update() {
    if (currentPlayTime > frontMoveSpendTime || frontMoveSpendTime <= 0.0f) return;
    // The curve is scaled by the spend time, so with the default 0.5 s the object travels half the distance.
    float f = std::clamp(engine::Ease(engine::EaseType::easeInCubic, 0.0f, frontMoveSpendTime,
                                      currentPlayTime / frontMoveSpendTime),
                         0.0f, 1.0f);
    node()->SetPosition(startPosition + (targetPosition - startPosition) * f);
    // Time is added after placing, so the first update shows the start position.
    currentPlayTime += engine::Time::deltaTime();
}

}  // namespace rr
