/*
 * Gates, logs and routes the match packets. Outgoing packets are turned into text and sent while
 * the channel is active; incoming text is read against the limits, checked against the current
 * turn and passed to the handler stored at its header's index. The owner has to keep the
 * connection flags and the turn number up to date, since both directions depend on them.
 */
#include "net/PacketChannel.h"

#include "engine/Log.h"
#include "platform/services/RoomService.h"

namespace rr::net {

namespace {

// The turn a turn message belongs to; none for the kinds that may come at any time.
std::optional<int> TurnOf(const Packet& packet) {
    return std::visit(
        [](const auto& p) -> std::optional<int> {
            // Decided at compile time for each packet kind: a kind with a member called turn is
            // checked against the current turn, so adding such a member to a packet puts it under
            // that check.
            if constexpr (requires { p.turn; })
                return p.turn;
            else
                return std::nullopt;
        },
        packet);
}

}  // namespace

PacketChannel::PacketChannel(platform::RoomService* room) : room_(room) {
    // Every kind starts with a handler that does nothing, so a kind nobody listens to is not an error.
    for (auto& handler : handlers_)
        handler = [](const Packet&) {};
}

void PacketChannel::SetEventRecvFunction(PacketHeader header, Handler handler) {
    const auto index = static_cast<std::size_t>(header);
    // PacketHeader::Size and anything beyond it has no slot and is ignored.
    if (index >= handlers_.size()) return;
    handlers_[index] = std::move(handler);
}

bool PacketChannel::SendPacket(const Packet& packet) {
    if (!active()) return false;
    const std::string text = WritePacket(packet);
    engine::Log::Info("[NetworkManager] SendPacket(" + std::to_string(text.size()) + ")> " + text);
    (room_ ? *room_ : platform::RoomService::Get()).SendMessageToAll(text);
    return true;
}

bool PacketChannel::SendMoveAim(const Vector3f& rotation, double now) {
    // After an aim sent at 10.0, one at 10.2 is refused and one at 10.25 goes out. The starting
    // value of -1e9 lets the first aim through.
    if (now - lastMoveAim_ < kMoveAimInterval) return false;
    if (!SendPacket(Packet_MoveAim{turn_, rotation})) return false;
    // Moved on only after a real send, so a refused one does not use up the interval.
    lastMoveAim_ = now;
    return true;
}

void PacketChannel::OnRealTimeMessageReceived(const std::string& senderId, std::string_view data,
                                              double now) {
    if (!active()) return;
    auto packet = ReadPacket(data, limits_);
    if (!packet) return;
    // Set before the turn check, so a message dropped for its turn still proves the rival is
    // there; unreadable text does not.
    lastHeard_ = now;
    if (auto turn = TurnOf(*packet); turn && *turn != turn_) {
        engine::Log::Warning("[NetworkManager] " + EnumName(HeaderOf(*packet)) + " of turn " +
                             std::to_string(*turn) + " from " + engine::QuoteText(senderId) +
                             " dropped in turn " + std::to_string(turn_));
        return;
    }
    const Handler& handler = handlers_[static_cast<std::size_t>(HeaderOf(*packet))];
    // SetEventRecvFunction may have stored an empty function, and calling one would throw.
    if (!handler) {
        engine::Log::Error("[NetworkManager] not found packetHeader : " + EnumName(HeaderOf(*packet)));
        return;
    }
    handler(*packet);
}

}  // namespace rr::net
