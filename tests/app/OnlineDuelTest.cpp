// Two headless games duel each other through riflerange-server's relay: three real processes on 127.0.0.1,
// each game with its own data folder, the game clock paced by the wall clock (sped up by --clock-speed).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "support/EngineTest.h"
#include "support/ServerProcess.h"

namespace rr::test {
namespace {

// What one game printed about its duel.
struct DuelReport {
    std::string me;
    std::vector<std::string> shots;
    std::string winner;  // the rest of the "winner:" line
    // Counted apart from the text, because a later winner line overwrites the earlier one and a
    // repeat would go unnoticed.
    int winnerLines = 0;
    // -1 means the line was not seen or did not parse, which keeps it apart from a real amount of
    // 0.
    int goldBefore = -1, entry = -1, prize = -1, goldAfter = -1;
};

// Sorts the output by how each line begins; rfind(prefix, 0) == 0 matches at position 0 only.
// Other lines are skipped, so a report can be partly filled when a game ended early.
DuelReport ReadReport(const std::string& output) {
    DuelReport report;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("duel: online, ", 0) == 0) {
            const auto from = line.find(", BOT ");
            const auto to = line.find(" searching");
            // Skips the comma and space but keeps "BOT" in the name. In "duel: online, BOT 7
            // searching" from is 12 and to is 19, so 5 characters from 14 give "BOT 7".
            if (from != std::string::npos && to != std::string::npos)
                report.me = line.substr(from + 2, to - from - 2);
        } else if (line.rfind("shot ", 0) == 0) {
            report.shots.push_back(line);
        } else if (line.rfind("winner: ", 0) == 0) {
            // 8 is the length of "winner: ".
            report.winner = line.substr(8);
            ++report.winnerLines;
        } else if (line.rfind("gold before: ", 0) == 0) {
            // sscanf fills from the left and stops at the first mismatch, leaving the remaining
            // fields at -1.
            std::sscanf(line.c_str(), "gold before: %d (entry %d, prize on a win %d)", &report.goldBefore,
                        &report.entry, &report.prize);
        } else if (line.rfind("gold after: ", 0) == 0) {
            std::sscanf(line.c_str(), "gold after: %d", &report.goldAfter);
        }
    }
    return report;
}

class OnlineDuel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start(RR_SERVER_BINARY, FreshDir("duel-server")));
        // StartGame puts this port into the relay address, so a test body must not run without
        // one; a failed ASSERT here skips it.
        ASSERT_GT(server.relayPort(), 0);
    }

    // One game of the pair: stake 0, paired by the room code, the aim bot seeded apart.
    GameProcess& StartGame(int seed, const std::string& code) {
        // Held by pointer because the returned reference must stay valid when the second game
        // makes the vector grow.
        games.push_back(std::make_unique<GameProcess>());
        // The seed also names the data folder, so the two games of a pair need different seeds to
        // keep their progress apart.
        const std::string dataDir = FreshDir("duel-game-" + std::to_string(seed)).string();
        EXPECT_TRUE(games.back()->Start({"--headless", "--autoplay", "duel-online", "0", "--relay",
                                         "127.0.0.1:" + std::to_string(server.relayPort()), "--room-code",
                                         code, "--seed", std::to_string(seed), "--clock-speed", "4",
                                         "--data-dir", dataDir}));
        return *games.back();
    }

    // Both games are past their first exchange: the match is under way on both sides.
    bool BothInMatch(GameProcess& a, GameProcess& b) {
        // The waits run one after the other, so this can take up to 120 seconds; b is not waited
        // for when a fails.
        return a.WaitForOutput("shot 2:", 60) && b.WaitForOutput("shot 2:", 60);
    }

    // Declared before the games, so it is destroyed after them: members go in reverse order and
    // the games are killed first.
    ServerProcess server;
    std::vector<std::unique_ptr<GameProcess>> games;
};

TEST_F(OnlineDuel, TwoGamesPlayAWholeDuelAgreeOnEveryShotAndMoveTheirGoldByTheStakeAndThePrize) {
    GameProcess& a = StartGame(3, "whole-duel");
    GameProcess& b = StartGame(4, "whole-duel");
    // Wait has to come before outcome() is read, since the exit code is filled in only when the
    // ended process is collected.
    ASSERT_TRUE(a.Wait(240) && b.Wait(240)) << a.Output() << b.Output();
    const DuelReport ra = ReadReport(a.Output());
    const DuelReport rb = ReadReport(b.Output());
    ASSERT_EQ(a.outcome().exitCode, 0) << a.Output();
    ASSERT_EQ(b.outcome().exitCode, 0) << b.Output();
    EXPECT_NE(ra.me, rb.me);
    EXPECT_GE(ra.shots.size(), 8u) << "two sets at least, one shot each per exchange";
    EXPECT_EQ(ra.shots, rb.shots);
    ASSERT_EQ(ra.winnerLines, 1);
    EXPECT_EQ(ra.winner, rb.winner);
    // The space after the name keeps "BOT 1" from matching a line about "BOT 12".
    const bool aWon = ra.winner.rfind(ra.me + " ", 0) == 0;
    const bool bWon = rb.winner.rfind(rb.me + " ", 0) == 0;
    EXPECT_NE(aWon, bWon) << ra.winner;
    for (const DuelReport* r : {&ra, &rb}) {
        SCOPED_TRACE(r->me);
        // Rules out an entry line that did not parse (-1) and an entry of 0, with which the sum
        // below would prove little.
        ASSERT_GT(r->entry, 0);
        const bool won = r == &ra ? aWon : bWon;
        // With 1000 before, an entry of 100 and a prize of 180, the winner ends at 1080 and the
        // loser at 900.
        EXPECT_EQ(r->goldAfter, r->goldBefore - r->entry + (won ? r->prize : 0));
    }
    const std::string log = server.Output();
    EXPECT_NE(log.find(": won"), std::string::npos) << log;
    EXPECT_NE(log.find(": lost"), std::string::npos) << log;
}

TEST_F(OnlineDuel, AGameKilledMidMatchLosesToTheOneThatStaysWithinSeconds) {
    GameProcess& a = StartGame(5, "killed-game");
    GameProcess& b = StartGame(6, "killed-game");
    ASSERT_TRUE(BothInMatch(a, b)) << a.Output() << b.Output();
    // SIGKILL leaves the game no chance to say goodbye, and Kill collects it before returning, so
    // b is gone when the wait for a begins.
    b.Kill(SIGKILL);
    // The relay reports it missing after its timeout (or the watchdog notices the silence first).
    ASSERT_TRUE(a.WaitForOutput("winner:", 15)) << a.Output();
    ASSERT_TRUE(a.Wait(10)) << a.Output();
    const DuelReport ra = ReadReport(a.Output());
    EXPECT_EQ(ra.winnerLines, 1);
    EXPECT_EQ(ra.winner.rfind(ra.me + " ", 0), 0u) << ra.winner;
    EXPECT_NE(ra.winner.find("the rival left"), std::string::npos) << ra.winner;
    // The one that stays is paid like a normal winner: the entry is taken and the whole prize
    // added.
    EXPECT_EQ(ra.goldAfter, ra.goldBefore - ra.entry + ra.prize);
    EXPECT_EQ(a.outcome().exitCode, 0);
}

TEST_F(OnlineDuel, AKilledServerEndsBothMatchesOnceWithTheStakeSpentAndNothingPaid) {
    GameProcess& a = StartGame(7, "killed-server");
    GameProcess& b = StartGame(8, "killed-server");
    ASSERT_TRUE(BothInMatch(a, b)) << a.Output() << b.Output();
    server.Stop(SIGKILL);
    // Nobody is left to relay a result, so each game has to end its match by itself within the
    // time given.
    ASSERT_TRUE(a.Wait(30) && b.Wait(30)) << a.Output() << b.Output();
    for (GameProcess* game : {&a, &b}) {
        const DuelReport r = ReadReport(game->Output());
        SCOPED_TRACE(r.me);
        EXPECT_EQ(r.winnerLines, 1);
        EXPECT_EQ(r.winner.rfind("none", 0), 0u) << game->Output();
        EXPECT_EQ(r.goldAfter, r.goldBefore - r.entry) << "the stake once, no prize";
        EXPECT_EQ(game->outcome().exitCode, 0);
    }
}

}  // namespace
}  // namespace rr::test
