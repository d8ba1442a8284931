/*
 * Pins down the rules that settle a match: how two scores make a set result, when the sets so far
 * decide the match, how a shoot-off picks a winner, and what a reset restores. The rule functions
 * are called without a BattleInfo object, so the tests hold the set results themselves and read
 * the winner back through a bool argument. PlaySets chains the first two rules one set at a time
 * for the table of score sequences.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "core/BattleInfo.h"

namespace rr::test {

namespace {

// Plays the sets of a match from their scores, the way the match stores them at each set end, and reports
// after which set the match was decided (0: still open after the last one given) and who won.
struct SetsOutcome {
    int decidedAfter = 0;
    bool isMyWin = false;
    // -1 marks a set not played yet; played slots hold 0 for my win, 1 for the rival's and 2 for a
    // draw.
    std::array<int, 3> turnWinInfo{-1, -1, -1};
};

// Stops at the first deciding set and ignores later scores. Give at most three, because the array
// has three slots and the index is not checked.
SetsOutcome PlaySets(const std::vector<std::pair<int, int>>& scores) {
    SetsOutcome out;
    int setTurn = 0;
    for (const auto& [mine, theirs] : scores) {
        out.turnWinInfo[static_cast<std::size_t>(setTurn)] = BattleInfo::SetResult(mine, theirs);
        ++setTurn;
        // setTurn has already moved on, so the rule gets the number of finished sets, not the
        // index of the last one.
        if (BattleInfo::SetsDecideMatch(out.turnWinInfo, setTurn, out.isMyWin)) {
            out.decidedAfter = setTurn;
            return out;
        }
    }
    return out;
}

}  // namespace

TEST(BattleInfo, SetResultComparesTheTwoScores) {
    EXPECT_EQ(BattleInfo::SetResult(20, 19), BattleInfo::kSetWonByMe);
    EXPECT_EQ(BattleInfo::SetResult(8, 22), BattleInfo::kSetWonByRival);
    EXPECT_EQ(BattleInfo::SetResult(17, 17), BattleInfo::kSetDrawn);
    EXPECT_EQ(BattleInfo::SetResult(0, 0), BattleInfo::kSetDrawn);
}

TEST(BattleInfo, SetsDecideTheMatchForEachSequenceOfScores) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sets;
        int decidedAfter;  // 0: goes on to the shoot-off
        bool isMyWin;
        std::array<int, 3> turnWinInfo;
    };
    // In the first row both sets store 0 and the match ends with setTurn at 2, so {30, 0} is not
    // played and the third slot keeps -1. In the last row 0 means only that a third set is still
    // due.
    const Case cases[] = {
        {"two straight wins end after the second set", {{20, 10}, {18, 12}, {30, 0}}, 2, true, {0, 0, -1}},
        {"two straight losses end after the second set", {{10, 20}, {2, 12}}, 2, false, {1, 1, -1}},
        {"one win each, the third decides", {{20, 10}, {10, 20}, {19, 18}}, 3, true, {0, 1, 0}},
        {"one win each and a drawn third go to a shoot-off",
         {{20, 10}, {10, 20}, {15, 15}},
         0,
         false,
         {0, 1, 2}},
        {"a win and two draws end after the third set", {{20, 10}, {15, 15}, {15, 15}}, 3, true, {0, 2, 2}},
        {"two draws and a loss end after the third set", {{15, 15}, {15, 15}, {9, 10}}, 3, false, {2, 2, 1}},
        {"three draws go to a shoot-off", {{1, 1}, {2, 2}, {3, 3}}, 0, false, {2, 2, 2}},
        {"a draw then two wins end after the third set", {{5, 5}, {20, 10}, {20, 10}}, 3, true, {2, 0, 0}},
        {"one set won is not enough after two", {{20, 10}, {15, 15}}, 0, false, {0, 2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SetsOutcome out = PlaySets(c.sets);
        EXPECT_EQ(out.decidedAfter, c.decidedAfter);
        // The winner has no meaning while the match is open.
        if (c.decidedAfter > 0) {
            EXPECT_EQ(out.isMyWin, c.isMyWin);
        }
        EXPECT_EQ(out.turnWinInfo, c.turnWinInfo);
    }
}

TEST(BattleInfo, ShootOffIsDecidedByTheSmallerDistanceAndTwoMissesGoOn) {
    bool isMyWin = false;
    EXPECT_TRUE(BattleInfo::ShootOffDecides(3.7f, 4.1f, isMyWin));
    EXPECT_TRUE(isMyWin);
    EXPECT_TRUE(BattleInfo::ShootOffDecides(5.0f, 0.5f, isMyWin));
    EXPECT_FALSE(isMyWin);
    // A miss loses to any hit, however far from the centre.
    EXPECT_TRUE(BattleInfo::ShootOffDecides(BattleInfo::kMissDistance, 40.0f, isMyWin));
    EXPECT_FALSE(isMyWin);
    EXPECT_TRUE(BattleInfo::ShootOffDecides(12.0f, BattleInfo::kMissDistance, isMyWin));
    EXPECT_TRUE(isMyWin);
    // Starts from true so that an undecided call that wrote false would be caught.
    isMyWin = true;
    EXPECT_FALSE(BattleInfo::ShootOffDecides(BattleInfo::kMissDistance, BattleInfo::kMissDistance, isMyWin));
    EXPECT_FALSE(BattleInfo::ShootOffDecides(2.5f, 2.5f, isMyWin));
    EXPECT_TRUE(isMyWin) << "an undecided exchange leaves the winner alone";
}

TEST(BattleInfo, ResetStartsAFreshMatchWithThisPhoneFirst) {
    BattleInfo info;
    // These values differ from the ones expected below, so for these fields a pass comes from the
    // reset and not from how the object was built.
    info.turnCount = 4.5f;
    info.setTurn = 2;
    info.myScore = 12;
    info.rivalScore = 9;
    info.turnWinInfo = {0, 1, -1};
    info.isDeathMatch = true;
    info.mainPlayerDMDist = 3.0f;
    info.isMyTurn = false;
    info.isFirstPlayer = false;
    info.isRivalLoadingComplete = true;
    info.ResetBattleInfo();
    EXPECT_EQ(info.turnCount, 0.0f);
    EXPECT_EQ(info.setTurn, 0);
    EXPECT_EQ(info.myScore + info.rivalScore, 0);
    EXPECT_EQ(info.turnWinInfo, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FALSE(info.isDeathMatch);
    EXPECT_EQ(info.mainPlayerDMDist, -1.0f);
    EXPECT_EQ(info.rivalPlayerDMDist, -1.0f);
    EXPECT_TRUE(info.isMyTurn);
    EXPECT_TRUE(info.isFirstPlayer);
    EXPECT_FALSE(info.isRivalLoadingComplete);
}

}  // namespace rr::test
