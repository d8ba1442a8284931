// A duel against a person in a room: the real match on the shipped range, this game's room on the loopback
// hub, and the rival's room end spoken for by the test, message by message.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "lobby/DuelSetUp.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/TurnBasedRules.h"
#include "net/MatchPackets.h"
#include "net/NetworkManager.h"
#include "platform/services/LoopbackRoom.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using platform::LoopbackRoomHub;
using platform::LoopbackRoomService;

class RoomDuel : public EngineTest {
  protected:
    RoomDuel() {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        engine.random().Seed(7);
        auto mine = std::make_unique<LoopbackRoomService>(hub, "me");
        myRoom = mine.get();
        platform::RoomService::Install(std::move(mine));
        platform::RoomEvents events;
        events.onMessage = [this](const std::string&, std::string_view data) {
            if (auto packet = net::ReadPacket(data)) heard.push_back(*packet);
        };
        rival.SetEvents(events);
    }
    ~RoomDuel() override {
        Common::mainUserInfo.reset();
        Common::rivalUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    // Pairs the two rooms as the lobby would (the first to wait starts), then loads the stake's map with
    // just the entry in the profile.
    void StartRoomDuel(bool meFirst, int stake = 1) {
        GameManager* game = GameManager::Instance();
        price = game->GetMultiPlayBettingPrice(stake);
        Common::mainUserInfo->gold = price;
        game->MultiWinPrice(stake);
        prize = game->multiWinPrice;
        const auto mode = static_cast<GamePlayMode>(static_cast<int>(GamePlayMode::Multi_1) + stake);
        NetworkManager* network = NetworkManager::Instance();
        const int channel = 100 + static_cast<int>(mode);
        if (!meFirst) rival.CreateQuickMatch(channel, {"", "Rival", "US"});
        network->ConnectRoom(mode);
        if (meFirst) rival.CreateQuickMatch(channel, {"", "Rival", "US"});
        Step(2);
        ASSERT_TRUE(Battle().isConnected);
        ASSERT_EQ(Battle().isFirstPlayer, meFirst);
        Common::rivalUserInfo = std::make_shared<UserInfo>();
        ASSERT_TRUE(DuelSetUp::LoadDuelMap(engine, DuelSetUp::MultiStageData(mode)));
        Step(3);
        ASSERT_NE(Match(), nullptr);
        ASSERT_NE(Match()->turnRules(), nullptr);
        ASSERT_TRUE(Match()->turnRules()->InRoom());
        Say(net::Packet_LoadingCompelte{});
        Step(3);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            rival.Service();
        }
    }
    // Steps until `done`, at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    void Say(const net::Packet& packet) { rival.SendMessageToAll(net::WritePacket(packet)); }
    int Turn() const { return static_cast<int>(std::lround(Battle().turnCount * 2.0f)); }
    // The rival's game opens its turn and, after its banner, fires a shot that it settled as `point`.
    void RivalShoots(int point, float distance = -1.0f, bool thenLeave = false) {
        const int turn = Turn();
        Say(net::Packet_StartWait{turn, {0.5f, 0.0f, 0.0f}});
        Step(60 * 3);
        net::Packet_ShootBullet shot;
        shot.turn = turn;
        // Its bullet struck the ground beside the board on its range: the points still count.
        shot.hit = {-2.0f, 0.0f, 12.0f};
        shot.point = point;
        shot.distance = distance;
        Say(shot);
        if (thenLeave) rival.LeaveRoom();
    }
    template <typename T>
    std::vector<T> Heard() const {
        std::vector<T> found;
        for (const auto& packet : heard)
            if (const T* p = std::get_if<T>(&packet)) found.push_back(*p);
        return found;
    }
    bool ResultShown() const { return Match() != nullptr && Match()->multiResultShown(); }

    InGameManager* Match() const { return Common::InGmaeManager.get(); }
    BattleInfo& Battle() const { return *BattleInfo::Instance(); }
    TurnBasedRules& Rules() const { return *Match()->turnRules(); }

    std::shared_ptr<LoopbackRoomHub> hub = std::make_shared<LoopbackRoomHub>();
    LoopbackRoomService* myRoom = nullptr;
    LoopbackRoomService rival{hub, "rival"};
    std::vector<net::Packet> heard;
    int price = 0;
    int prize = 0;
};

TEST_F(RoomDuel, EachShotCountsAsTheShootersGameSettledItAndTurnMessagesOfAnotherTurnAreDropped) {
    StartRoomDuel(false);
    EXPECT_EQ(Common::mainUserInfo->gold, 0) << "the entry is taken at set-up";
    ASSERT_EQ(Heard<net::Packet_LoadingCompelte>().size(), 1u);

    // A shot of a turn long past is dropped: nothing flies, nothing counts.
    net::Packet_ShootBullet stale;
    stale.turn = 5;
    stale.point = 10;
    Say(stale);
    Step(10);
    EXPECT_EQ(Match()->gameFlowState, InGameFlowState::Start);

    RivalShoots(7);
    ASSERT_TRUE(StepUntil([&] { return Battle().turnCount == 0.5f; }, 15));
    EXPECT_EQ(Battle().rivalScore, 7) << "the rival's points, though the replay struck the ground";
    EXPECT_TRUE(Battle().isMyTurn);

    // This side's shot: its packet carries the turn, the points it counted and the hit on its board.
    AimBot bot(platform, 3);
    for (int i = 0; i < 60 * 30 && Battle().turnCount < 1.0f; ++i) {
        bot.Frame();
        rival.Service();
    }
    ASSERT_EQ(Battle().turnCount, 1.0f);
    const auto shots = Heard<net::Packet_ShootBullet>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].turn, 1);
    EXPECT_EQ(shots[0].point, Battle().myScore);
    EXPECT_EQ(shots[0].distance, -1.0f) << "no shoot-off";
    ASSERT_EQ(Heard<net::Packet_StartWait>().size(), 1u);
    EXPECT_EQ(Heard<net::Packet_StartWait>()[0].turn, 1);
    if (shots[0].point > 0) {
        EXPECT_LT(std::abs(shots[0].boardHit.x), 1.5f) << "on the struck board, in its own frame";
        EXPECT_LT(std::abs(shots[0].boardHit.z), 1.0f);
    }
    // The turn passed to the rival, whose own game starts it: this side waits.
    EXPECT_FALSE(Battle().isMyTurn);
}

TEST_F(RoomDuel, TheSideWhoseRivalLeavesGoesMissingOrFallsSilentWinsThePrizeOnce) {
    enum class Fault { Leaves, GoesMissing, FallsSilent };
    for (Fault fault : {Fault::Leaves, Fault::GoesMissing, Fault::FallsSilent}) {
        SCOPED_TRACE(static_cast<int>(fault));
        StartRoomDuel(false);
        ASSERT_EQ(Common::mainUserInfo->gold, 0);
        if (fault == Fault::Leaves) rival.LeaveRoom();
        if (fault == Fault::GoesMissing) rival.DropConnection();
        const float within =
            fault == Fault::FallsSilent ? 20.0f + NetworkManager::kRivalSilenceMargin + 5.0f : 5.0f;
        if (fault == Fault::FallsSilent) {
            Step(60 * 20);
            EXPECT_FALSE(Rules().rivalGone()) << "the turn clock has not even run out";
        }
        ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, within));
        EXPECT_TRUE(Battle().isMyWin);
        EXPECT_TRUE(Match()->isRivalDisConnected);
        EXPECT_EQ(Common::mainUserInfo->gold, prize);
        EXPECT_EQ(Rules().prizePaid(), prize);
        // Whatever comes late pays nothing more.
        Say(net::Packet_TurnTimeOut{Turn()});
        rival.LeaveRoom();
        Match()->turnRules()->OnDisconnectedRival();
        Step(60);
        EXPECT_EQ(Common::mainUserInfo->gold, prize);
        Match()->OnResultConfirm();
        Step(5);
        platform::RoomService::Install(std::make_unique<LoopbackRoomService>(hub, "me"));
        heard.clear();
    }
}

TEST_F(RoomDuel, ADepartureRightAfterTheRivalsShotWaitsForWhatTheShotDecides) {
    struct Case {
        const char* name;
        int point;
        bool iWin;
    };
    // Going into the last shot of the second set, the rival has won the first and the set stands 0-0.
    const Case cases[] = {
        {"the shot wins the rival the match", 10, false},
        {"the shot draws the set, so the departure decides", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRoomDuel(false);
        BattleInfo& battle = Battle();
        battle.turnWinInfo = {BattleInfo::kSetWonByRival, BattleInfo::kSetNotPlayed,
                              BattleInfo::kSetNotPlayed};
        battle.setTurn = 1;
        battle.turnCount = 3.5f;
        NetworkManager::Instance()->SetTurn(Turn());
        RivalShoots(c.point, -1.0f, true);
        ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 20));
        EXPECT_EQ(battle.isMyWin, c.iWin);
        EXPECT_EQ(Match()->isRivalDisConnected, c.iWin);
        EXPECT_EQ(Common::mainUserInfo->gold, c.iWin ? prize : 0);
        EXPECT_EQ(battle.turnWinInfo[1], c.point > 0 ? BattleInfo::kSetWonByRival : BattleInfo::kSetDrawn);
        Match()->OnResultConfirm();
        Step(5);
        platform::RoomService::Install(std::make_unique<LoopbackRoomService>(hub, "me"));
        heard.clear();
    }
}

TEST_F(RoomDuel, ALostServerEndsTheMatchWithTheStakeSpentAndNothingPaid) {
    StartRoomDuel(true);
    ASSERT_TRUE(StepUntil([&] { return Match()->gameFlowState == InGameFlowState::Network_Wait; }, 5));
    myRoom->DropConnection();
    Step(3);
    EXPECT_TRUE(Rules().connectionLost());
    // The rival's game, still going, can change nothing here.
    RivalShoots(10);
    rival.LeaveRoom();
    Step(60 * 40);
    EXPECT_FALSE(ResultShown());
    EXPECT_NE(Match()->gameFlowState, InGameFlowState::Network_End);
    EXPECT_EQ(Battle().rivalScore, 0);
    EXPECT_EQ(Common::mainUserInfo->gold, 0);
    EXPECT_EQ(Rules().prizePaid(), 0);
    EXPECT_EQ(GameManager::Instance()->multiStartNeedPrice, 0) << "the stake was taken once";
}

}  // namespace
}  // namespace rr::test
