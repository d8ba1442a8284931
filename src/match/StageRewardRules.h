#pragma once
#include "core/Enums.h"

namespace rr {

struct StageData;

// The arithmetic of a finished attempt: medals, prizes, continue prices and the experience count-up.
class StageRewardRules {
  public:
    // Gold at score2, silver at score1, bronze at score0, else no medal (MedalType::Size).
    static MedalType MedalFor(const StageData& stage, int score);
    // Gold paid for the medal earned: rewardGold1 for silver, rewardGold2 for gold, rewardGold0 otherwise.
    static int RewardGoldFor(const StageData& stage, MedalType medal);
    // No medal ranks lowest, then bronze, silver, gold.
    static int Rank(MedalType medal);
    static bool RanksAbove(MedalType medal, MedalType other) { return Rank(medal) > Rank(other); }
    // Dia price of the next continue; the last price repeats.
    static int ContinuePrice(int continueCount);
    // A time race pays ten gold a point.
    static int TimeRacePrize(int score);
    // Experience per second of the result's count-up: 20 for every full 10 of the reward, and never less
    // than 20, so a reward of 1 to 9 still counts to its end.
    static float CountUpRate(int rewardExp);
};

}  // namespace rr
