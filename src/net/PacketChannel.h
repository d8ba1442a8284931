#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "net/MatchPackets.h"

namespace rr::platform {
class RoomService;
}

namespace rr::net {

// The packet half of the online match's manager: sends packets through the room layer and routes each
// received one, checked, to the handler of its kind. Turn messages of any other turn than the one being
// played are dropped, and a rival that stays connected but says nothing is noticed by the watchdog.
// The match manager owns one and feeds it the room's state.
class PacketChannel {
  public:
    using Handler = std::function<void(const Packet&)>;

    // The room layer used for sending (RoomService::Get() when none is given).
    explicit PacketChannel(platform::RoomService* room = nullptr);

    void SetEventRecvFunction(PacketHeader header, Handler handler);
    void SetLimits(const PacketLimits& limits) { limits_ = limits; }

    // Packets flow only while a room is connected and no computer-rival match runs.
    void SetConnected(bool connected) { connected_ = connected; }
    void SetComputerRival(bool computer) { computerRival_ = computer; }
    bool active() const { return connected_ && !computerRival_; }

    // The shot now being played (0 for the first); turn messages carry it.
    void SetTurn(int turn) { turn_ = turn; }
    int turn() const { return turn_; }

    // False when nothing was sent (not active). The text is logged.
    bool SendPacket(const Packet& packet);
    // At most one aim message per 0.25 s of game time; `now` is the game clock in seconds.
    bool SendMoveAim(const Vector3f& rotation, double now);

    // One room message from the rival: read, checked, then handed to its handler; anything else is dropped.
    void OnRealTimeMessageReceived(const std::string& senderId, std::string_view data, double now);

    // True once the rival has said nothing for `limit` seconds while active (counted from the last
    // message, or from StartWatch).
    void StartWatch(double now) { lastHeard_ = now; }
    bool RivalSilentFor(double now, double limit) const { return active() && now - lastHeard_ > limit; }

    static constexpr double kMoveAimInterval = 0.25;

  private:
    platform::RoomService* room_;
    std::array<Handler, static_cast<std::size_t>(PacketHeader::Size)> handlers_{};
    PacketLimits limits_;
    bool connected_ = false;
    bool computerRival_ = false;
    int turn_ = 0;
    double lastMoveAim_ = -1e9;
    double lastHeard_ = 0;
};

}  // namespace rr::net
