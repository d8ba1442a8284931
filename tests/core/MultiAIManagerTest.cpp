/*
 * Tests how the computer opponent picks a target zone and a landing point in answer to the
 * player's last score. A test sets the play mode and that score, calls GetAiTargetPosition, and
 * then reads the chosen zone from the same manager, so the call has to come before the zone is
 * read. The choice is random, so each rule is checked over many draws from a seeded generator. The
 * last test covers the lists of opponent names and country codes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/BattleInfo.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "support/EngineTest.h"

namespace rr::test {

namespace {

// Bounds must hold on each draw, while the exact zone sets also need enough draws for the rarer
// zone to turn up at least once.
constexpr int kDraws = 400;

class MultiAIManagerTest : public EngineTest {
  protected:
    MultiAIManagerTest() {
        RegisterCoreComponents();
        // A fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
        engine.random().Seed(7);
        ai = MultiAIManager::Instance();
        battle = BattleInfo::Instance();
    }

    // Sets the two inputs that the zone choice is tested against: the stake, given by the play
    // mode, and the player's last score.
    void Play(GamePlayMode mode, int playerLastScore) {
        GameManager::Instance()->gamePlayMode = mode;
        ai->mybeforScore = playerLastScore;
    }

    MultiAIManager* ai = nullptr;
    BattleInfo* battle = nullptr;
};

// Distance of a landing point from a zone centre along each axis.
float Off(float value, float centre) {
    return std::abs(value - centre);
}

}  // namespace

TEST_F(MultiAIManagerTest, EasiestStakeAtBestTiesThePlayersLastShot) {
    for (int last : {9, 8, 10, 12}) {
        SCOPED_TRACE(last);
        Play(GamePlayMode::Multi_1, last);
        std::set<int> zones;
        for (int i = 0; i < kDraws; ++i) {
            ai->GetAiTargetPosition();
            zones.insert(ai->GetTargetNo());
        }
        // The set is ordered, so its first and last elements are the lowest and highest zone
        // drawn. After a last shot of 10 the zones must lie between 8 and 10.
        EXPECT_GE(*zones.begin(), 8);
        EXPECT_LE(*zones.rbegin(), last) << "the computer outscored a last shot of " << last;
    }
    Play(GamePlayMode::Multi_1, 9);
    std::set<int> zones;
    for (int i = 0; i < kDraws; ++i) {
        ai->GetAiTargetPosition();
        zones.insert(ai->targetNo);
    }
    // The bounds above would also accept an opponent that always shot 8; the exact set demands
    // that both zones occur.
    EXPECT_EQ(zones, (std::set<int>{8, 9}));
}

TEST_F(MultiAIManagerTest, HarderStakesAnswerATenWithATenOrTheHeadZone) {
    Play(GamePlayMode::Multi_3, 10);
    std::set<int> zones;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 at = ai->GetAiTargetPosition();
        zones.insert(ai->GetTargetNo());
        // The head zone has its own centre at height 2.62 and its own depth, 29.65 instead of
        // 29.44, so the zone decides which position is expected.
        if (ai->targetNo >= 11) {
            EXPECT_LE(Off(at.x, 0.0f), 0.09f + 1e-4f);
            EXPECT_LE(Off(at.y, 2.62f), 0.09f + 1e-4f);
            EXPECT_FLOAT_EQ(at.z, 29.65f);
        } else {
            EXPECT_FLOAT_EQ(at.z, 29.44f);
        }
    }
    EXPECT_EQ(zones, (std::set<int>{10, 12}));
    Play(GamePlayMode::Multi_2, 12);
    // One draw is enough here because a last shot of 12 leaves 12 as the only accepted answer.
    ai->GetAiTargetPosition();
    EXPECT_EQ(ai->targetNo, 12);
}

TEST_F(MultiAIManagerTest, EachZoneLandsWithinItsRingOfTheCentre) {
    struct Case {
        int last;
        GamePlayMode mode;
    };
    for (const Case c : {Case{7, GamePlayMode::Multi_1}, Case{5, GamePlayMode::Multi_2}}) {
        Play(c.mode, c.last);
        for (int i = 0; i < kDraws; ++i) {
            const glm::vec3 at = ai->GetAiTargetPosition();
            // Distances are taken per axis, so the rings are square. For zone 9 both must lie
            // between 0.07 and 0.09: offsets of 0.08 and 0.075 pass, while 0 and 0.08 fail on the
            // smaller one.
            const float dx = Off(at.x, 0.0f);
            const float dy = Off(at.y, 1.45f);
            switch (ai->targetNo) {
                case 10:
                    EXPECT_LE(std::max(dx, dy), 0.03f + 1e-3f);
                    break;
                case 9:
                    // The tolerance of 0.001 leaves room for the rounding of coordinates to three
                    // decimals.
                    EXPECT_GE(std::min(dx, dy), 0.07f - 1e-3f);
                    EXPECT_LE(std::max(dx, dy), 0.09f + 1e-3f);
                    break;
                case 8:
                    EXPECT_GE(std::min(dx, dy), 0.14f - 1e-3f);
                    EXPECT_LE(std::max(dx, dy), 0.18f + 1e-3f);
                    break;
                default:
                    ADD_FAILURE() << "zone " << ai->targetNo << " after a last shot of " << c.last;
            }
            // The landing point travels with three decimals.
            EXPECT_FLOAT_EQ(at.x * 1000.0f, std::round(at.x * 1000.0f));
        }
    }
}

TEST_F(MultiAIManagerTest, ShootOffShotAlwaysAimsAtTheHeadZoneCentre) {
    battle->isDeathMatch = true;
    for (GamePlayMode mode : {GamePlayMode::Multi_1, GamePlayMode::Multi_5}) {
        // A last score of 3 would not call for a head shot by itself, so the result must come from
        // the death match flag, in the lowest and a higher stake alike.
        Play(mode, 3);
        for (int i = 0; i < kDraws; ++i) {
            const glm::vec3 at = ai->GetAiTargetPosition();
            EXPECT_EQ(ai->targetNo, 12);
            EXPECT_LE(Off(at.x, 0.0f), 0.06f + 1e-4f);
            EXPECT_LE(Off(at.y, 2.62f), 0.06f + 1e-4f);
        }
    }
}

TEST_F(MultiAIManagerTest, NamesAndCountriesComeFromTheirLists) {
    EXPECT_EQ(ai->aiPlayerNames.size(), 60u);
    std::set<std::string> names;
    for (int i = 0; i < kDraws; ++i)
        names.insert(ai->GetAIPlaterName());
    // Repeated names collapse in the set, so this asks for variety: more than 30 different names
    // out of 60 in 400 draws.
    EXPECT_GT(names.size(), 30u);
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
    }
    for (int i = 0; i < 50; ++i) {
        const std::string code = ai->GetAIPlaterCountryCode();
        EXPECT_TRUE(code == "UN" || code == "US") << code;
    }
}

}  // namespace rr::test
