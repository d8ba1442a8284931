#pragma once
#include <array>
#include <limits>
#include <string>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The record of one two-player match, as the lobby sets it up and the match plays it: whose turn it is,
// the turns and sets so far, the set results and the shoot-off distances. The room of an online match
// writes the same fields when the rival is a person.
class BattleInfo : public engine::Component {
  public:
    // A shoot-off shot that missed, or a turn that ran out, is this far from the centre.
    static constexpr float kMissDistance = std::numeric_limits<float>::max();
    // turnWinInfo entries.
    static constexpr int kSetNotPlayed = -1;
    static constexpr int kSetWonByMe = 0;
    static constexpr int kSetWonByRival = 1;
    static constexpr int kSetDrawn = 2;

    static void Reflect(engine::TypeBuilder<BattleInfo>& t);
    // The single instance, found among the loaded scenes or created on a persistent "BattleInfo" node.
    static BattleInfo* Instance();

    bool isConnected = false;
    bool isFirstPlayer = true;
    bool isMyTurn = true;
    // Grows by 0.5 per shot: whole at the start of every exchange.
    float turnCount = 0.0f;
    int setTurn = 0;
    int myScore = 0;
    int rivalScore = 0;
    std::array<int, 3> turnWinInfo{kSetNotPlayed, kSetNotPlayed, kSetNotPlayed};
    bool isDeathMatch = false;
    float mainPlayerDMDist = -1.0f;
    float rivalPlayerDMDist = -1.0f;
    bool isMyWin = false;
    bool isRivalLoadingComplete = false;
    std::string playerID;
    std::string rivalPlayerID;
    std::string rivalCountryCode;
    std::string playerImage;
    std::string rivalPlayerImage;

    // A fresh match: no turns, no sets, no shoot-off, this phone first.
    void ResetBattleInfo();
    // Both set scores back to 0.
    void ResetScore();
    bool IsWholeTurn() const;

    // The result of a finished set from its two scores.
    static int SetResult(int myScore, int rivalScore);
    // After a set's result is stored: whether the sets decide the match, and who won it.
    static bool SetsDecideMatch(const std::array<int, 3>& turnWinInfo, int setsPlayed, bool& isMyWin);
    // After a shoot-off exchange: whether the two distances decide it (two equal ones, misses included, do
    // not), and who won it.
    static bool ShootOffDecides(float mainDist, float rivalDist, bool& isMyWin);
};

}  // namespace rr
