#include "platform/services/RoomService.h"

#include "engine/Engine.h"

namespace rr::platform {
namespace {
struct RoomSlot {
    std::unique_ptr<RoomService> service;
};
std::unique_ptr<RoomService>& Slot() {
    return engine::Engine::Current().Service<RoomSlot>().service;
}
}  // namespace

RoomService& RoomService::Get() {
    if (!Slot()) Slot() = std::make_unique<NoRoomService>();
    return *Slot();
}

void RoomService::Install(std::unique_ptr<RoomService> service) {
    Slot() = std::move(service);
}

void NoRoomService::CancelSearch() {
    searching_ = false;
    cancelAnswerDue_ = true;
}

void NoRoomService::Service() {
    // Answered on the next frame, as a real server would, so callers never re-enter themselves.
    if (cancelAnswerDue_) {
        cancelAnswerDue_ = false;
        if (events_.onSearchCancelAnswered) events_.onSearchCancelAnswered(false);
    }
}

}  // namespace rr::platform
