/*
 * Checks the room service contract on the in-process loopback rooms, then the default service and
 * the parsing of server addresses. Services that share a hub are paired by channel, and whatever
 * happens to them is queued until their own Service call, which raises the events. A Recorder
 * turns those events into lines of text, so a test can compare the whole sequence, order included.
 * Most loopback tests therefore act first, check that nothing was heard if timing matters, call
 * Service, and then compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/EnetRoom.h"
#include "platform/services/LoopbackRoom.h"
#include "platform/services/RoomService.h"
#include "support/EngineTest.h"

using namespace rr::platform;

namespace {

// Every event one side heard, in order, as text.
struct Recorder {
    std::vector<std::string> heard;
    RoomMatch match;
    // The handlers capture this Recorder, so it must stay at the same address and outlive every
    // Service call that can raise an event.
    RoomEvents Events() {
        RoomEvents e;
        e.onMatched = [this](const RoomMatch& m) {
            match = m;
            heard.push_back("matched " + m.rival.playerId + (m.isFirstPlayer ? " first" : " second"));
        };
        e.onRoomConnected = [this](bool ok) { heard.push_back(ok ? "connected" : "not connected"); };
        e.onSearchCancelAnswered = [this](bool m) {
            heard.push_back(m ? "cancel: matched" : "cancel: cancelled");
        };
        e.onPeerLeft = [this](int code) { heard.push_back("peer left " + std::to_string(code)); };
        e.onLeftRoom = [this] { heard.push_back("left room"); };
        e.onMessage = [this](const std::string& from, std::string_view data) {
            heard.push_back(from + ": " + std::string(data));
        };
        e.onDropped = [this](const std::string& why) { heard.push_back("dropped " + why); };
        return e;
    }
};

struct LoopbackPair {
    // Members are built in the order they are declared, so the hub has to stand before the two
    // services that take it.
    std::shared_ptr<LoopbackRoomHub> hub = std::make_shared<LoopbackRoomHub>();
    LoopbackRoomService a{hub, "id-a"}, b{hub, "id-b"};
    Recorder ra, rb;
    LoopbackPair() {
        a.SetEvents(ra.Events());
        b.SetEvents(rb.Events());
    }
    void Service() {
        a.Service();
        b.Service();
    }
    // Side a asks first and so becomes the first player. Both have asked before Service runs, so
    // one round brings each side its match and its connection.
    void Match(int channel = 103) {
        a.CreateQuickMatch(channel, {"", "Ann", "KR"});
        b.CreateQuickMatch(channel, {"", "Bob", "US"});
        Service();
    }
};

}  // namespace

TEST(LoopbackRoom, PairsOnOneChannelWithTheFirstWaiterFirst) {
    LoopbackPair p;
    p.a.CreateQuickMatch(103, {"", "Ann", "KR"});
    p.b.CreateQuickMatch(104, {"", "Bob", "US"});
    p.Service();
    // Channels 103 and 104 differ, so both sides go on waiting although they share a hub.
    EXPECT_TRUE(p.ra.heard.empty() && p.rb.heard.empty()) << "two stakes met";
    EXPECT_EQ(p.a.state(), RoomState::Searching);

    LoopbackRoomService c{p.hub, "id-c"};
    Recorder rc;
    c.SetEvents(rc.Events());
    // Cid joins channel 103, where Ann already waits. Ann is therefore first and Cid second, and
    // Bob stays alone on 104.
    c.CreateQuickMatch(103, {"", "Cid", "JP"});
    // Nothing arrives until the frame's service call.
    EXPECT_TRUE(p.ra.heard.empty());
    p.Service();
    c.Service();
    EXPECT_EQ(p.ra.heard, (std::vector<std::string>{"matched Cid first", "connected"}));
    EXPECT_EQ(rc.heard, (std::vector<std::string>{"matched Ann second", "connected"}));
    // Ann left the first player field empty, yet her rival sees "id-a", the id her service was
    // constructed with.
    EXPECT_EQ(rc.match.rival.providedId, "id-a");
    EXPECT_EQ(rc.match.rival.countryCode, "KR");
    EXPECT_EQ(p.b.state(), RoomState::Searching);
}

TEST(LoopbackRoom, MessagesArriveInOrderAtTheNextServiceOnly) {
    LoopbackPair p;
    p.Match();
    // Drops the lines from matching, so that the comparisons below hold only what the messages
    // caused.
    p.ra.heard.clear();
    p.rb.heard.clear();
    p.a.SendMessageToAll("one");
    p.a.SendMessageToAll("two");
    EXPECT_TRUE(p.rb.heard.empty());
    p.Service();
    EXPECT_EQ(p.rb.heard, (std::vector<std::string>{"id-a: one", "id-a: two"}));
    EXPECT_TRUE(p.ra.heard.empty()) << "a message came back to its sender";
}

TEST(LoopbackRoom, CancelIsAnsweredByWhetherAMatchCameFirst) {
    LoopbackPair p;
    p.a.CreateQuickMatch(105, {"", "Ann", "KR"});
    // Ann withdraws before Bob arrives, so her cancel succeeds and Bob is left waiting on 105.
    p.a.CancelSearch();
    p.b.CreateQuickMatch(105, {"", "Bob", "US"});
    p.Service();
    EXPECT_EQ(p.ra.heard, std::vector<std::string>{"cancel: cancelled"});
    EXPECT_TRUE(p.rb.heard.empty()) << "a cancelled search was still matched";

    LoopbackRoomService c{p.hub, "id-c"};
    Recorder rc;
    c.SetEvents(rc.Events());
    c.CreateQuickMatch(105, {"", "Cid", "JP"});
    // Bob is still waiting, so Cid is matched the moment he asks and his cancel comes too late.
    // The answer says so, and it arrives after the match and connection events.
    c.CancelSearch();
    c.Service();
    EXPECT_EQ(rc.heard, (std::vector<std::string>{"matched Bob second", "connected", "cancel: matched"}));
}

TEST(LoopbackRoom, LeavingAndVanishingReachTheRivalAsLeftAndMissing) {
    struct Case {
        const char* name;
        void (*act)(LoopbackRoomService&);
        std::string rivalHears;
    } cases[] = {
        {"leave", [](LoopbackRoomService& s) { s.LeaveRoom(); }, "peer left 55"},
        {"drop", [](LoopbackRoomService& s) { s.DropConnection(); }, "peer left 56"},
    };
    for (const auto& c : cases) {
        LoopbackPair p;
        p.Match();
        p.ra.heard.clear();
        p.rb.heard.clear();
        // The side that acts hears "left room" either way; only the code its rival gets tells
        // leaving (55) from a lost connection (56).
        c.act(p.a);
        // A message sent after the room is gone is reported to its sender as dropped and must not
        // reach the rival.
        p.a.SendMessageToAll("late");
        p.Service();
        EXPECT_EQ(p.ra.heard, (std::vector<std::string>{"left room", "dropped no room"})) << c.name;
        EXPECT_EQ(p.rb.heard, std::vector<std::string>{c.rivalHears}) << c.name;
        EXPECT_EQ(p.b.state(), RoomState::Idle) << c.name;
    }
}

TEST(LoopbackRoom, AServiceThatGoesAwayLeavesItsRival) {
    auto hub = std::make_shared<LoopbackRoomHub>();
    LoopbackRoomService b{hub, "id-b"};
    Recorder rb;
    b.SetEvents(rb.Events());
    {
        // The inner scope destroys this service before b is ever serviced. The events already
        // queued for b must survive that, so b still hears the match and the connection before the
        // departure.
        LoopbackRoomService a{hub, "id-a"};
        a.CreateQuickMatch(103, {"", "Ann", "KR"});
        b.CreateQuickMatch(103, {"", "Bob", "US"});
    }
    b.Service();
    EXPECT_EQ(rb.heard, (std::vector<std::string>{"matched Ann second", "connected", "peer left 55"}));
}

// Uses the engine fixture without installing a room service, so Get() returns the default one.
class RoomServiceDefault : public rr::test::EngineTest {};

TEST_F(RoomServiceDefault, NoServiceFindsNobodyAndAnswersACancelAsCancelled) {
    RoomService& room = RoomService::Get();
    EXPECT_FALSE(room.online());
    Recorder r;
    room.SetEvents(r.Events());
    room.CreateQuickMatch(103, {"", "Ann", "KR"});
    // The default service reports Searching even though it is offline, so callers can go through
    // the same search and cancel steps as with a real one.
    EXPECT_EQ(room.state(), RoomState::Searching);
    room.CancelSearch();
    EXPECT_TRUE(r.heard.empty()) << "answered inside the caller";
    room.Service();
    EXPECT_EQ(r.heard, std::vector<std::string>{"cancel: cancelled"});
    EXPECT_EQ(room.state(), RoomState::Idle);
}

TEST(RoomServerAddress, ReadsHostAndPortFromEitherForm) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:7777", true, "127.0.0.1", 7777},
        {"http://game.example:8080", true, "game.example", 8080},
        {"https://game.example:443/v1", true, "game.example", 443},
        {"game.example", false, "", 0},
        {":7777", false, "", 0},
        {"host:0", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:12ab", false, "", 0},
    };
    for (const auto& c : cases) {
        auto address = ParseRoomServerAddress(c.text);
        // This has to be an ASSERT, because the lines below dereference the optional. Refused
        // texts stop at the continue, so their empty host and port 0 are only fillers.
        ASSERT_EQ(address.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}
