/*
 * Plays the client side of online rooms over ENet: JSON commands travel on a control channel and
 * raw game messages on a room channel. CreateQuickMatch starts the connection if needed, and
 * Service, which must be called regularly, completes it, sends the waiting search and hands
 * packets to OnControl or onMessage. The state moves from Idle to Searching to InRoom and falls
 * back to Idle on leaving, cancelling or losing the connection. The cancel and leave flags
 * remember requests the server has yet to answer, so that a disconnect can answer them instead.
 */
#include "platform/services/EnetRoom.h"

#include <enet/enet.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "server/RelayProtocol.h"

namespace rr::platform {

namespace {

using nlohmann::json;

std::string TextMember(const json& object, const char* name, std::size_t limit) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return {};
    std::string text = it->get<std::string>();
    // The limit counts bytes; longer text is cut, not refused.
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

std::optional<RoomServerAddress> ParseRoomServerAddress(const std::string& text) {
    std::string rest = text;
    if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
    if (auto slash = rest.find('/'); slash != std::string::npos) rest = rest.substr(0, slash);
    // The last colon splits off the port, so a host may contain colons itself. A port is required,
    // and so is a host before it.
    auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    RoomServerAddress address;
    address.host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1);
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    // Stopping before the end means stray characters, so "77x" is refused, as are an empty port, 0
    // and 65536.
    if (error != std::errc() || end != port.data() + port.size() || address.port <= 0 || address.port > 65535)
        return std::nullopt;
    return address;
}

EnetRoomService::EnetRoomService(RoomServerAddress address) : address_(std::move(address)) {
    if (enet_initialize() != 0) {
        engine::Log::Error("[GameServices] the network library cannot start");
        return;
    }
    // No address makes this a client host with a single peer; the two zeros leave bandwidth
    // unlimited. While host_ is null, Connect fails and Service does nothing.
    host_ = enet_host_create(nullptr, 1, relay::kChannelCount, 0, 0);
    if (!host_) engine::Log::Error("[GameServices] cannot open a udp socket");
}

EnetRoomService::~EnetRoomService() {
    if (host_) {
        if (peer_ && connected_) {
            // A goodbye, so the rival hears "left" at once rather than "missing" after the timeout.
            enet_peer_disconnect(peer_, relay::kDisconnectGoodbye);
            // Service will not run again, so the queued goodbye has to be sent now.
            enet_host_flush(host_);
        }
        enet_host_destroy(host_);
        enet_deinitialize();
    }
}

bool EnetRoomService::Connect() {
    if (!host_) return false;
    // A peer may still be connecting; true means an attempt exists, and connected_ tells whether
    // it has succeeded.
    if (peer_) return true;
    ENetAddress address{};
    if (enet_address_set_host(&address, address_.host.c_str()) != 0) {
        engine::Log::Error("[GameServices] cannot find the server " + address_.host);
        return false;
    }
    address.port = static_cast<enet_uint16>(address_.port);
    // This only starts the handshake. The result arrives in Service as a connect or disconnect
    // event. The protocol version goes along as the connect data.
    peer_ = enet_host_connect(host_, &address, relay::kChannelCount, relay::kProtocolVersion);
    if (!peer_) return false;
    // The 0 keeps ENet's default retry limit; only the shortest and longest waits are changed.
    enet_peer_timeout(peer_, 0, relay::kPeerTimeoutMinMs, relay::kPeerTimeoutMaxMs);
    return true;
}

void EnetRoomService::CreateQuickMatch(int channel, const RoomPlayer& me, const std::string& roomCode) {
    if (state_ != RoomState::Idle) return;
    json search = {
        {"op", "search"}, {"channel", channel}, {"name", me.playerId}, {"country", me.countryCode}};
    if (!roomCode.empty()) search["room"] = roomCode;
    // Names may hold invalid UTF-8, on which a plain dump would throw; here the bad bytes are
    // replaced.
    const std::string text = search.dump(-1, ' ', false, json::error_handler_t::replace);
    state_ = RoomState::Searching;
    cancelPending_ = false;
    if (!Connect()) {
        state_ = RoomState::Idle;
        if (events_.onRoomConnected) events_.onRoomConnected(false);
        return;
    }
    // Before the handshake ends the search waits in pendingSearch_, and the connect event sends
    // it.
    if (connected_)
        SendControl(text);
    else
        pendingSearch_ = text;
}

void EnetRoomService::CancelSearch() {
    // In the answers to a cancel, true means a match had already been made and false means there
    // is none to join.
    if (state_ == RoomState::Idle && pendingSearch_.empty()) {
        if (events_.onSearchCancelAnswered) events_.onSearchCancelAnswered(false);
        return;
    }
    if (!connected_) {
        // The search never left this machine.
        pendingSearch_.clear();
        state_ = RoomState::Idle;
        if (events_.onSearchCancelAnswered) events_.onSearchCancelAnswered(false);
        return;
    }
    // The state stays as it is until the server answers, because a match may already be on its
    // way.
    cancelPending_ = true;
    SendControl(R"({"op":"cancel"})");
}

void EnetRoomService::SendMessageToAll(std::string_view data) {
    if (!connected_ || state_ != RoomState::InRoom) return;
    if (data.size() > relay::kMaxRoomMessageBytes) {
        engine::Log::Warning("[GameServices] a room message of " + std::to_string(data.size()) +
                             " bytes is too long; not sent");
        return;
    }
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet only after a successful send; on failure it must be freed here.
    if (enet_peer_send(peer_, relay::kRoomChannel, packet) != 0) enet_packet_destroy(packet);
}

void EnetRoomService::LeaveRoom() {
    pendingSearch_.clear();
    if (state_ == RoomState::Idle || leavePending_) return;  // leaving twice is leaving once
    // Idle at once, so late messages from the rival are dropped, while onLeftRoom waits for the
    // server's "left" or for a disconnect.
    state_ = RoomState::Idle;
    if (!connected_) {
        if (events_.onLeftRoom) events_.onLeftRoom();
        return;
    }
    leavePending_ = true;
    SendControl(R"({"op":"leave"})");
}

void EnetRoomService::ReportResult(bool won) {
    // Not tied to the room state, so a result can still go out after the rival has left; without a
    // connection it is dropped.
    if (connected_) SendControl(json{{"op", "result"}, {"won", won}}.dump());
}

void EnetRoomService::DropConnection() {
    if (!peer_) return;
    // A reset tells the other side nothing and raises no event here, so the disconnect handling is
    // called by hand.
    enet_peer_reset(peer_);
    peer_ = nullptr;
    OnDisconnected(0);
}

void EnetRoomService::SendControl(const std::string& text) {
    ENetPacket* packet = enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer_, relay::kControlChannel, packet) != 0) enet_packet_destroy(packet);
}

void EnetRoomService::Service() {
    if (!host_) return;
    ENetEvent event;
    // Bounded: a flood cannot keep one frame here for ever.
    for (int i = 0; i < 256 && host_ && enet_host_service(host_, &event, 0) > 0; ++i) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                if (!pendingSearch_.empty()) {
                    SendControl(pendingSearch_);
                    pendingSearch_.clear();
                }
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet has already released the peer; clearing the pointer lets the next Connect
                // start afresh.
                peer_ = nullptr;
                OnDisconnected(event.data);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // Copied by length, since the data may contain zero bytes, and the packet is freed
                // before any callback runs.
                std::string bytes(reinterpret_cast<const char*>(event.packet->data),
                                  event.packet->dataLength);
                const bool control = event.channelID == relay::kControlChannel;
                enet_packet_destroy(event.packet);
                if (control) {
                    OnControl(bytes);
                } else if (state_ != RoomState::InRoom) {
                    // A rival's message after the room closed: nothing to apply it to.
                } else if (bytes.size() > relay::kMaxRoomMessageBytes) {
                    engine::Log::Warning("[GameServices] a room message too long was dropped");
                } else if (events_.onMessage) {
                    events_.onMessage(rivalId_, bytes);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void EnetRoomService::OnDisconnected(std::uint32_t reason) {
    // The old values are saved and the fields reset before any callback, so a handler sees an idle
    // service and may start a new search without its state being overwritten.
    const bool wasConnected = connected_;
    connected_ = false;
    pendingSearch_.clear();
    if (reason == relay::kDisconnectVersion)
        engine::Log::Error("[GameServices] the server speaks another protocol version; update the game");
    else if (!wasConnected)
        engine::Log::Warning("[GameServices] the server could not be reached");
    const RoomState was = state_;
    state_ = RoomState::Idle;
    const bool leaving = leavePending_;
    leavePending_ = false;
    if (cancelPending_) {
        cancelPending_ = false;
        if (events_.onSearchCancelAnswered) events_.onSearchCancelAnswered(false);
    }
    // A search that never reached the server reports a failed room connection. One lost on a live
    // connection, a lost room or an unanswered leave reports onLeftRoom.
    if (was == RoomState::Searching && !wasConnected) {
        if (events_.onRoomConnected) events_.onRoomConnected(false);
    } else if (was != RoomState::Idle || leaving) {
        if (events_.onLeftRoom) events_.onLeftRoom();
    }
}

void EnetRoomService::OnControl(std::string_view bytes) {
    json message = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        engine::Log::Warning("[GameServices] the server sent something that is not a message");
        return;
    }
    const std::string op = TextMember(message, "op", 32);
    // "matched" has two meanings: with a rival it announces a match, and without one it answers a
    // cancel that came too late.
    if (op == "matched" && message.contains("rival")) {
        const json& rival = message["rival"];
        if (state_ != RoomState::Searching || !rival.is_object() || !message.contains("first") ||
            !message["first"].is_boolean()) {
            engine::Log::Warning("[GameServices] a match announcement out of place was ignored");
            return;
        }
        RoomMatch match;
        match.room = TextMember(message, "room", relay::kMaxRoomCodeLength);
        match.isFirstPlayer = message["first"].get<bool>();
        match.rival.providedId = TextMember(rival, "id", relay::kMaxIdLength);
        match.rival.playerId = TextMember(rival, "name", relay::kMaxNameLength);
        match.rival.countryCode = TextMember(rival, "country", 8);
        rivalId_ = match.rival.providedId;
        // Room and rival are set before the callbacks, so a handler can already send messages from
        // onMatched.
        state_ = RoomState::InRoom;
        if (events_.onMatched) events_.onMatched(match);
        if (events_.onRoomConnected) events_.onRoomConnected(true);
    } else if (op == "matched" || op == "cancelled") {
        if (!cancelPending_) return;
        cancelPending_ = false;
        // After "matched" the state is left alone, since the match stands.
        if (op == "cancelled") state_ = RoomState::Idle;
        if (events_.onSearchCancelAnswered) events_.onSearchCancelAnswered(op == "matched");
    } else if (op == "left") {
        // Only an answer to our own leave counts; a stray one outside a room is ignored.
        if (!leavePending_) return;
        leavePending_ = false;
        if (events_.onLeftRoom) events_.onLeftRoom();
    } else if (op == "rival_left") {
        if (state_ != RoomState::InRoom) return;
        // A missing or non-integer code becomes 0, and a value other than the two known codes is
        // reported as kEnemyLeft.
        int code = message.value("code", json(0)).is_number_integer() ? message["code"].get<int>() : 0;
        if (code != kEnemyLeft && code != kEnemyMissing) code = kEnemyLeft;
        state_ = RoomState::Idle;
        if (events_.onPeerLeft) events_.onPeerLeft(code);
    } else if (op == "dropped") {
        const std::string reason = TextMember(message, "reason", 32);
        engine::Log::Warning("[GameServices] the server refused a message: " + reason);
        if (events_.onDropped) events_.onDropped(reason);
    }
}

}  // namespace rr::platform
