// The duel relay of riflerange-server and the game's ENet room layer, as real processes on 127.0.0.1.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/MatchPackets.h"
#include "platform/services/EnetRoom.h"
#include "server/RelayProtocol.h"
#include "support/EngineTest.h"
#include "support/ServerProcess.h"

using rr::platform::EnetRoomService;
using rr::platform::RoomMatch;
using rr::platform::RoomServerAddress;
using rr::platform::RoomState;

namespace {

// One game's end of the room layer, with every event it heard.
struct Client {
    // The handlers capture this, so a Client must stay at one address. NewClient holds it by
    // unique_ptr, which keeps it in place, and references to it valid, when the vector grows.
    explicit Client(int port, std::string name)
        : room(RoomServerAddress{"127.0.0.1", port}), name(std::move(name)) {
        rr::platform::RoomEvents events;
        events.onMatched = [this](const RoomMatch& m) { matches.push_back(m); };
        events.onRoomConnected = [this](bool ok) { connects.push_back(ok); };
        events.onSearchCancelAnswered = [this](bool matched) { cancelAnswers.push_back(matched); };
        events.onPeerLeft = [this](int code) { peerLeft.push_back(code); };
        events.onLeftRoom = [this] { ++leftRoom; };
        events.onMessage = [this](const std::string& sender, std::string_view data) {
            senders.push_back(sender);
            messages.emplace_back(data);
        };
        events.onDropped = [this](const std::string& reason) { dropped.push_back(reason); };
        room.SetEvents(events);
    }
    void Search(int channel, const std::string& code = {}) {
        room.CreateQuickMatch(channel, {"", name, "KR"}, code);
    }

    EnetRoomService room;
    std::string name;
    std::vector<RoomMatch> matches;
    std::vector<bool> connects;
    std::vector<bool> cancelAnswers;
    std::vector<int> peerLeft;
    int leftRoom = 0;
    std::vector<std::string> senders;
    std::vector<std::string> messages;
    std::vector<std::string> dropped;
};

// Starts a new server process per test and connects real clients to it. Nothing moves by itself on
// the client side: events arrive only while PumpUntil or PumpFor services the rooms.
class Relay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start(RR_SERVER_BINARY, rr::test::FreshDir("relay-server")));
        ASSERT_GT(server.relayPort(), 0);
    }

    Client& NewClient(std::string name) {
        clients.push_back(std::make_unique<Client>(server.relayPort(), std::move(name)));
        return *clients.back();
    }

    // Services every game, as each would once a frame, until `done` or the deadline (a real peer is on
    // the other side; at most `seconds`, 5 ms apart).
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        // The deadline decides in practice, as 100000 rounds of 5 ms would take over 500 seconds.
        // A condition that comes true during the last sleep is caught by the final done().
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < deadline; ++i) {
            for (auto& client : clients)
                client->room.Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Services for a while with nothing expected, so a stray event would have time to arrive.
    void PumpFor(double seconds) {
        PumpUntil([] { return false; }, seconds);
    }

    // Brings two fresh clients into one room and returns when both have heard of the match. A
    // failed ASSERT only leaves this function, so the calling test goes on after it.
    void Pair(Client& a, Client& b, int channel = 103, const std::string& code = {}) {
        a.Search(channel, code);
        // The first is queued before the second asks, so the order in the queue is known.
        ASSERT_TRUE(PumpUntil([&] { return a.room.connected(); }));
        // connected() speaks of the link, not of the queue. The extra 0.1 s lets the search
        // request arrive.
        PumpFor(0.1);
        b.Search(channel, code);
        ASSERT_TRUE(PumpUntil([&] { return !a.matches.empty() && !b.matches.empty(); }));
    }

    // Declared before clients, so it is destroyed after them: the clients close while the server
    // object still exists.
    rr::test::ServerProcess server;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(Relay, PairsWithinOneStakeOnlyAndTheServerPicksExactlyOneFirst) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Client& c = NewClient("Cid");
    Client& d = NewClient("Dee");
    a.Search(103);
    b.Search(104);
    ASSERT_TRUE(PumpUntil([&] { return a.room.connected() && b.room.connected(); }));
    PumpFor(0.2);
    EXPECT_TRUE(a.matches.empty() && b.matches.empty()) << "two stakes met";
    c.Search(103);
    d.Search(104);
    ASSERT_TRUE(PumpUntil(
        [&] { return a.matches.size() + b.matches.size() + c.matches.size() + d.matches.size() == 4; }));
    EXPECT_EQ(a.matches[0].rival.playerId, "Cid");
    EXPECT_EQ(c.matches[0].rival.playerId, "Ann");
    EXPECT_EQ(b.matches[0].rival.playerId, "Dee");
    EXPECT_EQ(d.matches[0].rival.playerId, "Bob");
    // Unequal flags mean exactly one of the pair goes first, whichever the server picked.
    EXPECT_NE(a.matches[0].isFirstPlayer, c.matches[0].isFirstPlayer);
    EXPECT_NE(b.matches[0].isFirstPlayer, d.matches[0].isFirstPlayer);
    EXPECT_NE(a.matches[0].room, b.matches[0].room);
    EXPECT_EQ(a.connects, std::vector<bool>{true});
    EXPECT_EQ(a.room.state(), RoomState::InRoom);
}

TEST_F(Relay, RoomCodePairsOnlyTheGamesThatGiveIt) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Client& c = NewClient("Cid");
    a.Search(105, "test-7");
    b.Search(105);
    ASSERT_TRUE(PumpUntil([&] { return a.room.connected() && b.room.connected(); }));
    PumpFor(0.2);
    c.Search(105, "test-7");
    ASSERT_TRUE(PumpUntil([&] { return !a.matches.empty() && !c.matches.empty(); }));
    EXPECT_EQ(a.matches[0].rival.playerId, "Cid");
    // Bob asked for the same stake and was queued before Cid, yet he is passed over because he
    // gave no code, and he keeps searching.
    EXPECT_TRUE(b.matches.empty());
    EXPECT_EQ(b.room.state(), RoomState::Searching);
}

TEST_F(Relay, MessagesReachThePartnerOnlyAndInOrder) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Client& c = NewClient("Cid");
    Client& d = NewClient("Dee");
    Pair(a, b);
    Pair(c, d);
    std::vector<std::string> sent;
    for (int i = 0; i < 30; ++i) {
        // The index wraps at 8, so messages 1 and 9 hold the same packet. The number added at the
        // end keeps all 30 texts distinct, which makes a swap or a loss visible. The room layer
        // carries plain text, so the extra tail does no harm.
        sent.push_back(rr::net::WritePacket(rr::net::Packet_EmoticonChat{i % 8}) + std::to_string(i));
        a.room.SendMessageToAll(sent.back());
    }
    b.room.SendMessageToAll("from b");
    ASSERT_TRUE(PumpUntil([&] { return b.messages.size() == sent.size() && !a.messages.empty(); }));
    PumpFor(0.2);
    EXPECT_EQ(b.messages, sent);
    EXPECT_EQ(a.messages, std::vector<std::string>{"from b"});
    EXPECT_EQ(b.senders[0], b.matches[0].rival.providedId);
    EXPECT_TRUE(c.messages.empty() && d.messages.empty());
    EXPECT_TRUE(a.dropped.empty());
}

TEST_F(Relay, AFloodIsCutToTheRateCapAndTheSenderIsTold) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Pair(a, b);
    const int flood = 120;
    for (int i = 0; i < flood; ++i)
        a.room.SendMessageToAll("shot " + std::to_string(i));
    // A message ends either delivered to Bob or refused to Ann, so the two counts reach 120
    // together and nothing is lost unnoticed.
    ASSERT_TRUE(PumpUntil([&] { return b.messages.size() + a.dropped.size() == flood; }));
    // A burst passes whole, the rest is refused; a little refills while the flood is on its way.
    EXPECT_GE(b.messages.size(), static_cast<std::size_t>(rr::relay::kRateBurst));
    EXPECT_LT(b.messages.size(), static_cast<std::size_t>(rr::relay::kRateBurst + 20));
    for (const auto& reason : a.dropped)
        EXPECT_EQ(reason, "rate");
    // What passed is the start of the flood, in order.
    for (std::size_t i = 0; i < b.messages.size(); ++i)
        EXPECT_EQ(b.messages[i], "shot " + std::to_string(i));
}

// The answer says whether a match came first. While waiting it is false and the game returns to
// Idle. Once paired it is true and the game stays InRoom, so cancelling does not undo a match.
TEST_F(Relay, CancelIsAnsweredCancelledWhenWaitingAndMatchedWhenPaired) {
    Client& a = NewClient("Ann");
    a.Search(106);
    ASSERT_TRUE(PumpUntil([&] { return a.room.connected(); }));
    PumpFor(0.1);
    a.room.CancelSearch();
    ASSERT_TRUE(PumpUntil([&] { return !a.cancelAnswers.empty(); }));
    EXPECT_EQ(a.cancelAnswers, std::vector<bool>{false});
    EXPECT_EQ(a.room.state(), RoomState::Idle);

    // Cancelled means gone from the queue: a newcomer waits instead of meeting it.
    Client& b = NewClient("Bob");
    b.Search(106);
    PumpFor(0.3);
    EXPECT_TRUE(b.matches.empty());

    Client& c = NewClient("Cid");
    c.Search(106);
    ASSERT_TRUE(PumpUntil([&] { return !b.matches.empty() && !c.matches.empty(); }));
    c.room.CancelSearch();
    ASSERT_TRUE(PumpUntil([&] { return !c.cancelAnswers.empty(); }));
    EXPECT_EQ(c.cancelAnswers, std::vector<bool>{true});
    EXPECT_EQ(c.room.state(), RoomState::InRoom);
}

TEST_F(Relay, LeavingIsAcknowledgedOnceAndThePartnerHearsLeft) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Pair(a, b);
    // Called twice before any servicing, so the second call finds the leave still under way. One
    // acknowledgement is expected for both.
    a.room.LeaveRoom();
    a.room.LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return a.leftRoom > 0 && !b.peerLeft.empty(); }));
    PumpFor(0.3);
    EXPECT_EQ(a.leftRoom, 1);
    // The partner is told with the left code and its room ends too. It becomes Idle without having
    // asked to leave, hence no onLeftRoom for it below.
    EXPECT_EQ(b.peerLeft, std::vector<int>{rr::relay::kEnemyLeft});
    EXPECT_EQ(b.room.state(), RoomState::Idle);
    // Nothing more reaches the one who stayed, and leaving outside a room is answered by nothing.
    a.room.SendMessageToAll("late");
    b.room.LeaveRoom();
    PumpFor(0.3);
    EXPECT_TRUE(b.messages.empty());
    EXPECT_EQ(b.leftRoom, 0);
}

TEST_F(Relay, AGameThatVanishesIsReportedMissingToItsRival) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Pair(a, b);
    a.room.DropConnection();
    // Nothing announces the loss, so the relay finds out only by silence. The wait is 15 s instead
    // of the usual 10 to leave time for that.
    ASSERT_TRUE(PumpUntil([&] { return !b.peerLeft.empty(); }, 15));
    EXPECT_EQ(b.peerLeft, std::vector<int>{rr::relay::kEnemyMissing});
    EXPECT_EQ(a.leftRoom, 1);
    EXPECT_NE(server.Output().find("timeout"), std::string::npos);
}

TEST_F(Relay, AKilledServerEndsBothRoomsInOnLeftRoomOnce) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Pair(a, b);
    // SIGKILL gives the server no chance to say goodbye, so both games must notice the silence
    // themselves. They report the end of their own room, not a departure by the rival, which is
    // why peerLeft stays empty.
    server.Stop(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return a.leftRoom > 0 && b.leftRoom > 0; }, 15));
    PumpFor(0.3);
    EXPECT_EQ(a.leftRoom, 1);
    EXPECT_EQ(b.leftRoom, 1);
    EXPECT_TRUE(a.peerLeft.empty() && b.peerLeft.empty());
    EXPECT_FALSE(a.room.connected());
}

TEST_F(Relay, ShotClaimsAndResultsAreLoggedWithHostileTextEscaped) {
    // The name carries a newline followed by text shaped like a log line. Written raw, it would
    // start a line of its own in the server's output.
    Client& a = NewClient("Ann\nrelay: forged");
    Client& b = NewClient("Bob");
    Pair(a, b);
    rr::net::Packet_ShootBullet shot;
    shot.turn = 3;
    shot.point = 9;
    shot.distance = 0.5f;
    a.room.SendMessageToAll(rr::net::WritePacket(shot));
    a.room.ReportResult(true);
    b.room.ReportResult(false);
    ASSERT_TRUE(PumpUntil([&] { return server.Output().find(": lost") != std::string::npos; }));
    const std::string log = server.Output();
    EXPECT_NE(log.find("shot claim from"), std::string::npos) << log;
    EXPECT_NE(log.find("turn 3 point 9 distance \"0.5\""), std::string::npos) << log;
    EXPECT_NE(log.find(": won"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nrelay: forged"), std::string::npos) << "a name forged a log line";
    EXPECT_EQ(b.matches[0].rival.playerId, "Annrelay: forged") << "control characters pass to the rival";
}

// A raw ENet peer, for what the game's own client never sends.
struct RawPeer {
    // A null address makes a client-only host, here with one peer slot. The version travels as the
    // connect data, so a test can claim any protocol. Connecting only starts the handshake; Next
    // has to be called to complete it.
    explicit RawPeer(int port, std::uint32_t version) {
        enet_initialize();
        host = enet_host_create(nullptr, 1, rr::relay::kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        peer = enet_host_connect(host, &address, rr::relay::kChannelCount, version);
    }
    ~RawPeer() {
        enet_host_destroy(host);
        enet_deinitialize();
    }
    // The next event, waiting at most `ms` (bounded: a real server answers).
    ENetEvent Next(int ms) {
        // Gives back a NONE event on timeout. One service call waits up to 20 ms, so the limit can
        // be overrun by about that much. The caller has to destroy the packet of a RECEIVE event.
        ENetEvent event{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            if (enet_host_service(host, &event, 20) > 0) return event;
        event.type = ENET_EVENT_TYPE_NONE;
        return event;
    }
    // Services the host, throwing away whatever arrived.
    void Drain() {
        // ENet leaves received packets to the receiver, hence the destroy. The cap of 100 events
        // keeps a steady stream from holding the loop.
        ENetEvent event{};
        for (int i = 0; i < 100 && enet_host_service(host, &event, 0) > 0; ++i)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    // Reliable packets on one channel arrive in the order sent, which tests rely on. The flush
    // sends the packet at once, since PumpUntil does not service this host.
    void Send(std::uint8_t channel, const std::string& bytes) {
        enet_peer_send(peer, channel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
};

TEST_F(Relay, AGameOfAnotherProtocolIsTurnedAway) {
    RawPeer old(server.relayPort(), rr::relay::kProtocolVersion + 1);
    ENetEvent event = old.Next(5000);
    // The refusal may come after a completed handshake or in place of it, so one CONNECT is
    // allowed first. The reason is in the disconnect event's data.
    if (event.type == ENET_EVENT_TYPE_CONNECT) event = old.Next(5000);
    ASSERT_EQ(event.type, ENET_EVENT_TYPE_DISCONNECT);
    EXPECT_EQ(event.data, rr::relay::kDisconnectVersion);
}

TEST_F(Relay, AnOversizedRoomMessageIsRefusedAndNeverRelayed) {
    Client& b = NewClient("Bob");
    b.Search(107);
    ASSERT_TRUE(PumpUntil([&] { return b.room.connected(); }));
    PumpFor(0.1);
    RawPeer raw(server.relayPort(), rr::relay::kProtocolVersion);
    ASSERT_EQ(raw.Next(5000).type, ENET_EVENT_TYPE_CONNECT);
    raw.Send(rr::relay::kControlChannel, R"({"op":"search","channel":107,"name":"Raw","country":"US"})");
    ASSERT_TRUE(PumpUntil([&] { return !b.matches.empty(); }));
    // One byte over the limit, then exactly at it: the first must be refused and the second
    // relayed, which fixes the limit as inclusive.
    raw.Send(rr::relay::kRoomChannel, std::string(rr::relay::kMaxRoomMessageBytes + 1, 'x'));
    raw.Send(rr::relay::kRoomChannel, std::string(rr::relay::kMaxRoomMessageBytes, 'y'));
    std::string refusal;
    for (int i = 0; i < 20 && refusal.empty(); ++i) {
        ENetEvent event = raw.Next(200);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            std::string text(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
            if (text.find("dropped") != std::string::npos) refusal = text;
            enet_packet_destroy(event.packet);
        }
    }
    EXPECT_NE(refusal.find("size"), std::string::npos) << refusal;
    ASSERT_TRUE(PumpUntil([&] { return !b.messages.empty(); }));
    PumpFor(0.2);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0], std::string(rr::relay::kMaxRoomMessageBytes, 'y'));
}

}  // namespace

TEST_F(Relay, MalformedControlMessagesAreIgnoredAndTheRelayCarriesOn) {
    RawPeer raw(server.relayPort(), rr::relay::kProtocolVersion);
    ASSERT_EQ(raw.Next(5000).type, ENET_EVENT_TYPE_CONNECT);
    // Channels 102 and 108 lie just outside the range 103 to 107 that the other tests search in.
    // 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1 if forced
    // into a signed one. The last entry is one byte over the control limit.
    const std::string bad[] = {
        "",
        "not json",
        "[]",
        R"({"op":7})",
        R"({"op":"search"})",
        R"({"op":"search","channel":"103"})",
        R"({"op":"search","channel":102})",
        R"({"op":"search","channel":108})",
        R"({"op":"search","channel":18446744073709551615})",
        R"({"op":"search","channel":103,"room":"bad code!"})",
        R"({"op":"result","won":"yes"})",
        R"({"op":"jump"})",
        std::string(rr::relay::kMaxControlBytes + 1, ' '),
    };
    for (const auto& text : bad)
        raw.Send(rr::relay::kControlChannel, text);
    // Good enough to be queued: the channel is valid and only name and country have the wrong
    // shape. It is sent last on the same ordered channel, so the relay has read the bad messages
    // before it.
    raw.Send(rr::relay::kControlChannel, R"({"op":"search","channel":103,"name":5,"country":"K|R"})");
    Client& a = NewClient("Ann");
    a.Search(103);
    ASSERT_TRUE(PumpUntil([&] {
        // PumpUntil services the clients only, so the raw peer has to be kept going here for its
        // acknowledgements to be sent.
        raw.Drain();
        return !a.matches.empty();
    }));
    // A name or country of the wrong shape reaches the rival as nothing, not as whatever was sent.
    EXPECT_EQ(a.matches[0].rival.playerId, "");
    EXPECT_EQ(a.matches[0].rival.countryCode, "");
    EXPECT_NE(server.Output().find("room r1 opened"), std::string::npos)
        << "none of the bad searches was queued";
}

TEST_F(Relay, AServerThatStopsSaysGoodbyeAndBothRoomsEndAtOnce) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Bob");
    Pair(a, b);
    // SIGTERM lets the server close its connections in order, unlike SIGKILL. The 2 s limit below
    // is what tells the two apart.
    server.Stop(SIGTERM);
    // Well inside the peer timeout: the goodbye arrives, nobody waits for silence.
    ASSERT_TRUE(PumpUntil([&] { return a.leftRoom > 0 && b.leftRoom > 0; }, 2));
    EXPECT_TRUE(a.peerLeft.empty() && b.peerLeft.empty());
}

// A relay that says whatever the test tells it, to see what the game's room layer accepts from a server.
struct FakeRelay {
    // Binds to port 0, so the system picks a free one. The bound socket is then asked for the
    // number, which the client needs to connect.
    FakeRelay() {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        host = enet_host_create(&address, 4, rr::relay::kChannelCount, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(host->socket, &bound);
        port = bound.port;
    }
    ~FakeRelay() {
        enet_host_destroy(host);
        enet_deinitialize();
    }
    void Service() {
        ENetEvent event{};
        for (int i = 0; i < 100 && enet_host_service(host, &event, 0) > 0; ++i) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) peer = event.peer;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    // Needs a connected peer, so a test waits for peer to be set before the first call. Texts
    // arrive in the order said.
    void Say(const std::string& text) {
        enet_peer_send(peer, rr::relay::kControlChannel,
                       enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    int port = 0;
};

TEST(RoomLayer, WhatAServerSaysIsCheckedBeforeAnyEventIsRaised) {
    FakeRelay relay;
    Client game(relay.port, "Ann");
    // Both ends live in this one thread, so a round services the relay and then the game. 400
    // rounds of 5 ms give about 2 seconds.
    auto pump = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400; ++i) {
            relay.Service();
            game.room.Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    game.Search(103);
    ASSERT_TRUE(pump([&] { return relay.peer != nullptr && game.room.connected(); }));

    // Out of place or malformed: nothing happens.
    relay.Say(R"({"op":"left","code":57})");                                         // no leave was asked
    relay.Say(R"({"op":"rival_left","code":55})");                                   // not in a room
    relay.Say(R"({"op":"cancelled"})");                                              // no cancel was asked
    relay.Say(R"({"op":"matched","room":"r1","first":"yes","rival":{"id":"p2"}})");  // first is no bool
    relay.Say("not json");
    // Then a real match, with a name far too long and a rival_left with an unknown code.
    const std::string longName(200, 'N');
    relay.Say(R"({"op":"matched","room":"r1","first":false,"rival":{"id":"p2","name":")" + longName +
              R"(","country":7}})");
    relay.Say(R"({"op":"rival_left","code":99})");
    // The rival_left was said last on an ordered channel, so once it is heard the earlier messages
    // have been handled too.
    ASSERT_TRUE(pump([&] { return !game.peerLeft.empty(); }));
    for (int i = 0; i < 20; ++i)
        game.room.Service();
    EXPECT_EQ(game.leftRoom, 0);
    EXPECT_TRUE(game.cancelAnswers.empty());
    ASSERT_EQ(game.matches.size(), 1u);
    EXPECT_FALSE(game.matches[0].isFirstPlayer);
    // The 200-letter name is cut to the limit rather than refused, and the numeric country becomes
    // empty. Neither spoils the match.
    EXPECT_EQ(game.matches[0].rival.playerId.size(), rr::relay::kMaxNameLength);
    EXPECT_EQ(game.matches[0].rival.countryCode, "");
    // Code 99 is unknown and is reported as the plain left code. The single entry also shows that
    // the early rival_left with 55 was ignored.
    EXPECT_EQ(game.peerLeft, std::vector<int>{rr::relay::kEnemyLeft});
}
