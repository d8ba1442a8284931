#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/RoomService.h"

namespace rr::platform {

class LoopbackRoomService;

// Two (or more) room services in one process, paired like the relay pairs games: one queue per channel
// and room code, the first to wait shoots first. For tests of everything above the transport; each
// service holds the hub in a shared_ptr.
class LoopbackRoomHub {
  private:
    friend class LoopbackRoomService;
    struct Seat {
        LoopbackRoomService* service = nullptr;
        RoomPlayer player;
    };
    void Search(LoopbackRoomService* service, int channel, const RoomPlayer& me, const std::string& code);
    void Forget(LoopbackRoomService* service);

    std::map<std::pair<int, std::string>, Seat> waiting_;
    int nextRoom_ = 1;
};

class LoopbackRoomService : public RoomService {
  public:
    LoopbackRoomService(std::shared_ptr<LoopbackRoomHub> hub, std::string providedId);
    ~LoopbackRoomService() override;

    void CreateQuickMatch(int channel, const RoomPlayer& me, const std::string& roomCode = {}) override;
    void CancelSearch() override;
    void SendMessageToAll(std::string_view data) override;
    void LeaveRoom() override;
    void ReportResult(bool) override {}
    void Service() override;
    RoomState state() const override { return state_; }

    // As if this side's connection were lost without a word: the partner hears "missing", this side
    // hears it has left.
    void DropConnection();

  private:
    friend class LoopbackRoomHub;
    void Post(std::function<void()> event) { pending_.push_back(std::move(event)); }
    void Pair(LoopbackRoomService* partner, const RoomMatch& match);
    void PartnerGone(int code);

    std::shared_ptr<LoopbackRoomHub> hub_;
    std::string providedId_;
    RoomState state_ = RoomState::Idle;
    LoopbackRoomService* partner_ = nullptr;
    std::deque<std::function<void()>> pending_;
};

}  // namespace rr::platform
