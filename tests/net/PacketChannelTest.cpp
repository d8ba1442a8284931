/*
 * Checks which packets a PacketChannel sends and which it hands to its handlers, depending on
 * connection, kind of rival, turn, aim rate, form and silence. Side a writes into an in-process
 * room, Deliver services both rooms, and b's message event feeds the text to channel b, where one
 * recording handler per kind collects the packets. Tests send first, call Deliver, and only then
 * look at what was heard or logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "net/PacketChannel.h"
#include "platform/services/LoopbackRoom.h"

using namespace rr::net;
using rr::platform::LoopbackRoomHub;
using rr::platform::LoopbackRoomService;

namespace {

// Two games' channels over the loopback room, already paired.
struct Duel {
    std::shared_ptr<LoopbackRoomHub> hub = std::make_shared<LoopbackRoomHub>();
    LoopbackRoomService roomA{hub, "a"}, roomB{hub, "b"};
    PacketChannel a{&roomA}, b{&roomB};
    std::vector<Packet> heardByB;
    // Passed as the arrival time of the messages b receives, so a test moves time by hand and
    // never sleeps.
    double clock = 0;

    // The handlers capture this Duel by address, so it must not be copied or moved. Only roomB
    // gets events, so traffic is observed in one direction, from a to b.
    Duel() {
        rr::platform::RoomEvents events;
        events.onMessage = [this](const std::string& from, std::string_view data) {
            b.OnRealTimeMessageReceived(from, data, clock);
        };
        roomB.SetEvents(events);
        roomA.CreateQuickMatch(103, {"", "Ann", "KR"});
        roomB.CreateQuickMatch(103, {"", "Bob", "US"});
        for (auto* channel : {&a, &b})
            channel->SetConnected(true);
        for (int kind = 0; kind < static_cast<int>(PacketHeader::Size); ++kind)
            b.SetEventRecvFunction(static_cast<PacketHeader>(kind),
                                   [this](const Packet& p) { heardByB.push_back(p); });
        Deliver();
    }
    void Deliver() {
        roomA.Service();
        roomB.Service();
    }
};

}  // namespace

TEST(PacketChannel, PacketsReachTheRivalsHandlerOfTheirKind) {
    Duel d;
    EXPECT_TRUE(d.a.SendPacket(Packet_EmoticonChat{3}));
    EXPECT_TRUE(d.a.SendPacket(Packet_StartWait{0, {1, 2, 0}}));
    d.Deliver();
    ASSERT_EQ(d.heardByB.size(), 2u);
    EXPECT_EQ(d.heardByB[0], Packet(Packet_EmoticonChat{3}));
    EXPECT_EQ(d.heardByB[1], Packet(Packet_StartWait{0, {1, 2, 0}}));
}

TEST(PacketChannel, NothingFlowsUnlessConnectedAndAgainstAPerson) {
    struct Case {
        bool connected, computer;
        bool flows;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases) {
        Duel d;
        d.a.SetConnected(c.connected);
        d.a.SetComputerRival(c.computer);
        d.b.SetConnected(c.connected);
        d.b.SetComputerRival(c.computer);
        EXPECT_EQ(d.a.SendPacket(Packet_LoadingCompelte{}), c.flows);
        // A message that does arrive is ignored on a side that is not in a person's match either.
        d.roomA.SendMessageToAll(WritePacket(Packet_LoadingCompelte{}));
        d.Deliver();
        // Two arrive when packets flow, one from SendPacket and one put straight into the room.
        // Zero shows that b refuses the direct one too, since that one never passed a's own check.
        EXPECT_EQ(d.heardByB.size(), c.flows ? 2u : 0u) << c.connected << c.computer;
    }
}

TEST(PacketChannel, TurnMessagesOfAnotherTurnAreDropped) {
    Duel d;
    d.b.SetTurn(4);
    rr::engine::LogCapture log;
    // The sender's own turn does not filter what it sends: a is in turn 3, yet its timeout for
    // turn 4 goes out and is accepted.
    d.a.SetTurn(3);
    d.a.SendPacket(Packet_ShootBullet{});  // turn 0: a replay of an old shot
    d.a.SendPacket(Packet_TurnTimeOut{3});
    d.a.SendPacket(Packet_TurnTimeOut{4});
    d.a.SendPacket(Packet_EmoticonChat{1});  // not tied to a turn
    d.Deliver();
    ASSERT_EQ(d.heardByB.size(), 2u);
    EXPECT_EQ(d.heardByB[0], Packet(Packet_TurnTimeOut{4}));
    EXPECT_EQ(d.heardByB[1], Packet(Packet_EmoticonChat{1}));
    EXPECT_EQ(log.Count("dropped in turn 4"), 2);
}

TEST(PacketChannel, AimIsSentAtMostFourTimesASecond) {
    Duel d;
    // The gap runs from the last aim sent, not the last one asked for: 0.3 passes because 0.0 was
    // the last sent, though 0.2 was refused just before.
    const double times[] = {0.0, 0.1, 0.2, 0.3, 0.31, 0.55, 0.6};
    int sent = 0;
    for (double t : times)
        sent += d.a.SendMoveAim({1, 2, 3}, t) ? 1 : 0;
    EXPECT_EQ(sent, 3);  // 0.0, 0.3, 0.55
    EXPECT_FALSE(d.a.SendMoveAim({1, 2, 3}, 0.79));
    EXPECT_TRUE(d.a.SendMoveAim({1, 2, 3}, 0.81));
}

TEST(PacketChannel, BadOrUnhandledPacketsAreDroppedWhole) {
    Duel d;
    rr::engine::LogCapture log;
    d.b.SetEventRecvFunction(PacketHeader::EmoticonChat, nullptr);
    d.roomA.SendMessageToAll("{}");
    d.roomA.SendMessageToAll(R"({"header":"EmoticonChat","emoticonIndex":99})");
    d.roomA.SendMessageToAll(WritePacket(Packet_EmoticonChat{1}));
    d.roomA.SendMessageToAll(WritePacket(Packet_StartPacket{}));
    d.Deliver();
    ASSERT_EQ(d.heardByB.size(), 1u);
    EXPECT_EQ(d.heardByB[0], Packet(Packet_StartPacket{}));
    EXPECT_TRUE(log.Contains("[NetworkManager] not found packetHeader : EmoticonChat"));
    EXPECT_EQ(log.Count("packet dropped"), 2);
}

TEST(PacketChannel, ARivalThatFallsSilentIsNoticed) {
    Duel d;
    const double limit = 25;
    d.b.StartWatch(0);
    d.clock = 20;
    d.a.SendPacket(Packet_EmoticonChat{0});
    d.Deliver();
    // Last heard at 20, so at 40 the silence is 20, under the limit of 25. Counted from StartWatch
    // at 0 it would be 40.
    EXPECT_FALSE(d.b.RivalSilentFor(40, limit));
    // A broken packet is not a sign of life.
    d.clock = 30;
    d.roomA.SendMessageToAll("garbage");
    d.Deliver();
    // 46 - 20 = 26 is over the limit. Had the garbage at 30 counted, the silence would be only 16.
    EXPECT_TRUE(d.b.RivalSilentFor(46, limit));
    d.b.SetConnected(false);
    EXPECT_FALSE(d.b.RivalSilentFor(100, limit)) << "the watchdog runs only in a room";
}
