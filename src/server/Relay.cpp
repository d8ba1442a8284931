/*
 * Pairs games over UDP and passes match messages between the two partners without judging the
 * play. ServiceOnce takes ENet's events in turn and hands them to OnConnect, OnDisconnect,
 * OnControl or OnRoomMessage; the control channel carries JSON requests, the other traffic goes to
 * the partner byte for byte. Three maps hold the state: players_ by peer, queues_ by queue number
 * and room code, rooms_ by id. A player is waiting (queue not 0), in a room (room not negative) or
 * neither, and Search, Unqueue and CloseRoom keep the maps in step with that. Open must succeed
 * before Run, and the maps are used without locks, so one thread has to drive it all.
 */
#include "server/Relay.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace rr::server {

namespace {

using nlohmann::json;

// A display name as the relay passes it on: no control characters, cut at a whole UTF-8 character.
std::string CleanName(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
    if (out.size() > relay::kMaxNameLength) {
        // The limit counts bytes. out[cut] is the first byte to be dropped; while it is a
        // continuation byte (binary 10xxxxxx), the cut moves back to the start of that character.
        // A two-byte character lying across the limit is therefore dropped whole, and the result
        // is one byte shorter than the limit.
        std::size_t cut = relay::kMaxNameLength;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    // Names reach other games and our logs; text that is not UTF-8 is not passed on.
    try {
        (void)json(out).dump();
    } catch (const json::exception&) {
        // dump() throws on text that is not valid UTF-8, which is how such a name is detected.
        return "Player";
    }
    return out;
}

// An unfit country becomes empty text and does not stop the search.
std::string CleanCountry(const std::string& text) {
    if (text.size() > 8) return {};
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return {};
    return text;
}

// An empty code passes, since all_of is true for no characters. Search then uses the empty text as
// part of its key, so players without a code meet each other.
bool CleanRoomCode(const std::string& text) {
    if (text.size() > relay::kMaxRoomCodeLength) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
               c == '_';
    });
}

// A member's text, or empty when it is missing or not a text (never throws: the relay must not fall over).
std::string TextOf(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Text quoted for a log line, escaped so a hostile value cannot forge lines.
std::string Quote(const json& value) {
    // The third argument escapes everything outside ASCII, and the replace handler substitutes
    // invalid bytes where the default one would throw.
    return value.dump(-1, ' ', true, json::error_handler_t::replace);
}

}  // namespace

Relay::Relay()
    : log_([](const std::string& line) {
          std::printf("%s\n", line.c_str());
          // Flushed line by line, since output to a pipe or file would otherwise wait in the
          // buffer.
          std::fflush(stdout);
      }) {}

Relay::~Relay() {
    Close();
}

bool Relay::Open(const std::string& bind, int port, std::string& error) {
    if (enet_initialize() != 0) {
        error = "the network library cannot start";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, bind.c_str()) != 0) {
        error = "not an address to listen on: " + bind;
        return false;
    }
    address.port = static_cast<enet_uint16>(port);
    // Room for 4000 peers at once; the two zeros leave the bandwidth unlimited in both directions.
    host_ = enet_host_create(&address, 4000, relay::kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot listen on udp " + bind + ":" + std::to_string(port);
        return false;
    }
    ENetAddress bound{};
    // Asks the socket for its real port, because with port 0 the system picks one.
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    return true;
}

// Can be called again, as it does after Run and then in the destructor: without a host it returns
// at once.
void Relay::Close() {
    if (!host_) return;
    for (auto& [peer, player] : players_)
        enet_peer_disconnect(peer, relay::kDisconnectServerStopping);
    // Sends the queued disconnects now, since destroying the host would discard them.
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    // The maps are keyed by or hold ENetPeer pointers, which belong to the host just destroyed, so
    // none may remain.
    players_.clear();
    queues_.clear();
    rooms_.clear();
    enet_deinitialize();
}

// The stop flag is read between calls of ServiceOnce, which waits up to 50 ms for traffic, so
// stopping can take about that long to be noticed.
void Relay::Run(const std::atomic<bool>& stop) {
    while (!stop.load())
        ServiceOnce(50);
    // Give the goodbyes a moment to leave before the host goes.
    for (auto& [peer, player] : players_)
        enet_peer_disconnect(peer, relay::kDisconnectServerStopping);
    // Each confirmed goodbye arrives as a disconnect event and removes its player, so the loop
    // ends early once all are gone. Otherwise it gives up after ten rounds of 20 ms, about 200 ms.
    for (int i = 0; i < 10 && !players_.empty(); ++i)
        ServiceOnce(20);
    Close();
}

void Relay::ServiceOnce(std::uint32_t timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    // The wait applies to the first event alone; enet_host_check_events below then drains what is
    // already queued without waiting. Zero or a negative status ends the loop.
    int status = enet_host_service(host_, &event, timeoutMs);
    while (status > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::string_view bytes(reinterpret_cast<const char*>(event.packet->data),
                                       event.packet->dataLength);
                // A game's message may be anything; whatever it holds, it must not stop the relay.
                try {
                    // A peer refused in OnConnect has no entry. Without this test, players_[peer]
                    // in the handlers would create an empty player for it.
                    if (players_.count(event.peer)) {
                        if (event.channelID == relay::kControlChannel)
                            OnControl(event.peer, bytes);
                        else
                            OnRoomMessage(event.peer, bytes);
                    }
                } catch (const std::exception& error) {
                    LogLine(std::string("relay: a message was refused: ") + error.what());
                }
                // Stands after the catch so the packet is freed even when a handler throws. bytes
                // points into this packet, so no handler may keep the view.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        status = enet_host_check_events(host_, &event);
    }
}

void Relay::OnConnect(ENetPeer* peer, std::uint32_t data) {
    // The game sends its protocol number as the connect data. A refused peer is not entered in
    // players_, so its later disconnect event finds nothing to clean up.
    if (data != relay::kProtocolVersion) {
        LogLine("relay: refused a game of protocol " + std::to_string(data));
        enet_peer_disconnect(peer, relay::kDisconnectVersion);
        return;
    }
    // The 0 keeps ENet's default for the retry limit; the two times bound how long a silent peer
    // is kept.
    enet_peer_timeout(peer, 0, relay::kPeerTimeoutMinMs, relay::kPeerTimeoutMaxMs);
    Player player;
    player.peer = peer;
    player.id = "p" + std::to_string(nextPlayer_++);
    player.lastRefill = enet_time_get();
    players_[peer] = player;
}

void Relay::OnDisconnect(ENetPeer* peer, std::uint32_t data) {
    auto it = players_.find(peer);
    if (it == players_.end()) return;
    Player& player = it->second;
    // Any code other than the goodbye counts as a lost connection, and the partner is then told
    // the rival is missing, not that it left.
    const bool timedOut = data != relay::kDisconnectGoodbye;
    Unqueue(player);
    CloseRoom(player, timedOut ? relay::kEnemyMissing : relay::kEnemyLeft,
              timedOut ? "timeout" : "disconnect");
    // Comes last: Unqueue and CloseRoom work on the reference into this entry, which is invalid
    // once it is erased.
    players_.erase(it);
}

// Relies on ServiceOnce having checked that the peer is known. Replies go to the sender, while
// CloseRoom informs the partner.
void Relay::OnControl(ENetPeer* peer, std::string_view bytes) {
    Player& player = players_[peer];
    if (bytes.size() > relay::kMaxControlBytes) {
        SendControl(peer, R"({"op":"dropped","reason":"size"})");
        return;
    }
    json message = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (message.is_discarded() || !message.is_object() || !message.contains("op") ||
        !message["op"].is_string()) {
        LogLine("relay: " + player.id + " sent a control message that is not one");
        return;
    }
    const std::string op = message["op"].get<std::string>();
    if (op == "search") {
        // A missing channel becomes null and fails the integer test. The range is tested as long
        // long, before the cast to int further down, because 4294967297 would typically narrow to
        // 1 and look like a small queue number.
        const json channel = message.value("channel", json());
        if (!channel.is_number_integer() || channel.get<long long>() < relay::kFirstQueue ||
            channel.get<long long>() > relay::kLastQueue) {
            LogLine("relay: " + player.id + " asked for no queue");
            return;
        }
        if (player.room >= 0 || player.queue != 0) return;  // one search or room at a time
        player.name = CleanName(TextOf(message, "name"));
        player.country = CleanCountry(TextOf(message, "country"));
        std::string code = TextOf(message, "room");
        if (!CleanRoomCode(code)) return;
        Search(player, static_cast<int>(channel.get<long long>()), code);
    } else if (op == "cancel") {
        // The game waits for this answer before it turns to the computer rival, so a late match cannot race
        // it.
        if (player.room >= 0) {
            // The room stays open. Its details are not repeated here, since Search sent them when
            // the match was made.
            SendControl(peer, R"({"op":"matched"})");
        } else {
            Unqueue(player);
            SendControl(peer, R"({"op":"cancelled"})");
        }
    } else if (op == "leave") {
        // Covers both states: each helper does nothing when the player is not waiting or not in a
        // room, and the answer is sent either way.
        Unqueue(player);
        CloseRoom(player, relay::kEnemyLeft, "left");
        SendControl(peer, json{{"op", "left"}, {"code", relay::kLeftRoom}}.dump());
    } else if (op == "result") {
        // A result is written to the log and changes nothing else; the room lasts until a partner
        // leaves or disconnects.
        auto won = message.find("won");
        if (player.room >= 0 && won != message.end() && won->is_boolean())
            LogLine("relay: room " + rooms_[player.room].code + " result from " + player.id + ": " +
                    (won->get<bool>() ? "won" : "lost"));
    } else {
        LogLine("relay: " + player.id + " sent an unknown op " + Quote(json(op)));
    }
}

// Checks in the order room, size, rate, and names the reason to the sender for each drop. An
// oversized message is dropped before it costs a token.
void Relay::OnRoomMessage(ENetPeer* peer, std::string_view bytes) {
    Player& player = players_[peer];
    if (player.room < 0) {
        SendControl(peer, R"({"op":"dropped","reason":"no room"})");
        return;
    }
    if (bytes.size() > relay::kMaxRoomMessageBytes) {
        LogLine("relay: " + player.id + " sent " + std::to_string(bytes.size()) + " bytes; dropped");
        SendControl(peer, R"({"op":"dropped","reason":"size"})");
        return;
    }
    if (!TakeToken(player)) {
        SendControl(peer, R"({"op":"dropped","reason":"rate"})");
        return;
    }
    const Room& room = rooms_[player.room];
    // Shot claims are kept so a disputed match can be looked into; the relay never judges them.
    if (bytes.find("ShootBullet") != std::string_view::npos) {
        // The text search above spares most messages a parse; the parse then confirms that the
        // word is really the header. Whatever it finds, the original bytes are forwarded below.
        json shot = json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (shot.is_object() && shot.value("header", json()) == "ShootBullet") {
            LogLine("relay: room " + room.code + " shot claim from " + player.id + ": turn " +
                    Quote(shot.value("turn", json())) + " point " + Quote(shot.value("point", json())) +
                    " distance " + Quote(shot.value("distance", json())));
        }
    }
    Send(room.Partner(peer), relay::kRoomChannel, bytes);
}

// Pairs the player with the longest waiting one under the same queue and room code, or makes it
// wait. The caller has made sure that it is neither waiting nor in a room.
void Relay::Search(Player& player, int queue, std::string roomCode) {
    auto& waiting = queues_[{queue, roomCode}];
    while (!waiting.empty() && !players_.count(waiting.front()))
        waiting.pop_front();
    if (waiting.empty()) {
        // Both parts of the key are kept in the player, because Unqueue needs them to find this
        // entry again.
        player.queue = queue;
        player.roomCode = roomCode;
        waiting.push_back(player.peer);
        return;
    }
    ENetPeer* otherPeer = waiting.front();
    waiting.pop_front();
    // Erasing the entry ends the life of the waiting reference, so it must not be used past this
    // point.
    if (waiting.empty()) queues_.erase({queue, roomCode});
    Player& other = players_[otherPeer];
    other.queue = 0;

    const long long id = nextRoom_++;
    Room room;
    room.code = "r" + std::to_string(id);
    // The relay decides who shoots first, so the two games can never both start or both wait.
    static std::mt19937 order{std::random_device{}()};
    const bool otherFirst = (order() & 1u) != 0;
    room.first = otherFirst ? otherPeer : player.peer;
    room.second = otherFirst ? player.peer : otherPeer;
    // The room and both players must agree: CloseRoom and OnRoomMessage go from player.room to
    // this entry and from there to the partner.
    rooms_[id] = room;
    other.room = player.room = id;
    auto matched = [&](const Player& rival, bool first) {
        return json{{"op", "matched"},
                    {"room", room.code},
                    {"first", first},
                    {"rival", {{"id", rival.id}, {"name", rival.name}, {"country", rival.country}}}}
            .dump(-1, ' ', false, json::error_handler_t::replace);
    };
    // Each side gets the other's name, country and id, and its own answer to who starts, so
    // exactly one of the two receives first as true.
    SendControl(player.peer, matched(other, room.first == player.peer));
    SendControl(otherPeer, matched(player, room.first == otherPeer));
    LogLine("relay: room " + room.code + " opened on queue " + std::to_string(queue) + ": " +
            players_[room.first].id + " first, " + players_[room.second].id + " second");
}

void Relay::Unqueue(Player& player) {
    if (player.queue == 0) return;
    auto it = queues_.find({player.queue, player.roomCode});
    if (it != queues_.end()) {
        auto& waiting = it->second;
        waiting.erase(std::remove(waiting.begin(), waiting.end(), player.peer), waiting.end());
        // Removes empty entries so the map does not grow with each room code that was tried.
        if (waiting.empty()) queues_.erase(it);
    }
    player.queue = 0;
}

// Frees both partners but messages the remaining one alone, with the code the caller chose.
// Without a room it does nothing, so callers need not test first.
void Relay::CloseRoom(Player& player, int partnerCode, const char* reason) {
    if (player.room < 0) return;
    auto it = rooms_.find(player.room);
    player.room = -1;
    if (it == rooms_.end()) return;
    ENetPeer* partner = it->second.Partner(player.peer);
    LogLine("relay: room " + it->second.code + " closed: " + player.id + " " + reason);
    auto other = players_.find(partner);
    if (other != players_.end()) {
        // Without this reset the partner's next message would look up an erased room, and
        // rooms_[...] would create an empty one.
        other->second.room = -1;
        SendControl(partner, json{{"op", "rival_left"}, {"code", partnerCode}}.dump());
    }
    rooms_.erase(it);
}

bool Relay::TakeToken(Player& player) {
    const std::uint32_t now = enet_time_get();
    // Unsigned subtraction stays right when the millisecond clock wraps: from 4294967196 to 100
    // gives 200 ms, so 0.2 of the per-second rate is added, up to the burst limit.
    const double seconds = static_cast<double>(now - player.lastRefill) / 1000.0;
    player.lastRefill = now;
    player.tokens = std::min(relay::kRateBurst, player.tokens + seconds * relay::kRatePerSecond);
    // A refused message takes nothing, and the fraction stays: 0.4 tokens are kept and added to by
    // the next refill, so updating lastRefill above loses no time.
    if (player.tokens < 1.0) return false;
    player.tokens -= 1.0;
    return true;
}

void Relay::Send(ENetPeer* peer, std::uint8_t channel, std::string_view bytes) {
    if (!peer) return;
    // ENet copies the bytes here, so callers may pass temporary text. Reliable packets keep their
    // order within a channel, but not between the control and room channels.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once it is queued. When sending fails, for instance to a peer already
    // disconnecting, ownership stays here and the packet must be freed.
    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

void Relay::SendControl(ENetPeer* peer, const std::string& text) {
    Send(peer, relay::kControlChannel, text);
}

void Relay::LogLine(const std::string& text) {
    // Calling an empty std::function would throw, so without a log target the line is dropped.
    if (log_) log_(text);
}

}  // namespace rr::server
