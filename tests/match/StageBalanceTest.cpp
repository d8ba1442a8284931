#include <gtest/gtest.h>

#include <string>

#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "match/MatchComponents.h"
#include "match/StageTrial.h"
#include "profile/Prefs.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

// A few stages of the shipped content played by the aim bot with one seed, as the balance report plays all
// of them: each is cleared with a medal, and a rush stage ends on its last bullet or the gold mark before
// its clock runs out (a timed-out rush attempt is lost whatever it scored).
class StageBalance : public EngineTest {
  protected:
    StageBalance() {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
    }
    ~StageBalance() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    const StageData& Record(int index) { return *GameDataBase::GetInstance()->stageDatase.at(index); }
};

struct BalanceCase {
    int stageNumber;
    const char* what;
};

class StageBalanceSample : public StageBalance, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(StageBalanceSample, BotClearsWithAMedalAndRushClocksFitEveryBullet) {
    const int index = GetParam().stageNumber - 1;
    const StageTrial trial = PlayStageTrial(platform, index, 1);
    ASSERT_TRUE(trial.finished) << GetParam().what;
    const StageData& stage = Record(index);
    EXPECT_EQ(trial.endState, StageEndState::Success) << GetParam().what << ": " << trial.score << " points";
    EXPECT_NE(trial.medal, MedalType::Size) << GetParam().what;
    EXPECT_GE(trial.score, stage.score0) << GetParam().what;
    if (stage.isRushMode) {
        EXPECT_FALSE(trial.timedOut) << GetParam().what << ": the clock ran out";
        EXPECT_GT(trial.clockLeft, 0.0f) << GetParam().what;
        EXPECT_TRUE(trial.bulletsLeft == 0 || trial.score >= stage.score2)
            << GetParam().what << ": " << trial.bulletsLeft << " bullets left at " << trial.score
            << " points";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageBalanceSample,
                         ::testing::Values(BalanceCase{290, "rush stage, standing boards at long range"},
                                           BalanceCase{39, "rush stage with moving boards"},
                                           BalanceCase{279, "rush stage with random spawned boards"},
                                           BalanceCase{136, "timed stage with moving boards"}),
                         [](const ::testing::TestParamInfo<BalanceCase>& info) {
                             return "Stage" + std::to_string(info.param.stageNumber);
                         });

TEST_F(StageBalance, TrialReportsAFailedAttemptWithoutAMedal) {
    TrialAim wild;
    wild.error = 3.0f;  // far off every ring
    const StageTrial trial = PlayStageTrial(platform, 1, 1, wild);
    ASSERT_TRUE(trial.finished);
    EXPECT_EQ(trial.endState, StageEndState::Fail);
    EXPECT_EQ(trial.medal, MedalType::Size);
    EXPECT_LT(trial.score, Record(1).score0);
    EXPECT_EQ(trial.shots, Record(1).limitBullet);
    EXPECT_EQ(trial.bulletsLeft, 0);
    EXPECT_GT(trial.secondsUsed, 0.0f);
}

}  // namespace
}  // namespace rr::test
