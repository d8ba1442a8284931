#pragma once
// What the duel relay and the game's room layer agree on (header only, shared by both programs).
//
// Channel 0 carries control messages, one JSON object each with its kind in "op":
//   game -> relay: {"op":"search","channel":103..107,"id":..,"name":..,"country":..[,"room":code]}
//                  {"op":"cancel"}  {"op":"leave"}  {"op":"result","won":bool}
//   relay -> game: {"op":"matched","room":..,"first":bool,"rival":{"id":..,"name":..,"country":..}}
//                  {"op":"cancelled"}  {"op":"left","code":57}  {"op":"rival_left","code":55|56}
//                  {"op":"dropped","reason":"size"|"rate"|"no room"}
// Channel 1 carries the room's own messages, relayed unchanged to the partner only.
#include <cstddef>
#include <cstdint>

namespace rr::relay {

// Sent as the connect data; a game of another version is turned away with kDisconnectVersion.
inline constexpr std::uint32_t kProtocolVersion = 1;

inline constexpr std::uint8_t kControlChannel = 0;
inline constexpr std::uint8_t kRoomChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

// Quick-match queues: one per mode (100 + the mode's number), so two stakes never meet.
inline constexpr int kFirstQueue = 103;
inline constexpr int kLastQueue = 107;

// A room message longer than this is refused; so is a control message.
inline constexpr std::size_t kMaxRoomMessageBytes = 1024;
inline constexpr std::size_t kMaxControlBytes = 1024;
inline constexpr std::size_t kMaxNameLength = 24;
inline constexpr std::size_t kMaxIdLength = 64;
inline constexpr std::size_t kMaxRoomCodeLength = 32;

// Room messages per peer: a burst of this many, refilled at this rate per second.
inline constexpr double kRateBurst = 40;
inline constexpr double kRatePerSecond = 20;

// The room codes the game already knows: the rival left, the rival is missing, this player left.
inline constexpr int kEnemyLeft = 55;
inline constexpr int kEnemyMissing = 56;
inline constexpr int kLeftRoom = 57;

// Disconnect reasons (the data of an ENet disconnect).
inline constexpr std::uint32_t kDisconnectGoodbye = 1;
inline constexpr std::uint32_t kDisconnectVersion = 2;
inline constexpr std::uint32_t kDisconnectServerStopping = 3;

// A peer that answers nothing for this long is dropped and its partner told (milliseconds).
inline constexpr std::uint32_t kPeerTimeoutMinMs = 3000;
inline constexpr std::uint32_t kPeerTimeoutMaxMs = 6000;

}  // namespace rr::relay
