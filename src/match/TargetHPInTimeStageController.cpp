/*
 * Swaps the board that is up for a random other one, and GoNextTarget does the whole swap.
 * CheckNextTarget reports no step as due, so polling it brings no swap.
 */
#include "match/TargetHPInTimeStageController.h"

#include "engine/Engine.h"
#include "shooting/TargetBoardBase.h"

namespace rr {

void TargetHPInTimeStageController::Reflect(engine::TypeBuilder<TargetHPInTimeStageController>& t) {
    t.Base<StageControllerBase>();
}

bool TargetHPInTimeStageController::CheckNextTarget() {
    return false;
}

engine::Routine TargetHPInTimeStageController::GoNextTarget() {
    const int count = static_cast<int>(stageTarget_Group.size());
    if (count < 2) {
        engine::Log::Warning("TargetHPInTimeStageController: the board group needs at least two boards");
        co_return;
    }
    if (currentStep >= 0 && currentStep < count) {
        if (TargetBoardBase* board = stageTarget_Group[static_cast<std::size_t>(currentStep)].get())
            board->StartRoutine(board->DisapearTargetBoard());
    }
    // A different board from the one just shot.
    int next = engine::Random::Range(0, count - 1);
    // The draw covers one index fewer than there are boards, and this shift skips the current one:
    // with 4 boards and step 1, draws 0, 1 and 2 become 0, 2 and 3.
    if (next >= currentStep) ++next;
    currentStep = next;
    // Tested before the wait, so no new board comes up once the game is over.
    if (CheckEndGame(false)) co_return;
    co_await engine::WaitSeconds(nextTargetWaitSec);
    if (TargetBoardBase* board = stageTarget_Group[static_cast<std::size_t>(currentStep)].get())
        board->StartRoutine(board->SpwanTarget(false));
}

}  // namespace rr
