/*
 * Pairs room services within one process, without a network. CreateQuickMatch hands a service to
 * the hub, which seats it to wait or pairs it with the one already waiting under the same channel
 * and code. State and partner pointers change at once, while events wait in each service's own
 * queue until its Service() runs, so both sides must be serviced. Partners hold raw pointers to
 * each other, so a side that leaves, drops or is destroyed tells the other through PartnerGone.
 */
#include "platform/services/LoopbackRoom.h"

namespace rr::platform {

void LoopbackRoomHub::Search(LoopbackRoomService* service, int channel, const RoomPlayer& me,
                             const std::string& code) {
    auto key = std::make_pair(channel, code);
    auto it = waiting_.find(key);
    // A service that finds its own seat renews it instead of being paired with itself.
    if (it == waiting_.end() || it->second.service == service) {
        waiting_[key] = Seat{service, me};
        service->state_ = RoomState::Searching;
        return;
    }
    Seat first = it->second;
    waiting_.erase(it);
    const std::string room = "loop" + std::to_string(nextRoom_++);
    // Each side receives the other's card. If A waits on channel 101 and B searches there, A gets
    // "loop1", B's card and true, and B gets "loop1", A's card and false.
    first.service->Pair(service, RoomMatch{room, me, true});
    service->Pair(first.service, RoomMatch{room, first.player, false});
}

void LoopbackRoomHub::Forget(LoopbackRoomService* service) {
    for (auto it = waiting_.begin(); it != waiting_.end();)
        it = it->second.service == service ? waiting_.erase(it) : std::next(it);
}

LoopbackRoomService::LoopbackRoomService(std::shared_ptr<LoopbackRoomHub> hub, std::string providedId)
    : hub_(std::move(hub)), providedId_(std::move(providedId)) {}

LoopbackRoomService::~LoopbackRoomService() {
    if (partner_) partner_->PartnerGone(kEnemyLeft);
    hub_->Forget(this);
}

void LoopbackRoomService::CreateQuickMatch(int channel, const RoomPlayer& me, const std::string& roomCode) {
    if (state_ != RoomState::Idle) return;
    // The card carries this service's own id whatever the caller filled in, so the rival's card
    // matches the sender id given to onMessage.
    RoomPlayer card = me;
    card.providedId = providedId_;
    hub_->Search(this, channel, card, roomCode);
}

void LoopbackRoomService::CancelSearch() {
    // Fixed at the time of the call: once paired, the room is kept and the answer is true, even if
    // the room ends before the event is delivered.
    const bool matched = state_ == RoomState::InRoom;
    if (!matched) {
        hub_->Forget(this);
        state_ = RoomState::Idle;
    }
    Post([this, matched] {
        if (events_.onSearchCancelAnswered) events_.onSearchCancelAnswered(matched);
    });
}

void LoopbackRoomService::SendMessageToAll(std::string_view data) {
    if (!partner_) {
        Post([this] {
            if (events_.onDropped) events_.onDropped("no room");
        });
        return;
    }
    LoopbackRoomService* to = partner_;
    // Queued on the receiver, with the bytes copied because the caller's view may be gone by the
    // time they are delivered.
    to->Post([to, sender = providedId_, bytes = std::string(data)] {
        if (to->events_.onMessage) to->events_.onMessage(sender, bytes);
    });
}

void LoopbackRoomService::LeaveRoom() {
    hub_->Forget(this);
    if (partner_) partner_->PartnerGone(kEnemyLeft);
    partner_ = nullptr;
    state_ = RoomState::Idle;
    Post([this] {
        if (events_.onLeftRoom) events_.onLeftRoom();
    });
}

void LoopbackRoomService::DropConnection() {
    hub_->Forget(this);
    if (partner_) partner_->PartnerGone(kEnemyMissing);
    partner_ = nullptr;
    state_ = RoomState::Idle;
    Post([this] {
        if (events_.onLeftRoom) events_.onLeftRoom();
    });
}

void LoopbackRoomService::Pair(LoopbackRoomService* partner, const RoomMatch& match) {
    partner_ = partner;
    state_ = RoomState::InRoom;
    Post([this, match] {
        if (events_.onMatched) events_.onMatched(match);
        if (events_.onRoomConnected) events_.onRoomConnected(true);
    });
}

// Clears only this side and never calls back, so the two partners cannot recurse; the caller
// resets its own pointer.
void LoopbackRoomService::PartnerGone(int code) {
    partner_ = nullptr;
    state_ = RoomState::Idle;
    Post([this, code] {
        if (events_.onPeerLeft) events_.onPeerLeft(code);
    });
}

void LoopbackRoomService::Service() {
    // Events posted while delivering wait for the next frame.
    std::deque<std::function<void()>> now;
    now.swap(pending_);
    for (auto& event : now)
        event();
}

}  // namespace rr::platform
