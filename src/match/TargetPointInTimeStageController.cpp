/*
 * Walks through the boards in order, one step for each reload. CheckNextTarget turns the lasting
 * reload state into a single signal, and GoNextTarget takes the old board down, moves currentStep
 * on and brings up the next board unless the game has ended.
 */
#include "match/TargetPointInTimeStageController.h"

#include "core/Common.h"
#include "engine/Engine.h"
#include "match/InGameManager.h"
#include "shooting/PlayerManager.h"
#include "shooting/TargetBoardBase.h"

namespace rr {

void TargetPointInTimeStageController::Reflect(engine::TypeBuilder<TargetPointInTimeStageController>& t) {
    t.Base<StageControllerBase>();
    t.Field("isChangeNextStep", &TargetPointInTimeStageController::isChangeNextStep);
}

bool TargetPointInTimeStageController::CheckNextTarget() {
    InGameManager* match = Common::InGmaeManager.get();
    const bool reloading =
        match != nullptr && match->mainPlayer && match->mainPlayer->playerState == PlayerActionState::Reload;
    // isChangeNextStep remembers that this reload has been reported: polled for 30 frames of one
    // reload, the method returns true once and false 29 times. Leaving the reload state arms it
    // again.
    if (!reloading) {
        isChangeNextStep = false;
        return false;
    }
    if (isChangeNextStep) return false;
    isChangeNextStep = true;
    return true;
}

engine::Routine TargetPointInTimeStageController::GoNextTarget() {
    const int count = static_cast<int>(stageTarget_Group.size());
    if (currentStep >= 0 && currentStep < count) {
        if (TargetBoardBase* board = stageTarget_Group[static_cast<std::size_t>(currentStep)].get())
            board->StartRoutine(board->DisapearTargetBoard());
    }
    // Moved on before the end test, so that CheckEndGame already sees the new step; after the last
    // of 5 boards that is 5.
    ++currentStep;
    if (CheckEndGame(false)) co_return;
    co_await engine::WaitSeconds(nextTargetWaitSec);
    if (currentStep < 0 || currentStep >= count) {
        engine::Log::Warning("TargetPointInTimeStageController: no board for step " +
                             std::to_string(currentStep));
        co_return;
    }
    if (TargetBoardBase* board = stageTarget_Group[static_cast<std::size_t>(currentStep)].get())
        board->StartRoutine(board->SpwanTarget(false));
}

}  // namespace rr
