/*
 * Plays whole and partial duels on the shipped maps to check turns, scoring, shoot-offs, the stake
 * money and leaving a match. A test prepares the rival and loads the map through the lobby's
 * set-up code, then steps frames until a given turn is open or lets an AimBot shoot through to the
 * result screen. BattleInfo, GameManager, MultiAIManager and the Common pointers are shared state
 * reached from everywhere, so the tests read results there and also write to it to jump into a
 * situation. The profile starts with just the entry price, which makes each charge or payment
 * visible in its gold.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "data/StageData.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "lobby/DuelSetUp.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/MultiResultController.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/TurnBasedRules.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/PlayerManager.h"
#include "support/EngineTest.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr::test {
namespace {

// Six minutes of play at 60 frames a second, 21600 frames, as the limit for a whole duel. A duel
// that hangs then fails instead of running forever.
constexpr int kDuelFrames = 60 * 60 * 6;

// Duels on the shipped ranges and map scenes, the way the lobby sets them up.
class RealDuel : public EngineTest {
  protected:
    RealDuel() {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        // A fixed seed makes the engine's random choices repeat from run to run.
        engine.random().Seed(11);
    }
    ~RealDuel() override {
        // These pointers are global and would otherwise carry this duel's profiles, stage and
        // match into the next test.
        Common::mainUserInfo.reset();
        Common::rivalUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    // A stake match against the computer, with just the entry price in the profile.
    bool StartComputerDuel(int stake) {
        GameManager* game = GameManager::Instance();
        price = game->GetMultiPlayBettingPrice(stake);
        // Exactly one entry fee, so a correct charge leaves 0 and a second charge could not go
        // unnoticed.
        Common::mainUserInfo->gold = price;
        game->MultiWinPrice(stake);
        // Kept in the fixture because the game manager's own value is back at 0 once the prize has
        // been paid.
        prize = game->multiWinPrice;
        // Stakes count from 0 and are added to Multi_1, so the stake modes must follow one another
        // in GamePlayMode.
        const auto mode = static_cast<GamePlayMode>(static_cast<int>(GamePlayMode::Multi_1) + stake);
        // The rival must be in place before the map is loaded, since the match starts from what
        // was prepared here.
        DuelSetUp::PrepareComputerRival(mode);
        return DuelSetUp::LoadDuelMap(engine, DuelSetUp::MultiStageData(mode));
    }

    bool StartOfflineBattle() {
        DuelSetUp::PrepareOfflineBattle();
        return DuelSetUp::LoadDuelMap(engine, DuelSetUp::OfflineBattleStageData());
    }

    InGameManager* Match() const { return Common::InGmaeManager.get(); }
    BattleInfo& Battle() const { return *BattleInfo::Instance(); }

    // Steps until the turn of `shooter` is open for aiming (its control given), or the frame limit.
    bool StepToTurnOf(PlayerManager* shooter, int maxFrames = 60 * 30) {
        // The test comes before the step, so a turn that is already open returns at once without
        // spending a frame. A null shooter never matches and ends in false at the limit. The
        // default limit is 30 seconds, longer than the 20 second turn clock, so it also covers
        // waiting for a turn to run out.
        for (int i = 0; i < maxFrames; ++i) {
            InGameManager* match = Match();
            if (match != nullptr && match->gameFlowState == InGameFlowState::Network_Wait &&
                shooter != nullptr && shooter->isPlayerControl)
                return true;
            Frame();
        }
        return false;
    }

    bool PlayToResult(AimBot& bot) {
        for (int i = 0; i < kDuelFrames; ++i) {
            // The bot's Frame is the only step in this loop, so it advances the game as well as
            // aiming.
            bot.Frame();
            if (Match() != nullptr && Match()->multiResultShown()) return true;
        }
        return false;
    }

    int price = 0;
    int prize = 0;
};

TEST_F(RealDuel, TheStakeIsTakenOnceAtSetUpAndThePrizePaidOnceEvenWhenTheEndIsForcedTwice) {
    ASSERT_TRUE(StartComputerDuel(1));
    ASSERT_GT(price, 0);
    Frames(3);
    ASSERT_NE(Match(), nullptr);
    EXPECT_EQ(Common::mainUserInfo->gold, 0) << "the entry is taken when the match is set up";
    // The amount still owed is cleared with the charge. That is why starting the state machine
    // again finds nothing to take.
    EXPECT_EQ(GameManager::Instance()->multiStartNeedPrice, 0);
    // A restart of the state machine must not charge again.
    Match()->SetGameState(InGameFlowState::Initilaize);
    Frames(3);
    EXPECT_EQ(Common::mainUserInfo->gold, 0);

    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get()));
    // A set decision and a second one (a rival's loss confirmed) both reach the end.
    Battle().isMyWin = true;
    // The rules object is entered directly, twice, before the state machine enters the end as
    // well. That makes three ways to the same payment, of which only one may pay.
    TurnBasedRules* duel = Match()->turnRules();
    ASSERT_NE(duel, nullptr);
    duel->EnterNetworkEnd();
    duel->EnterNetworkEnd();
    Match()->SetGameState(InGameFlowState::Network_End);
    AimBot bot(platform);
    ASSERT_TRUE(PlayToResult(bot));
    EXPECT_EQ(Common::mainUserInfo->gold, prize) << "paid once, however many times the end was entered";
    EXPECT_EQ(duel->prizePaid(), prize);
    EXPECT_EQ(GameManager::Instance()->multiWinPrice, 0);
}

TEST_F(RealDuel, AWholeDuelAgainstTheComputerEndsWithOneWinnerAndItsMoney) {
    ASSERT_TRUE(StartComputerDuel(0));
    AimBot bot(platform, 5);
    // A small aiming error spreads the bot's shots, so the duel isn't a row of identical perfect
    // hits.
    bot.aimErrorPerUnit = 0.004f;
    int playerShots = 0;
    int rivalShots = 0;
    bool rivalEverFirst = false;
    bot.onShot = [&](const AimBot::Shot& shot) {
        // This runs before the shot is counted, so a sum of 0 means that this is the first shot of
        // the duel.
        if (playerShots + rivalShots == 0 && shot.rivalShot) rivalEverFirst = true;
        (shot.rivalShot ? rivalShots : playerShots) += 1;
    };
    ASSERT_TRUE(PlayToResult(bot));
    EXPECT_FALSE(rivalEverFirst) << "the player always shoots first against the computer";
    EXPECT_EQ(playerShots, rivalShots) << "every exchange is one shot each";
    EXPECT_GE(playerShots, 2);
    const BattleInfo& battle = Battle();
    int mine = 0;
    int theirs = 0;
    for (int result : battle.turnWinInfo) {
        // Each comparison adds 0 or 1, which counts the sets won by either side. Values that match
        // neither constant add nothing.
        mine += result == BattleInfo::kSetWonByMe;
        theirs += result == BattleInfo::kSetWonByRival;
    }
    // After a shoot-off the tally of sets doesn't name the winner, so the comparison applies only
    // to duels decided by sets.
    if (!battle.isDeathMatch) {
        EXPECT_EQ(battle.isMyWin, mine > theirs);
    }
    // The entry fee emptied the profile, so the gold at the end is the prize itself or 0.
    EXPECT_EQ(Common::mainUserInfo->gold, battle.isMyWin ? prize : 0);
    EXPECT_EQ(Match()->gameFlowState, InGameFlowState::Network_End);
}

TEST_F(RealDuel, TheComputerPlaysOnlyItsOwnTurnsAndLandsInTheZoneItChose) {
    ASSERT_TRUE(StartComputerDuel(0));
    Frames(3);
    PlayerManager* rival = Match()->rivalPlayer.get();
    ASSERT_NE(rival, nullptr);
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get()));
    EXPECT_FALSE(rival->isPlayerControl) << "the computer waits while the player aims";
    EXPECT_TRUE(Battle().isMyTurn);
    // The player's turn runs out with 0, so on the easiest stake the computer aims at an 8, 9 or 10.
    ASSERT_TRUE(StepToTurnOf(rival, 60 * 30));
    // The turn count rises by 0.5 with each finished turn, so 1.0 means that both sides are done.
    // Halves are exact in a float, which makes the equality check below sound. The 15 second limit
    // keeps the loop shorter than a full turn clock.
    for (int i = 0; i < 60 * 15 && Battle().turnCount < 1.0f; ++i)
        Frame();
    EXPECT_EQ(Battle().turnCount, 1.0f) << "the computer fired within its turn";
    EXPECT_GE(Battle().rivalScore, 8);
    EXPECT_LE(Battle().rivalScore, 10);
    // The score has to equal the target that the computer picked, not merely fall within the
    // range.
    EXPECT_EQ(Battle().rivalScore, MultiAIManager::Instance()->GetTargetNo());
}

TEST_F(RealDuel, ATurnThatRunsOutScoresNothingAndPassesTheTurn) {
    ASSERT_TRUE(StartComputerDuel(0));
    Frames(3);
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get()));
    // Confirms the starting point, so the 0.5 found later stands for exactly one turn.
    EXPECT_EQ(Battle().turnCount, 0.0f);
    // Nobody touches the screen: the 20 s turn clock runs out.
    ASSERT_TRUE(StepToTurnOf(Match()->rivalPlayer.get(), 60 * 30));
    EXPECT_EQ(Battle().myScore, 0);
    EXPECT_EQ(Battle().turnCount, 0.5f);
    EXPECT_FALSE(Battle().isMyTurn);
}

TEST_F(RealDuel, ATurnThatRunsOutInAShootOffIsAMissAtTheLargestDistance) {
    ASSERT_TRUE(StartComputerDuel(0));
    Frames(3);
    BattleInfo& battle = Battle();
    // Straight into a running shoot-off.
    battle.setTurn = 3;
    // Written before the first turn opens, so the match is already in its shoot-off when the clock
    // starts to run.
    battle.turnWinInfo = {0, 1, 2};
    battle.isDeathMatch = true;
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get()));
    ASSERT_TRUE(StepToTurnOf(Match()->rivalPlayer.get(), 60 * 30));
    // Running out of time counts as a miss instead of leaving the distance unset.
    EXPECT_EQ(battle.mainPlayerDMDist, BattleInfo::kMissDistance);
}

TEST_F(RealDuel, AShootOffArrivalCountsItsDistanceToTheHeadZoneCentreOrAMiss) {
    ASSERT_TRUE(StartComputerDuel(0));
    Frames(3);
    BattleInfo& battle = Battle();
    battle.setTurn = 3;
    battle.isDeathMatch = true;
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get()));
    // The node for zone 12 is the point the distance is measured from, so the path must match the
    // range scene.
    engine::Node* centre = Match()->stageObject()->Find("NormalCircleTarget_My/Pivot/Board/Face/12");
    ASSERT_NE(centre, nullptr);
    engine::Node* bulletNode = engine.CreateNode("TestBullet");
    auto* bullet = bulletNode->AddComponent<BulletController>();
    bullet->beforeHitObject = centre;
    // The offset lies along a single axis, so the distance is 0.1234 by construction. The expected
    // 3.7 corresponds to a scale of about 30 per metre.
    bullet->hittedPosition = centre->position() + glm::vec3(0.1234f, 0.0f, 0.0f);
    // The arrival is reported directly, with no shot fired, so the position of the hit is exact.
    Match()->ReachedBullet(12, bulletNode, 0);
    EXPECT_FLOAT_EQ(battle.mainPlayerDMDist, 3.7f) << "0.1234 m from the centre is 3.70, cut to two decimals";
    EXPECT_EQ(battle.myScore, 0) << "no points are added in a shoot-off";

    // The rival's turn: a shot that struck nothing is the largest distance.
    battle.isMyTurn = false;
    // The bullet still holds the hit object from before. The zone value of 0 is what makes this
    // arrival a miss.
    Match()->ReachedBullet(0, bulletNode, 0);
    EXPECT_EQ(battle.rivalPlayerDMDist, BattleInfo::kMissDistance);
    bool isMyWin = false;
    // The smaller distance wins: 3.7 against the miss value gives the set to the player. The
    // return value says that the shoot-off is decided, and the last argument says for whom.
    EXPECT_TRUE(BattleInfo::ShootOffDecides(battle.mainPlayerDMDist, battle.rivalPlayerDMDist, isMyWin));
    EXPECT_TRUE(isMyWin);
}

// A shoot-off distance and a miss read in the player's language on the result screen and the rival panel.
TEST_F(RealDuel, ShootOffDistancesAndMissesReadInThePlayersLanguage) {
    struct Case {
        LanguageType language;
        const char* distance;  // 3.7 from the centre
        const char* miss;
    };
    for (const Case& c :
         {Case{LanguageType::English, "3.7CM", "MISS"}, Case{LanguageType::Russian, "3.7СМ", "МИМО"},
          Case{LanguageType::Japanese, "3.7センチ", "ミス"}}) {
        // The language is set first and the data loaded again after it, so the texts are read in
        // the language of this case.
        GameManager::Instance()->defalutLanguage = c.language;
        GameDataBase::GetInstance()->LoadData();
        EXPECT_EQ(MultiResultController::ShootOffText(3.7f), c.distance);
        EXPECT_EQ(MultiResultController::ShootOffText(BattleInfo::kMissDistance), c.miss);
        engine::Node* panel = engine.CreateNode("Panel");
        auto* info = panel->AddComponent<PlayerInfoContainer>();
        info->shootOffLabel = panel->AddComponent<ui::Label>();
        info->SetShootOffValue(3.7f);
        EXPECT_EQ(info->shootOffLabel->GetText(), c.distance);
        // The panel is given the largest float, while the result screen got kMissDistance above.
        // Both must lead to the same word.
        info->SetShootOffValue(std::numeric_limits<float>::max());
        EXPECT_EQ(info->shootOffLabel->GetText(), c.miss);
        engine.Destroy(panel);
    }
    // The game manager outlives this test, so the language is put back for the ones that follow.
    GameManager::Instance()->defalutLanguage = LanguageType::English;
}

TEST_F(RealDuel, PausingAgainstTheComputerOpensTheExitDialogAndForfeitsNothing) {
    ASSERT_TRUE(StartComputerDuel(0));
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get(), 60 * 10));
    const int gold = Common::mainUserInfo->gold;
    // The pause is delivered straight to the match, as the platform would on losing focus. Time
    // must stop while the dialog waits, and cancelling must start it again, or the match would
    // stay frozen.
    Match()->OnApplicationPause(true);
    EXPECT_TRUE(Match()->exitDialogObject) << "the pause asks, as in the single modes";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Match()->isGamePlaying);
    Match()->OnExitButtonCancel();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Common::mainUserInfo->gold, gold);
}

TEST_F(RealDuel, LeavingAComputerMatchLeavesNoRivalReadyForTheNextMatch) {
    ASSERT_TRUE(StartComputerDuel(0));
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get(), 60 * 10));
    // Makes sure that the flag was set during the match, so that finding it false after leaving
    // means something.
    EXPECT_TRUE(Battle().isRivalLoadingComplete);
    Match()->OnExitButton();
    // The first call only asks. The match is given up, and the computer's state cleared, when the
    // question is confirmed.
    Match()->OnExitButtonConfirm();
    EXPECT_FALSE(Battle().isRivalLoadingComplete);
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart);
    EXPECT_EQ(Common::mainUserInfo->gold, 0)
        << "leaving is a forfeit: the entry stays taken, nothing is paid";
}

TEST_F(RealDuel, EmoticonButtonsShowTheirIndexAndAButtonWithoutOneShowsNothing) {
    ASSERT_TRUE(StartComputerDuel(0));
    ASSERT_TRUE(StepToTurnOf(Match()->mainPlayer.get(), 60 * 10));
    PlayerInfoContainer* mine = Match()->multiTunbaseInfoTop->playerInfos[0].get();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->emoticonSprite);
    // The emoticon is taken from the name of the pressed node, and "Smile" holds no index.
    engine::Node* unnamed = engine.CreateNode("Smile");
    Match()->OnSelectedEmoticon(unnamed);
    EXPECT_FALSE(mine->emoticonSprite->node()->activeSelf());
    // The picker's own button for the fourth emoticon, as the scene has it.
    Match()->OnEmoticonOpen();
    ASSERT_TRUE(Match()->emoticonGroups->activeSelf());
    engine::Node* third = Match()->emoticonGroups->Find("3");
    ASSERT_NE(third, nullptr);
    Match()->OnSelectedEmoticon(third);
    EXPECT_FALSE(Match()->emoticonGroups->activeSelf()) << "choosing closes the picker";
    EXPECT_TRUE(mine->emoticonSprite->node()->activeSelf());
    // The node's name goes into the sprite name, so "3" gives "Emoticon_3". Indexes start at 0,
    // which makes this the fourth one.
    EXPECT_EQ(mine->emoticonSprite->spriteName, "Emoticon_3");
}

TEST_F(RealDuel, TheOfflineBattleSharesOneProfileAndMovesNoMoney) {
    Common::mainUserInfo->gold = 1234;
    // Amounts as an earlier stake match could leave them behind. If the battle wrongly used them,
    // 1234 would turn into 6234 by the prize or 534 by the entry fee.
    GameManager::Instance()->multiWinPrice = 5000;
    GameManager::Instance()->multiStartNeedPrice = 700;
    ASSERT_TRUE(StartOfflineBattle());
    AimBot bot(platform, 3);
    // No computer plays here, so the bot must take the second player's turns too, or each of them
    // would run out.
    bot.playsRival = true;
    bot.aimErrorPerUnit = 0.004f;
    int secondPlayerShots = 0;
    bot.onShot = [&](const AimBot::Shot& shot) { secondPlayerShots += shot.rivalShot; };
    ASSERT_TRUE(PlayToResult(bot));
    // These compare pointers, not contents: both players must hold the very same profile object,
    // not an equal copy.
    EXPECT_EQ(Common::rivalUserInfo, Common::mainUserInfo);
    EXPECT_EQ(Match()->rivalPlayer->userInfo, Common::mainUserInfo);
    EXPECT_EQ(Match()->rivalPlayer.get(), Match()->offlineBattlePlayer2.get());
    EXPECT_GT(secondPlayerShots, 0) << "the second player takes this device's touches";
    EXPECT_EQ(Common::mainUserInfo->gold, 1234);
}

}  // namespace
}  // namespace rr::test
