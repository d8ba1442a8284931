/*
 * Shows and hides the board through animation triggers alone; each routine ends one frame after
 * its trigger and does not wait for the clip to finish.
 */
#include "shooting/HumanTargetBoard.h"

#include "engine/Animation.h"

namespace rr {

void HumanTargetBoard::Reflect(engine::TypeBuilder<HumanTargetBoard>& t) {
    t.Base<TargetBoardBase>();
}

engine::Routine HumanTargetBoard::AppearTargetBoard() {
    if (auto* animator = BoardAnimator()) animator->SetTrigger("Spawn");
    co_await engine::NextFrame();
}

engine::Routine HumanTargetBoard::DisapearTargetBoard() {
    if (auto* animator = BoardAnimator()) animator->SetTrigger("Destroy");
    co_await engine::NextFrame();
}

}  // namespace rr
