/*
 * Stateless arithmetic on a stage's thresholds and prizes, so the calls may come in any order;
 * Rank gives medals an order that does not rest on their enum values.
 */
#include "match/StageRewardRules.h"

#include <algorithm>

#include "core/Common.h"
#include "data/StageData.h"

namespace rr {

// The thresholds are tested from the highest down, so the first match is the best medal; this
// relies on score0 <= score1 <= score2.
MedalType StageRewardRules::MedalFor(const StageData& stage, int score) {
    if (score >= stage.score2) return MedalType::GoldMedal;
    if (score >= stage.score1) return MedalType::SilverMedal;
    if (score >= stage.score0) return MedalType::BronzeMedal;
    return MedalType::Size;
}

int StageRewardRules::RewardGoldFor(const StageData& stage, MedalType medal) {
    switch (medal) {
        case MedalType::SilverMedal:
            return stage.rewardGold1;
        case MedalType::GoldMedal:
            return stage.rewardGold2;
        default:
            return stage.rewardGold0;
    }
}

int StageRewardRules::Rank(MedalType medal) {
    switch (medal) {
        case MedalType::BronzeMedal:
            return 1;
        case MedalType::SilverMedal:
            return 2;
        case MedalType::GoldMedal:
            return 3;
        default:
            return 0;
    }
}

// The clamp needs at least one price in the table. With three prices, counts 2, 3 and 9 all read
// index 2, and a negative count reads index 0.
int StageRewardRules::ContinuePrice(int continueCount) {
    const auto& prices = Common::stageContinueCashValue;
    const int last = static_cast<int>(std::size(prices)) - 1;
    return prices[static_cast<std::size_t>(std::clamp(continueCount, 0, last))];
}

int StageRewardRules::TimeRacePrize(int score) {
    return score > 0 ? score * 10 : 0;
}

// The integer division drops the remainder: 37 gives 3 tens and so 60 a second, while 9 gives 0
// and is lifted to 20.
float StageRewardRules::CountUpRate(int rewardExp) {
    constexpr int kPerTen = 20;
    return static_cast<float>(std::max(kPerTen * (rewardExp / 10), kPerTen));
}

}  // namespace rr
