/*
 * Turns match messages into JSON text and back. On the way out, WritePacket stores the kind under
 * "header" and lets the Fill overload for that type add its members. On the way in, ReadPacket
 * checks the raw bytes, the JSON and the header, then ReadBody checks every expected member
 * against the limits, and the first fault drops the whole packet with a log line. Member names in
 * Fill and ReadBody must agree, and the order of the variant must follow the numbers of
 * PacketHeader. Floats travel as text in both directions.
 */
#include "net/MatchPackets.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonGuard.h"
#include "engine/Log.h"

namespace rr::net {

namespace {

using nlohmann::json;

// The first fault found while reading one packet; the packet is refused as a whole.
struct Reader {
    // Borrowed, not copied: the parsed object in ReadPacket has to outlive the reader.
    const json& object;
    std::string fault;

    // Returns false every time, so a check can record its fault and leave in one statement. Later
    // faults do not replace the first.
    bool Fail(std::string text) {
        if (fault.empty()) fault = std::move(text);
        return false;
    }

    // Null means the member is absent, and the fault is then already recorded. A member that is
    // present with the JSON value null still gives a valid pointer.
    const json* Member(const char* name) {
        auto it = object.find(name);
        if (it == object.end()) {
            Fail(std::string("missing \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }

    // Writes out only on success. The bounds must fit an int, since the final cast relies on them.
    // A number written as 5.0 is refused, because the JSON library stores it as a float.
    bool Int(const char* name, long long min, long long max, int& out) {
        const json* value = Member(name);
        if (!value) return false;
        if (!value->is_number_integer())
            return Fail(std::string("\"") + name + "\" is not a whole number: " + engine::QuoteJson(*value));
        long long number = 0;
        // The library keeps non-negative numbers as unsigned 64-bit values. They are compared with
        // max before the cast, because 18446744073709551615 would otherwise turn into -1 and the
        // log would rest on a wrong value.
        if (value->is_number_unsigned()) {
            auto u = value->get<unsigned long long>();
            if (u > static_cast<unsigned long long>(max))
                return Fail(std::string("\"") + name + "\" out of range: " + engine::QuoteJson(*value));
            number = static_cast<long long>(u);
        } else {
            number = value->get<long long>();
        }
        if (number < min || number > max)
            return Fail(std::string("\"") + name + "\" out of range: " + engine::QuoteJson(*value));
        out = static_cast<int>(number);
        return true;
    }

    // Floats travel as text; the whole text must be one finite number within [min, max].
    bool Float(const char* name, float min, float max, float& out) {
        const json* value = Member(name);
        if (!value) return false;
        if (!value->is_string())
            return Fail(std::string("\"") + name + "\" is not a number text: " + engine::QuoteJson(*value));
        const std::string& text = value->get_ref<const std::string&>();
        float number = 0;
        // from_chars ignores the locale and accepts neither leading spaces nor a plus sign. It
        // stops at the first character it cannot use, so "1,5" is caught by the comparison with
        // the end of the text. It does accept "inf" and "nan", hence the separate finite check.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            !std::isfinite(number))
            return Fail(std::string("\"") + name + "\" is not a finite number: " + engine::QuoteText(text));
        if (number < min || number > max)
            return Fail(std::string("\"") + name + "\" out of range: " + engine::QuoteText(text));
        out = number;
        return true;
    }

    // The same limit holds for each component on both sides of zero. If y or z fails, x has
    // already been written, so callers must discard the packet, as ReadBody does.
    bool Vector(const char* x, const char* y, const char* z, float limit, Vector3f& out) {
        return Float(x, -limit, limit, out.x) && Float(y, -limit, limit, out.y) &&
               Float(z, -limit, limit, out.z);
    }

    // The length is counted in bytes, not in characters.
    bool Text(const char* name, std::size_t maxLength, std::string& out) {
        const json* value = Member(name);
        if (!value) return false;
        if (!value->is_string())
            return Fail(std::string("\"") + name + "\" is not a text: " + engine::QuoteJson(*value));
        const std::string& text = value->get_ref<const std::string&>();
        if (text.size() > maxLength) return Fail(std::string("\"") + name + "\" is too long");
        out = text;
        return true;
    }

    bool Turn(int& out) { return Int("turn", 0, kMaxTurnNumber, out); }
};

// Checks the alphabet only: letters and hyphens pass, so "KR" and "zh-Hans" do, while "U1" does
// not. An empty text passes as well, and the length has already been limited by Reader::Text.
bool IsCountryCode(const std::string& code) {
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
    return true;
}

// Floats are stored as strings because Reader::Float refuses JSON numbers.
struct Writer {
    json object;
    void Float(const char* name, float value) { object[name] = FloatText(value); }
    void Vector(const char* x, const char* y, const char* z, const Vector3f& v) {
        Float(x, v.x);
        Float(y, v.y);
        Float(z, v.z);
    }
};

// There is one overload for each type in the variant. These two kinds consist of their header
// alone, so they add nothing.
void Fill(Writer&, const Packet_StartPacket&) {}
void Fill(Writer&, const Packet_LoadingCompelte&) {}
void Fill(Writer& w, const Packet_PlayerInfo& p) {
    w.object["rifleIndex"] = p.rifleIndex;
    w.object["bulletIndex"] = p.bulletIndex;
    w.object["armIndex"] = p.armIndex;
}
void Fill(Writer& w, const Packet_ChangeWeapon& p) {
    w.object["turn"] = p.turn;
    w.object["rifleIndex"] = p.rifleIndex;
    w.object["bulletIndex"] = p.bulletIndex;
    w.object["armIndex"] = p.armIndex;
}
void Fill(Writer& w, const Packet_StartWait& p) {
    w.object["turn"] = p.turn;
    w.Vector("windX", "windY", "windZ", p.wind);
}
void Fill(Writer& w, const Packet_EquipWeapon& p) {
    w.object["turn"] = p.turn;
}
void Fill(Writer& w, const Packet_EquipWeaponCancel& p) {
    w.object["turn"] = p.turn;
}
void Fill(Writer& w, const Packet_TurnTimeOut& p) {
    w.object["turn"] = p.turn;
}
void Fill(Writer& w, const Packet_MoveAim& p) {
    w.object["turn"] = p.turn;
    w.Vector("rotX", "rotY", "rotZ", p.rot);
}
void Fill(Writer& w, const Packet_ShootBullet& p) {
    w.object["turn"] = p.turn;
    w.Vector("rotX", "rotY", "rotZ", p.rot);
    w.Vector("hitX", "hitY", "hitZ", p.hit);
    w.Vector("boardX", "boardY", "boardZ", p.boardHit);
    w.object["point"] = p.point;
    w.Float("distance", p.distance);
}
void Fill(Writer& w, const Packet_EmoticonChat& p) {
    w.object["emoticonIndex"] = p.emoticonIndex;
}
void Fill(Writer& w, const FirstStartCheck_Packet& p) {
    w.object["checkNo"] = p.checkNo;
    w.object["countryCode"] = p.countryCode;
    // A missing URL is written as an explicit null. Leaving the member out would make ReadBody
    // refuse the packet.
    w.object["iconImageURL"] = p.iconImageURL ? json(*p.iconImageURL) : json(nullptr);
}

// The checks in a case are chained, so the first bad member ends the reading, and an empty result
// always comes with a recorded fault. Indexes run up to the count minus one: a rifleCount of 10
// accepts 0 to 9. Members that are not expected are ignored.
std::optional<Packet> ReadBody(PacketHeader header, Reader& r, const PacketLimits& limits) {
    switch (header) {
        case PacketHeader::StartPacket:
            return Packet_StartPacket{};
        case PacketHeader::LoadingComplete:
            return Packet_LoadingCompelte{};
        case PacketHeader::SendPlayerInfo: {
            Packet_PlayerInfo p;
            if (r.Int("rifleIndex", 0, limits.rifleCount - 1, p.rifleIndex) &&
                r.Int("bulletIndex", 0, limits.bulletCount - 1, p.bulletIndex) &&
                r.Int("armIndex", 0, limits.armCount - 1, p.armIndex))
                return p;
            return std::nullopt;
        }
        case PacketHeader::ChangeWeapon: {
            Packet_ChangeWeapon p;
            if (r.Turn(p.turn) && r.Int("rifleIndex", 0, limits.rifleCount - 1, p.rifleIndex) &&
                r.Int("bulletIndex", 0, limits.bulletCount - 1, p.bulletIndex) &&
                r.Int("armIndex", 0, limits.armCount - 1, p.armIndex))
                return p;
            return std::nullopt;
        }
        case PacketHeader::StartWait: {
            Packet_StartWait p;
            if (r.Turn(p.turn) && r.Vector("windX", "windY", "windZ", limits.maxWind, p.wind)) return p;
            return std::nullopt;
        }
        case PacketHeader::EquipWeapon: {
            Packet_EquipWeapon p;
            if (r.Turn(p.turn)) return p;
            return std::nullopt;
        }
        case PacketHeader::EquipWeaponCancel: {
            Packet_EquipWeaponCancel p;
            if (r.Turn(p.turn)) return p;
            return std::nullopt;
        }
        case PacketHeader::TurnTimeOut: {
            Packet_TurnTimeOut p;
            if (r.Turn(p.turn)) return p;
            return std::nullopt;
        }
        case PacketHeader::MoveAim: {
            Packet_MoveAim p;
            if (r.Turn(p.turn) && r.Vector("rotX", "rotY", "rotZ", limits.maxAngle, p.rot)) return p;
            return std::nullopt;
        }
        case PacketHeader::ShootBullet: {
            Packet_ShootBullet p;
            // The lower bound of -1 for distance lets through the value that stands for no
            // shoot-off. Angles, world positions and board positions each have their own limit.
            if (r.Turn(p.turn) && r.Vector("rotX", "rotY", "rotZ", limits.maxAngle, p.rot) &&
                r.Vector("hitX", "hitY", "hitZ", limits.maxWorldCoordinate, p.hit) &&
                r.Vector("boardX", "boardY", "boardZ", limits.maxBoardCoordinate, p.boardHit) &&
                r.Int("point", 0, limits.maxShotPoints, p.point) &&
                r.Float("distance", -1.0f, std::numeric_limits<float>::max(), p.distance))
                return p;
            return std::nullopt;
        }
        case PacketHeader::EmoticonChat: {
            Packet_EmoticonChat p;
            if (r.Int("emoticonIndex", 0, limits.emoticonCount - 1, p.emoticonIndex)) return p;
            return std::nullopt;
        }
        case PacketHeader::FirstStartCheckNo: {
            FirstStartCheck_Packet p;
            if (!r.Int("checkNo", 0, 2147483646LL, p.checkNo) ||
                !r.Text("countryCode", kMaxCountryCodeLength, p.countryCode))
                return std::nullopt;
            // Runs after the length check, so the text quoted in the log is at most
            // kMaxCountryCodeLength bytes long.
            if (!IsCountryCode(p.countryCode)) {
                r.Fail("\"countryCode\" is not a country code: " + engine::QuoteText(p.countryCode));
                return std::nullopt;
            }
            // Fetched directly first, to tell a missing member, which is a fault, from a null one,
            // which means no image. A value that is not null then goes through Text for its type
            // and length.
            const json* url = r.Member("iconImageURL");
            if (!url) return std::nullopt;
            if (!url->is_null()) {
                std::string text;
                if (!r.Text("iconImageURL", kMaxImageUrlLength, text)) return std::nullopt;
                p.iconImageURL = std::move(text);
            }
            return p;
        }
        // Size is listed among the enum's names, so a packet with the header "Size" gets this far
        // and has to be refused here.
        case PacketHeader::Size:
            break;
    }
    r.Fail("\"header\" names no packet: " + EnumName(header));
    return std::nullopt;
}

// Returns the empty result itself, so each refusal in ReadPacket is logged and returned in one
// statement.
std::optional<Packet> Drop(const std::string& why) {
    engine::Log::Warning("[NetworkManager] packet dropped: " + why);
    return std::nullopt;
}

}  // namespace

// Relies on each type standing in the variant at the position of its enum number: Packet_StartWait
// is the fourth alternative, index 3, and StartWait is 3. A new kind must be added at the same
// place in both lists.
PacketHeader HeaderOf(const Packet& packet) {
    return static_cast<PacketHeader>(packet.index());
}

// Seven significant digits without trailing zeros and with a point whatever the locale: 0.1f gives
// "0.1", 1234567.8f gives "1234568". The longest such text is far below 32 characters.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// Seven digits cannot tell all floats apart, so a value may change on the wire: 16777216 is
// written as "1.677722E+07" and read back as 16777220.
float RoundToWire(float value) {
    const std::string text = FloatText(value);
    float number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string WritePacket(const Packet& packet) {
    Writer w;
    w.object = json::object();
    w.object["header"] = EnumName(HeaderOf(packet));
    // The overload is chosen by the type held in the variant, and a type without a Fill does not
    // compile.
    std::visit([&](const auto& p) { Fill(w, p); }, packet);
    // dump() throws on text that is not valid UTF-8, so the strings in a packet must be UTF-8.
    return w.object.dump();
}

std::optional<Packet> ReadPacket(std::string_view bytes, const PacketLimits& limits) {
    if (bytes.size() > kMaxPacketBytes)
        return Drop("longer than " + std::to_string(kMaxPacketBytes) + " bytes");
    // Looks at the raw text, so a nesting problem is refused before any JSON tree is built.
    if (std::string problem = engine::JsonNestingProblem(bytes); !problem.empty()) return Drop(problem);
    // The last argument turns exceptions off; malformed text then gives a discarded value, tested
    // on the next line.
    json object = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (object.is_discarded()) return Drop("not JSON text");
    if (!object.is_object()) return Drop("not a JSON object");
    auto header = object.find("header");
    if (header == object.end()) return Drop("no \"header\"");
    if (!header->is_string()) return Drop("\"header\" is not a text");
    auto kind = ParseEnum<PacketHeader>(header->get_ref<const std::string&>());
    if (!kind) return Drop("unknown \"header\" " + engine::QuoteJson(*header));
    Reader reader{object, {}};
    auto packet = ReadBody(*kind, reader, limits);
    if (!packet) return Drop(EnumName(*kind) + ": " + reader.fault);
    return packet;
}

}  // namespace rr::net
