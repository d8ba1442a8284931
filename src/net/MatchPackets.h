#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/EnumNames.h"

// The messages two games exchange during an online match: one JSON object per packet, its kind in
// "header" (the PacketHeader name). Every packet that arrives goes through ReadPacket, which takes all of
// it or none of it.

namespace rr::net {

enum class PacketHeader : int {
    StartPacket = 0,         // never sent; a received one reaches the do-nothing handler
    SendPlayerInfo = 1,      // the sender's equipment, after the start numbers
    LoadingComplete = 2,     // the sender's map has loaded
    StartWait = 3,           // the shooter's turn begins, with its wind
    EquipWeapon = 4,         // the shooter raised the rifle
    EquipWeaponCancel = 5,   // the shooter lowered it
    MoveAim = 6,             // the shooter's aim, at most four times a second
    ShootBullet = 7,         // the shooter's settled shot
    EmoticonChat = 8,        // an emoticon for the rival's panel
    TurnTimeOut = 9,         // the shooter's turn clock ran out
    ChangeWeapon = 10,       // the sender changed equipment in the match
    FirstStartCheckNo = 11,  // the start number and country
    Size = 12,               // count; never a packet
};

struct Vector3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3f&) const = default;
};

// One room message is at most this long; a longer one is refused unread.
inline constexpr std::size_t kMaxPacketBytes = 1024;
// Turns of one match: three sets of four shots, then shoot-off exchanges; far more is a corrupt counter.
inline constexpr int kMaxTurnNumber = 1000;
inline constexpr std::size_t kMaxCountryCodeLength = 8;
inline constexpr std::size_t kMaxImageUrlLength = 512;

// What the receiver accepts. The equipment counts default to the shipped tables; the match may set them
// from the loaded ones.
struct PacketLimits {
    int rifleCount = 10;
    int bulletCount = 8;
    int armCount = 8;
    int emoticonCount = 8;
    int maxShotPoints = 100;
    float maxWind = 100.0f;   // any component of a turn's wind
    float maxAngle = 720.0f;  // Euler angles in degrees
    float maxWorldCoordinate = 10000.0f;
    float maxBoardCoordinate = 100.0f;  // a hit on the struck board, in the board's own frame
};

struct Packet_PlayerInfo {
    int rifleIndex = 0, bulletIndex = 0, armIndex = 0;
    bool operator==(const Packet_PlayerInfo&) const = default;
};
struct Packet_ChangeWeapon {
    int turn = 0;
    int rifleIndex = 0, bulletIndex = 0, armIndex = 0;
    bool operator==(const Packet_ChangeWeapon&) const = default;
};
struct Packet_LoadingCompelte {
    bool operator==(const Packet_LoadingCompelte&) const = default;
};
struct Packet_StartPacket {
    bool operator==(const Packet_StartPacket&) const = default;
};
// Turn messages carry the turn number they belong to, so a late or replayed one can be told apart.
struct Packet_StartWait {
    int turn = 0;
    Vector3f wind;
    bool operator==(const Packet_StartWait&) const = default;
};
struct Packet_EquipWeapon {
    int turn = 0;
    bool operator==(const Packet_EquipWeapon&) const = default;
};
struct Packet_EquipWeaponCancel {
    int turn = 0;
    bool operator==(const Packet_EquipWeaponCancel&) const = default;
};
struct Packet_MoveAim {
    int turn = 0;
    Vector3f rot;
    bool operator==(const Packet_MoveAim&) const = default;
};
// The shooter's game decides the shot; the receiver settles with these values and replays the flight only
// for the picture.
struct Packet_ShootBullet {
    int turn = 0;
    Vector3f rot;
    Vector3f hit;         // where the bullet strikes, in the range's frame
    Vector3f boardHit;    // the same point in the struck board's own frame
    int point = 0;        // points scored
    float distance = -1;  // shoot-off distance from the centre; -1 outside a shoot-off
    bool operator==(const Packet_ShootBullet&) const = default;
};
struct Packet_EmoticonChat {
    int emoticonIndex = 0;
    bool operator==(const Packet_EmoticonChat&) const = default;
};
struct Packet_TurnTimeOut {
    int turn = 0;
    bool operator==(const Packet_TurnTimeOut&) const = default;
};
struct FirstStartCheck_Packet {
    int checkNo = 0;  // [0, 2147483647)
    std::string countryCode;
    std::optional<std::string> iconImageURL;  // never filled by this game; null on the wire
    bool operator==(const FirstStartCheck_Packet&) const = default;
};

using Packet =
    std::variant<Packet_StartPacket, Packet_PlayerInfo, Packet_LoadingCompelte, Packet_StartWait,
                 Packet_EquipWeapon, Packet_EquipWeaponCancel, Packet_MoveAim, Packet_ShootBullet,
                 Packet_EmoticonChat, Packet_TurnTimeOut, Packet_ChangeWeapon, FirstStartCheck_Packet>;

PacketHeader HeaderOf(const Packet& packet);

// The JSON text of one packet (floats as text with at most 7 significant digits, "." as the separator).
std::string WritePacket(const Packet& packet);

// A float as the wire writes it ("12.5", "1.5E-05"), and its value as the receiver will read it. The
// shooter settles with the rounded value so both games compare the same numbers.
std::string FloatText(float value);
float RoundToWire(float value);

// The one reader of received bytes: the packet, or none with the reason logged (nothing is applied).
std::optional<Packet> ReadPacket(std::string_view bytes, const PacketLimits& limits = {});

}  // namespace rr::net

namespace rr {
template <>
struct EnumTraits<net::PacketHeader> {
    using E = net::PacketHeader;
    static constexpr std::string_view typeName = "PacketHeader";
    static constexpr std::array entries = {
        RR_ENUM_ENTRY(E, StartPacket), RR_ENUM_ENTRY(E, SendPlayerInfo), RR_ENUM_ENTRY(E, LoadingComplete),
        RR_ENUM_ENTRY(E, StartWait),   RR_ENUM_ENTRY(E, EquipWeapon),    RR_ENUM_ENTRY(E, EquipWeaponCancel),
        RR_ENUM_ENTRY(E, MoveAim),     RR_ENUM_ENTRY(E, ShootBullet),    RR_ENUM_ENTRY(E, EmoticonChat),
        RR_ENUM_ENTRY(E, TurnTimeOut), RR_ENUM_ENTRY(E, ChangeWeapon),   RR_ENUM_ENTRY(E, FirstStartCheckNo),
        RR_ENUM_ENTRY(E, Size),
    };
};
}  // namespace rr
