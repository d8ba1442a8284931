#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/RoomService.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace rr::platform {

// "host:port" or "http://host:port/..." read as the relay's address; none when it is neither.
struct RoomServerAddress {
    std::string host;
    int port = 0;
};
std::optional<RoomServerAddress> ParseRoomServerAddress(const std::string& text);

// The room layer on riflerange-server's relay (ENet over udp). The connection opens with the first search
// and stays while the game runs; everything it hears is checked before an event is raised.
class EnetRoomService : public RoomService {
  public:
    explicit EnetRoomService(RoomServerAddress address);
    ~EnetRoomService() override;
    EnetRoomService(const EnetRoomService&) = delete;
    EnetRoomService& operator=(const EnetRoomService&) = delete;

    void CreateQuickMatch(int channel, const RoomPlayer& me, const std::string& roomCode = {}) override;
    void CancelSearch() override;
    void SendMessageToAll(std::string_view data) override;
    void LeaveRoom() override;
    void ReportResult(bool won) override;
    void Service() override;
    RoomState state() const override { return state_; }
    bool connected() const { return connected_; }

    // Ends the connection without a word, as a crash or a pulled cable would (the server notices by timeout).
    void DropConnection();

  private:
    bool Connect();
    void OnControl(std::string_view bytes);
    void OnDisconnected(std::uint32_t reason);
    void SendControl(const std::string& text);

    RoomServerAddress address_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool leavePending_ = false;
    bool cancelPending_ = false;
    RoomState state_ = RoomState::Idle;
    std::string rivalId_;
    std::string pendingSearch_;  // sent once the connection is up
};

}  // namespace rr::platform
