/*
 * Maps a game mode to a newly allocated rules object, owned by the caller and bound to the given
 * match.
 */
#include "match/MatchModeRules.h"

#include "match/SingleModeRules.h"
#include "match/TurnBasedRules.h"
#include "shooting/ShootingRules.h"

namespace rr {

std::unique_ptr<MatchModeRules> MatchModeRules::For(GamePlayMode mode, InGameManager& match) {
    if (ShootingRules::IsSingleMode(mode)) return std::make_unique<SingleModeRules>(match);
    return std::make_unique<TurnBasedRules>(match);
}

}  // namespace rr
