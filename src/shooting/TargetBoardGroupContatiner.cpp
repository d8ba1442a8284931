/*
 * Brings a group of boards back once none is standing. Nothing here polls: CheckReBuildTagerGroup
 * must be called after a board goes down, and it starts the delayed rebuild.
 */
#include "shooting/TargetBoardGroupContatiner.h"

#include <algorithm>

#include "engine/Node.h"

namespace rr {

void TargetBoardGroupContatiner::Reflect(engine::TypeBuilder<TargetBoardGroupContatiner>& t) {
    t.Field("targetObjectList", &TargetBoardGroupContatiner::targetObjectList)
        .Field("reBuildDelayTime", &TargetBoardGroupContatiner::reBuildDelayTime);
    t.Call("CheckReBuildTagerGroup", &TargetBoardGroupContatiner::CheckReBuildTagerGroup);
}

void TargetBoardGroupContatiner::CheckReBuildTagerGroup() {
    if (targetObjectList.empty()) return;
    // A board whose Ref is empty counts as down.
    bool anyStanding =
        std::any_of(targetObjectList.begin(), targetObjectList.end(),
                    [](const engine::Ref<engine::Node>& board) { return board && board->activeSelf(); });
    if (!anyStanding) StartRoutine(ReBuildTagerGroup());
}

engine::Routine TargetBoardGroupContatiner::ReBuildTagerGroup() {
    co_await engine::WaitSeconds(reBuildDelayTime);
    for (const auto& board : targetObjectList) {
        // Tested again because a board may be destroyed during the wait.
        if (board) board->SetActive(true);
    }
}

}  // namespace rr
