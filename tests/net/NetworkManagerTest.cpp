/*
 * Runs NetworkManager on a loopback room against a rival that the tests play by hand. The game's
 * room service is installed globally, the rival's is a bare one, and both share one hub. Pair
 * brings the two together, and Step runs a game frame and then services the rival so that traffic
 * moves both ways. Results are read from callback counters, from the shared BattleInfo, and from
 * the packets the rival has heard.
 */
#include "net/NetworkManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BattleInfo.h"
#include "core/MultiAIManager.h"
#include "platform/services/LoopbackRoom.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using platform::LoopbackRoomHub;
using platform::LoopbackRoomService;
using platform::RoomState;

// This game's manager on a loopback room, and a rival's bare room end that the test speaks for.
class NetworkManagerTest : public EngineTest {
  protected:
    NetworkManagerTest() {
        auto mine = std::make_unique<LoopbackRoomService>(hub, "me");
        // Ownership passes to the RoomService on the next line. This plain pointer is kept so that
        // tests can drop the connection and read the room's state, and it must not be deleted
        // here.
        room = mine.get();
        platform::RoomService::Install(std::move(mine));
        network = NetworkManager::Instance();
        network->_OnDisconnected = [this] { ++disconnected; };
        network->_OnDisconnectedRival = [this] { ++rivalGone; };
        network->_OnRoomConnected = [this](bool ok) { connected.push_back(ok); };
        platform::RoomEvents events;
        events.onMessage = [this](const std::string&, std::string_view data) {
            // Text that the packet reader refuses is not recorded, so heard holds just the packets
            // that arrived whole.
            if (auto packet = net::ReadPacket(data)) heard.push_back(*packet);
        };
        events.onLeftRoom = [this] { ++rivalLeftRoom; };
        rival.SetEvents(events);
    }

    // The game searches first and the rival second; that order decides who starts, since the
    // loopback server gives the first turn to the one who waited. The rival must use the game's
    // queue number, 100 plus the mode, or the two never meet.
    void Pair(GamePlayMode mode = GamePlayMode::Multi_1) {
        network->ConnectRoom(mode);
        rival.CreateQuickMatch(100 + static_cast<int>(mode), {"", "Rival", "KR"});
        Step(3);
    }
    // One step is a game frame followed by the rival's turn to handle its events. Something that
    // needs an answer from the other side takes more than one step.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            rival.Service();
        }
    }
    BattleInfo& Battle() { return *BattleInfo::Instance(); }

    // Must stay declared before rival: members are initialised in order of declaration, and rival
    // is built from the hub.
    std::shared_ptr<LoopbackRoomHub> hub = std::make_shared<LoopbackRoomHub>();
    LoopbackRoomService* room = nullptr;
    LoopbackRoomService rival{hub, "rival"};
    NetworkManager* network = nullptr;
    int disconnected = 0;
    int rivalGone = 0;
    int rivalLeftRoom = 0;
    std::vector<bool> connected;
    std::vector<net::Packet> heard;
};

TEST_F(NetworkManagerTest, EachStakeSearchesItsOwnQueueAndTheServersOrderIsKept) {
    // A rival searching another stake never meets this one.
    rival.CreateQuickMatch(100 + static_cast<int>(GamePlayMode::Multi_4), {"", "Rival", "KR"});
    network->ConnectRoom(GamePlayMode::Multi_5);
    Step(3);
    // The list is empty rather than holding false: a search without a partner is still running and
    // has not been reported as failed.
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(network->searching());
    // The rival gives up its first search before entering the queue for the stake the game is
    // waiting in.
    rival.LeaveRoom();
    rival.CreateQuickMatch(100 + static_cast<int>(GamePlayMode::Multi_5), {"", "Rival", "KR"});
    Step(3);
    ASSERT_EQ(connected, std::vector<bool>{true});
    EXPECT_TRUE(Battle().isConnected);
    EXPECT_EQ(Battle().rivalPlayerID, "Rival");
    EXPECT_EQ(Battle().rivalCountryCode, "KR");
    // This game waited first, so the loopback server lets it start; the rival hears the opposite.
    EXPECT_TRUE(Battle().isFirstPlayer);
    EXPECT_TRUE(Battle().isMyTurn);
}

TEST_F(NetworkManagerTest, PacketsFlowOnlyInAConnectedRoomAgainstAPerson) {
    EXPECT_FALSE(network->SendPacket(net::Packet_EmoticonChat{1})) << "no room yet";
    Pair();
    EXPECT_TRUE(network->SendPacket(net::Packet_EmoticonChat{2}));
    MultiAIManager::Instance()->isMultiAIStart = true;
    EXPECT_FALSE(network->SendPacket(net::Packet_EmoticonChat{3})) << "a computer match sends nothing";
    // Cleared before the frames run. The refused packets must be gone for good, not held back and
    // sent once the flag is off, so the rival hears exactly one.
    MultiAIManager::Instance()->isMultiAIStart = false;
    Step(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], net::Packet(net::Packet_EmoticonChat{2}));
}

TEST_F(NetworkManagerTest, TheRivalsLoadingIsHeardOnlyWhileConnected) {
    Pair();
    // The rival has no manager of its own, so it writes the packet text and sends it through its
    // room end directly.
    rival.SendMessageToAll(net::WritePacket(net::Packet_LoadingCompelte{}));
    Step(2);
    EXPECT_TRUE(Battle().isRivalLoadingComplete);
    Battle().isRivalLoadingComplete = false;
    // Only the flag is cleared; the room itself stays joined. The message can therefore still
    // arrive, and it is the flag that must keep it from counting.
    Battle().isConnected = false;
    rival.SendMessageToAll(net::WritePacket(net::Packet_LoadingCompelte{}));
    Step(2);
    EXPECT_FALSE(Battle().isRivalLoadingComplete);
}

TEST_F(NetworkManagerTest, LeavingTwiceLeavesOnceAndOurOwnLeaveRaisesNoDisconnect) {
    Pair();
    network->LeaveRoom();
    // Called again before any frame has run, so the second call comes while the first leave may
    // still be waiting for its answer.
    network->LeaveRoom();
    Step(3);
    EXPECT_EQ(room->state(), RoomState::Idle);
    EXPECT_FALSE(Battle().isConnected);
    EXPECT_EQ(disconnected, 0) << "the answer to our own leave is not a lost connection";
    EXPECT_EQ(rivalGone, 0);
    // The code that says "leave" is ignored outside a room, so nothing loops.
    network->OnRoomCode(platform::RoomService::kLeftRoom);
    network->OnRoomCode(platform::RoomService::kEnemyLeft);
    Step(3);
    EXPECT_EQ(rivalGone, 0);
    EXPECT_EQ(disconnected, 0);
}

TEST_F(NetworkManagerTest, ALostConnectionReachesOnLeftRoomOnceAndTheRivalsDepartureItsCallback) {
    Pair();
    room->DropConnection();
    Step(3);
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(Battle().isConnected);
    network->OnLeftRoom();
    EXPECT_EQ(disconnected, 1) << "a second report of the same loss changes nothing";

    // Pairing again after a loss also shows that the manager can search anew and is not stuck in
    // the disconnected state.
    Pair();
    rival.LeaveRoom();
    Step(3);
    EXPECT_EQ(rivalGone, 1);
    EXPECT_FALSE(network->active()) << "nothing is sent to a rival who has gone";
}

TEST_F(NetworkManagerTest, ARivalSilentPastTheTurnClockAndMarginCountsAsGone) {
    Pair();
    network->StartRivalWatch();
    // The longest allowed silence: 20 seconds of turn clock plus the margin. Frames are counted at
    // 60 a second.
    const float limit = 20.0f + NetworkManager::kRivalSilenceMargin;
    platform.Frames(static_cast<int>((limit - 1.0f) * 60));
    EXPECT_FALSE(network->IsRivalSilent());
    rival.SendMessageToAll(net::WritePacket(net::Packet_EmoticonChat{1}));
    // Five more seconds put the total at four seconds past the limit since the watch began.
    // Without the reset by the message, the rival would count as silent here.
    platform.Frames(static_cast<int>(5 * 60));
    EXPECT_FALSE(network->IsRivalSilent()) << "any message resets the watch";
    // A full limit without another message, on top of the five seconds already passed, is enough
    // to count the rival as gone.
    platform.Frames(static_cast<int>(limit * 60));
    EXPECT_TRUE(network->IsRivalSilent());
}

}  // namespace
}  // namespace rr::test
