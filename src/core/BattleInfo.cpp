/*
 * Holds the state of one match in an engine-wide singleton, together with the rules that settle
 * it. The rule functions work on their arguments alone: SetResult judges a set, SetsDecideMatch
 * the sets so far, and ShootOffDecides a tie by distance.
 */
#include "core/BattleInfo.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace rr {

void BattleInfo::Reflect(engine::TypeBuilder<BattleInfo>&) {}

BattleInfo* BattleInfo::Instance() {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("BattleInfo: no engine");
        return nullptr;
    }
    return engine::Engine::Current().Singleton<BattleInfo>("BattleInfo");
}

void BattleInfo::ResetBattleInfo() {
    isConnected = false;
    isFirstPlayer = true;
    isMyTurn = true;
    turnCount = 0.0f;
    setTurn = 0;
    myScore = 0;
    rivalScore = 0;
    turnWinInfo = {kSetNotPlayed, kSetNotPlayed, kSetNotPlayed};
    isDeathMatch = false;
    mainPlayerDMDist = -1.0f;
    rivalPlayerDMDist = -1.0f;
    isMyWin = false;
    isRivalLoadingComplete = false;
}

void BattleInfo::ResetScore() {
    myScore = 0;
    rivalScore = 0;
}

// A count of 2.0 is whole, 2.5 is not.
bool BattleInfo::IsWholeTurn() const {
    return std::floor(turnCount) == turnCount;
}

int BattleInfo::SetResult(int my, int rival) {
    if (my > rival) return kSetWonByMe;
    if (my < rival) return kSetWonByRival;
    return kSetDrawn;
}

// Two won sets decide at once; after three sets a lead is enough, so one win and two draws wins.
// At 1:1 isMyWin is left untouched.
bool BattleInfo::SetsDecideMatch(const std::array<int, 3>& info, int setsPlayed, bool& isMyWin) {
    int mine = 0;
    int theirs = 0;
    for (int result : info) {
        if (result == kSetWonByMe) ++mine;
        if (result == kSetWonByRival) ++theirs;
    }
    if (mine > 1 || theirs > 1 || (mine != theirs && setsPlayed >= 3)) {
        isMyWin = mine > theirs;
        return true;
    }
    return false;
}

// The smaller distance wins. The reset value -1 would beat a real distance, so both must be
// measured first.
bool BattleInfo::ShootOffDecides(float mainDist, float rivalDist, bool& isMyWin) {
    if (mainDist == rivalDist) return false;
    isMyWin = mainDist < rivalDist;
    return true;
}

}  // namespace rr
