/*
 * Chooses the duel relay's address and installs the room service that goes with it, or one for
 * playing without a relay.
 */
#include "app/RoomServer.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/services/EnetRoom.h"
#include "platform/services/RoomService.h"

namespace rr::app {

bool InstallRoomService(const Options& options, std::string& error) {
    std::string text = !options.relay.empty() ? options.relay : options.server;
    // Read only when both options are empty; an engine must be current by then.
    if (text.empty()) text = engine::Engine::Current().preferences().GetString(kRoomServerKey);
    if (text.empty()) {
        platform::RoomService::Install(std::make_unique<platform::NoRoomService>());
        return true;
    }
    // An unreadable address still installs NoRoomService, so a service is in place even when the
    // result is false.
    auto address = platform::ParseRoomServerAddress(text);
    if (!address) {
        error = "the duel relay needs host:port, not " + text;
        platform::RoomService::Install(std::make_unique<platform::NoRoomService>());
        return false;
    }
    engine::Log::Info("[GameServices] duel relay " + address->host + ":" + std::to_string(address->port));
    platform::RoomService::Install(std::make_unique<platform::EnetRoomService>(*address));
    return true;
}

}  // namespace rr::app
