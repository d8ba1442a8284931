#include "match/TurnBasedRules.h"

#include <string>

#include "engine/Log.h"
#include "match/MatchFlowHelpers.h"

namespace rr {

using namespace match_flow;

bool TurnBasedRules::SetUpShooters() {
    // The turn-based modes need their rival; without one the match goes back to the lobby.
    return false;
}

bool TurnBasedRules::InitializeTopInfo(const StageData*, UserInfo*) {
    return false;
}

engine::Routine TurnBasedRules::StartState() {
    co_return;
}

engine::Routine TurnBasedRules::RunState(InGameFlowState state) {
    engine::Log::Warning("InGameManager: state " + std::string(EnumName(state)) + " is not played here");
    co_return;
}

bool TurnBasedRules::BackKeyAsksToExit() const {
    return Mode() == GamePlayMode::OfflineBattle;
}

}  // namespace rr
