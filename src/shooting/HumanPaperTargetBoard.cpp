/*
 * Moves the board by code while triggers mark the start and end of the movement. Start places it
 * at startPosition before the base class runs its own start, and AppearTargetBoard returns it
 * there, so every appearance begins from the same place.
 */
#include "shooting/HumanPaperTargetBoard.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace rr {

void HumanPaperTargetBoard::Reflect(engine::TypeBuilder<HumanPaperTargetBoard>& t) {
    t.Base<TargetBoardBase>();
    t.Field("startPosition", &HumanPaperTargetBoard::startPosition)
        .Field("destPosition", &HumanPaperTargetBoard::destPosition)
        .Field("moveSpeed", &HumanPaperTargetBoard::moveSpeed);
}

void HumanPaperTargetBoard::Start() {
    node()->SetLocalPosition(startPosition);
    TargetBoardBase::Start();
}

engine::Routine HumanPaperTargetBoard::AppearTargetBoard() {
    node()->SetLocalPosition(startPosition);
    if (auto* animator = BoardAnimator()) animator->SetTrigger("Spawn");
    while (glm::distance(node()->localPosition(), destPosition) >= 0.1f) {
        // Covers a share of the remaining way, 2% at 0.02 s and speed 1, so steps shrink and the
        // loop stops within 0.1 of the goal.
        float f = std::clamp(engine::Time::deltaTime() * moveSpeed, 0.0f, 1.0f);
        glm::vec3 position = node()->localPosition();
        node()->SetLocalPosition(position + (destPosition - position) * f);
        co_await engine::NextFrame();
    }
    // Closes the gap of under 0.1 that the loop leaves.
    node()->SetLocalPosition(destPosition);
    if (auto* animator = BoardAnimator()) animator->SetTrigger("SpawnComplete");
    co_await engine::WaitSeconds(0.5);
}

engine::Routine HumanPaperTargetBoard::DisapearTargetBoard() {
    if (auto* animator = BoardAnimator()) animator->SetTrigger("Destroy");
    co_await engine::NextFrame();
}

}  // namespace rr
