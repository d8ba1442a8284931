#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/RelayProtocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace rr::server {

// The duel relay: quick-match queues per mode, rooms of two, and the room's messages passed to the partner
// only. One thread services it; nothing here is shared with the HTTP API.
class Relay {
  public:
    Relay();
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // port 0: any free port; port() tells which.
    bool Open(const std::string& bind, int port, std::string& error);
    int port() const { return port_; }

    // Services the host until `stop` is set, then says goodbye to every peer.
    void Run(const std::atomic<bool>& stop);
    void ServiceOnce(std::uint32_t timeoutMs);
    void Close();

    // Every log line (one event each) goes here; stdout by default.
    void SetLogSink(std::function<void(const std::string&)> sink) { log_ = std::move(sink); }

  private:
    struct Player {
        ENetPeer* peer = nullptr;
        std::string id;  // given by the relay, so no game can pose as another
        std::string name;
        std::string country;
        int queue = 0;         // the channel searched on, 0 when not searching
        std::string roomCode;  // a pairing code asked for by the game, or empty
        long long room = -1;   // the room played in, -1 when none
        double tokens = relay::kRateBurst;
        std::uint32_t lastRefill = 0;
    };
    struct Room {
        std::string code;
        ENetPeer* first = nullptr;
        ENetPeer* second = nullptr;
        ENetPeer* Partner(ENetPeer* peer) const { return peer == first ? second : first; }
    };
    using QueueKey = std::pair<int, std::string>;

    void OnConnect(ENetPeer* peer, std::uint32_t data);
    void OnDisconnect(ENetPeer* peer, std::uint32_t data);
    void OnControl(ENetPeer* peer, std::string_view bytes);
    void OnRoomMessage(ENetPeer* peer, std::string_view bytes);
    void Search(Player& player, int queue, std::string roomCode);
    void Unqueue(Player& player);
    void CloseRoom(Player& player, int partnerCode, const char* reason);
    void Send(ENetPeer* peer, std::uint8_t channel, std::string_view bytes);
    void SendControl(ENetPeer* peer, const std::string& json);
    bool TakeToken(Player& player);
    void LogLine(const std::string& text);

    ENetHost* host_ = nullptr;
    int port_ = 0;
    long long nextPlayer_ = 1;
    long long nextRoom_ = 1;
    std::unordered_map<ENetPeer*, Player> players_;
    std::map<QueueKey, std::deque<ENetPeer*>> queues_;
    std::map<long long, Room> rooms_;
    std::function<void(const std::string&)> log_;
};

}  // namespace rr::server
