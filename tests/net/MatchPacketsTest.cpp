/*
 * Checks the text form of match packets in both directions. WritePacket makes a JSON object whose
 * "header" names the kind and whose floats are written as text; ReadPacket turns such text back
 * into a packet, or returns nothing and logs why. Value bounds come from a PacketLimits that
 * callers may pass in. The tests are independent of each other, except that one changes the
 * process-wide locale and must put it back.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "net/MatchPackets.h"

using namespace rr::net;

namespace {

// A shot with every member filled. The distance fits boardHit: the square root of 0.01² + 0.02² is
// 0.0223607. Each float has at most seven significant digits, so writing it as text and reading it
// back loses nothing.
Packet_ShootBullet SampleShot() {
    Packet_ShootBullet shot;
    shot.turn = 5;
    shot.rot = {12.5f, -3.25f, 0.0f};
    shot.hit = {0.125f, 1.5f, 120.0f};
    shot.boardHit = {0.01f, -0.02f, 0.0f};
    shot.point = 9;
    shot.distance = 0.0223607f;
    return shot;
}

}  // namespace

TEST(MatchPackets, EveryKindSurvivesWritingAndReading) {
    // Several values sit right at the edge of what the reader accepts: emoticon 7, rifle index 9
    // and check number 2147483646 pass here, while 8, 10 and 2147483647 are refused further down.
    // The last two entries cover the optional image address, absent and present.
    const Packet packets[] = {
        Packet_StartPacket{},
        Packet_PlayerInfo{9, 7, 7},
        Packet_LoadingCompelte{},
        Packet_StartWait{3, {1.5f, -0.25f, 0.0f}},
        Packet_EquipWeapon{4},
        Packet_EquipWeaponCancel{4},
        Packet_MoveAim{4, {-10.5f, 359.0f, 0.001f}},
        SampleShot(),
        Packet_EmoticonChat{7},
        Packet_TurnTimeOut{6},
        Packet_ChangeWeapon{2, 1, 2, 3},
        FirstStartCheck_Packet{2147483646, "KR", std::nullopt},
        FirstStartCheck_Packet{0, "US", std::string("http://example.invalid/a.png")},
    };
    for (const Packet& packet : packets) {
        const std::string text = WritePacket(packet);
        auto back = ReadPacket(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Exact equality holds only because these floats survive seven-digit text. A value such as
        // 1/3 would come back slightly changed.
        EXPECT_EQ(*back, packet) << text;
        EXPECT_LE(text.size(), kMaxPacketBytes);
    }
}

TEST(MatchPackets, HeaderCarriesTheKindNameAndFloatsTravelAsText) {
    auto json = nlohmann::json::parse(WritePacket(SampleShot()));
    EXPECT_EQ(json["header"], "ShootBullet");
    // Floats are JSON strings while whole numbers such as point stay JSON numbers. The reader
    // insists on this difference and refuses a float sent as a bare number.
    EXPECT_EQ(json["rotX"], "12.5");
    EXPECT_EQ(json["rotY"], "-3.25");
    EXPECT_EQ(json["point"], 9);
    auto info = nlohmann::json::parse(WritePacket(FirstStartCheck_Packet{5, "KR", std::nullopt}));
    EXPECT_TRUE(info["iconImageURL"].is_null());
    EXPECT_EQ(info["header"], "FirstStartCheckNo");
}

TEST(MatchPackets, FloatTextHasSevenDigitsAndAnExponentForExtremes) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {12.5f, "12.5"},
        {1.5e-05f, "1.5E-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1.0f / 3.0f, "0.3333333"},
        {-2.0f, "-2"},
        {0.0f, "0"},
    };
    // The cases bracket the switch to an exponent. 1234567 fits in seven digits and stays plain,
    // while 12345678 needs eight and is rounded to 1.234568E+07. On the small side 0.0001 stays
    // plain and 0.000015 becomes 1.5E-05.
    for (const auto& c : cases)
        EXPECT_EQ(FloatText(c.value), c.text) << c.value;
    // What the receiver reads is what the sender settles with.
    EXPECT_EQ(RoundToWire(1.0f / 3.0f), std::stof("0.3333333"));
    // The largest float must still be finite after rounding. Seven digits give 3.402823E+38, just
    // below the maximum; rounding up to 3.402824E+38 would overflow when read.
    EXPECT_EQ(RoundToWire(std::numeric_limits<float>::max()), std::stof("3.402823E+38"));
}

// Parsers that follow the C locale stop at the point when the decimal sign is a comma, so "12.5"
// would be read as 12.
TEST(MatchPackets, FloatsAreReadTheSameUnderACommaLocale) {
    // A null argument only asks for the current locale. The answer is copied into a string at
    // once, because later setlocale calls may overwrite the buffer it points to.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    auto packet = ReadPacket(R"({"header":"MoveAim","turn":1,"rotX":"12.5","rotY":"0","rotZ":"-1E-05"})");
    // Restored before any assertion: ASSERT_TRUE returns from the test on failure and would leave
    // the comma locale on for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(packet.has_value());
    auto& aim = std::get<Packet_MoveAim>(*packet);
    EXPECT_EQ(aim.rot.x, 12.5f);
    EXPECT_EQ(aim.rot.z, -1e-05f);
    if (!comma) GTEST_LOG_(INFO) << "no comma locale installed; read under the C locale only";
}

// One bad member drops the whole packet, and the log must name the cause. Some inputs aim at
// particular traps: 18446744073709551615 is the largest unsigned 64-bit number and would become -1
// if cast to a signed one, 1e39 is beyond the float range, "1,5" and " 1" would be partly or
// leniently read by common parsers, and the byte 0xff never occurs in valid UTF-8. An image
// address may be null but may not be left out.
TEST(MatchPackets, ReaderRefusesBadPacketsWholeAndSaysWhy) {
    // This text alone is as long as the limit, so the packet built around it is too long by the
    // size of its other members.
    const std::string longName(kMaxPacketBytes, 'x');
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"{}", "no \"header\""},
        {R"({"header":7})", "\"header\" is not a text"},
        {R"({"header":"Jump"})", "unknown \"header\""},
        {R"({"header":"Size"})", "names no packet"},
        {R"({"header":"EmoticonChat","emoticonIndex":8})", "out of range"},
        {R"({"header":"EmoticonChat","emoticonIndex":-1})", "out of range"},
        {R"({"header":"EmoticonChat","emoticonIndex":1.0})", "not a whole number"},
        {R"({"header":"EmoticonChat","emoticonIndex":"1"})", "not a whole number"},
        {R"({"header":"EmoticonChat","emoticonIndex":18446744073709551615})", "out of range"},
        {R"({"header":"EmoticonChat"})", "missing \"emoticonIndex\""},
        {R"({"header":"SendPlayerInfo","rifleIndex":10,"bulletIndex":0,"armIndex":0})", "\"rifleIndex\" out"},
        {R"({"header":"SendPlayerInfo","rifleIndex":0,"bulletIndex":0})", "missing \"armIndex\""},
        {R"({"header":"StartWait","turn":1,"windX":"nan","windY":"0","windZ":"0"})", "not a finite"},
        {R"({"header":"StartWait","turn":1,"windX":"inf","windY":"0","windZ":"0"})", "not a finite"},
        {R"({"header":"StartWait","turn":1,"windX":"1e39","windY":"0","windZ":"0"})", "not a finite"},
        {R"({"header":"StartWait","turn":1,"windX":"1,5","windY":"0","windZ":"0"})", "not a finite"},
        {R"({"header":"StartWait","turn":1,"windX":" 1","windY":"0","windZ":"0"})", "not a finite"},
        {R"({"header":"StartWait","turn":1,"windX":"","windY":"0","windZ":"0"})", "not a finite"},
        {R"({"header":"StartWait","turn":1,"windX":1.5,"windY":"0","windZ":"0"})", "not a number text"},
        {R"({"header":"StartWait","turn":1,"windX":"500","windY":"0","windZ":"0"})", "out of range"},
        {R"({"header":"StartWait","turn":1001,"windX":"0","windY":"0","windZ":"0"})",
         "\"turn\" out of range"},
        {R"({"header":"StartWait","windX":"0","windY":"0","windZ":"0"})", "missing \"turn\""},
        {R"({"header":"TurnTimeOut","turn":-1})", "\"turn\" out of range"},
        {R"({"header":"ShootBullet","turn":1,"rotX":"0","rotY":"0","rotZ":"0","hitX":"0","hitY":"0","hitZ":"1e6",)"
         R"("boardX":"0","boardY":"0","boardZ":"0","point":1,"distance":"1"})",
         "\"hitZ\" out of range"},
        {R"({"header":"ShootBullet","turn":1,"rotX":"0","rotY":"0","rotZ":"0","hitX":"0","hitY":"0","hitZ":"1",)"
         R"("boardX":"0","boardY":"0","boardZ":"0","point":101,"distance":"1"})",
         "\"point\" out of range"},
        {R"({"header":"ShootBullet","turn":1,"rotX":"0","rotY":"0","rotZ":"0","hitX":"0","hitY":"0","hitZ":"1",)"
         R"("boardX":"0","boardY":"0","boardZ":"0","point":1,"distance":"-2"})",
         "\"distance\" out of range"},
        {R"({"header":"FirstStartCheckNo","checkNo":2147483647,"countryCode":"KR","iconImageURL":null})",
         "\"checkNo\" out of range"},
        {R"({"header":"FirstStartCheckNo","checkNo":1,"countryCode":"K|R","iconImageURL":null})",
         "not a country code"},
        {R"({"header":"FirstStartCheckNo","checkNo":1,"countryCode":"KR"})", "missing \"iconImageURL\""},
        {R"({"header":"FirstStartCheckNo","checkNo":1,"countryCode":"KR","iconImageURL":3})", "not a text"},
        {R"({"header":"EmoticonChat","emoticonIndex":1,"pad":")" + longName + "\"}", "longer than 1024"},
        {std::string(100, '[') + std::string(100, ']'), "nest"},
        {"{\"header\":\"Load\xff\"}", "not JSON"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a reason logged for an earlier input cannot satisfy a
        // later check.
        rr::engine::LogCapture log;
        EXPECT_FALSE(ReadPacket(c.text).has_value()) << c.text;
        EXPECT_TRUE(log.Contains("[NetworkManager] packet dropped")) << c.text;
        // The reason is looked for as part of the log, so the table holds just enough of each
        // message to tell the causes apart.
        EXPECT_TRUE(log.Contains(c.reason)) << c.text << " should say " << c.reason;
    }
}

TEST(MatchPackets, AnUnknownHeaderNameIsReportedAsTheEnumerationParserDoes) {
    rr::engine::LogCapture log;
    EXPECT_FALSE(ReadPacket(R"({"header":"Jump"})"));
    // This message comes in addition to the reader's own reason: the same input must also log
    // unknown "header" in the table above.
    EXPECT_TRUE(log.Contains("Not found Enum-Value : PacketHeader"));
}

TEST(MatchPackets, LimitsFollowTheLoadedTables) {
    // Index 12 is too high for the default limits. The limit is a count and indexes start at 0, so
    // a rifleCount of 13 makes 12 the highest index allowed.
    const std::string text = R"({"header":"SendPlayerInfo","rifleIndex":12,"bulletIndex":0,"armIndex":0})";
    EXPECT_FALSE(ReadPacket(text));
    PacketLimits wide;
    wide.rifleCount = 13;
    EXPECT_TRUE(ReadPacket(text, wide));
}

TEST(MatchPackets, MembersInAnyOrderAndExtraMembersAreAccepted) {
    auto packet =
        ReadPacket(R"({"armIndex":2,"note":"x","bulletIndex":1,"header":"SendPlayerInfo","rifleIndex":0})");
    ASSERT_TRUE(packet);
    // The expected order is rifle, bullet, arm, although the text names them in another order. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(std::get<Packet_PlayerInfo>(*packet), (Packet_PlayerInfo{0, 1, 2}));
}
