// Saves written by earlier builds must keep reading: the fixture under fixtures/ was written once, with the
// committed test keys, and must decode to the same profile and settings however the code changes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "profile/Prefs.h"
#include "profile/ProfileFixture.h"
#include "profile/SavedProfileFixture.h"
#include "profile/StoreTestHelpers.h"

namespace rr::test {
namespace {

using namespace std::chrono;

std::string FixtureRecordText() {
    std::string text = ReadWholeFile(SavedProfileFixtureDir() / "saved-profile.b64");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The fixture's profile, field by field, as the generator wrote it.
void ExpectFixtureProfile(const UserInfo& user) {
    EXPECT_EQ(user.level, 7);
    EXPECT_EQ(user.expValue, 1234);
    std::vector<int> durability(32, -1);
    durability[0] = 100;
    durability[1] = 37;
    durability[3] = 0;
    durability[4] = 250;
    EXPECT_EQ(user.riffleDurability, durability);
    std::vector<int> bullets(32, 0);
    bullets[0] = 100;
    bullets[3] = 40;
    bullets[31] = 7;
    EXPECT_EQ(user.bulletCount, bullets);
    std::vector<bool> arm(32, false);
    arm[0] = true;
    arm[2] = true;
    EXPECT_EQ(user.arm, arm);
    EXPECT_EQ(user.currentRiffleIndex, 4);
    EXPECT_EQ(user.currentBulletIndex, 3);
    EXPECT_EQ(user.currentArmIndex, 2);
    EXPECT_EQ(user.currentMedalTypes,
              (std::vector<MedalType>{MedalType::GoldMedal, MedalType::SilverMedal, MedalType::BronzeMedal,
                                      MedalType::Size, MedalType::Size}));
    EXPECT_TRUE(user.isAutoRepair);
    EXPECT_EQ(user.currentStageIndex, 3);
    EXPECT_EQ(user.gold, 98765);
    EXPECT_EQ(user.cash, 321);
    EXPECT_EQ(user.noWindItemCount, 4);
    EXPECT_EQ(user.zoomItemCount, 2);
    EXPECT_EQ(user.countryCode, "KR");
    EXPECT_EQ(user.firstStagePoint, 10);
    EXPECT_TRUE(user.firstMissShot);
    EXPECT_EQ(user.battleStackPoint, 0);
    // Binary dates: UTC ticks with the UTC flag (bit 62) set.
    EXPECT_EQ(user.showRewardVideoTime, 638'199'090'000'000'000LL | BinaryDate::utcFlag);
    EXPECT_EQ(user.GetShowRewardVideoTime(),
              time_point_cast<DateTicks>(sys_days{2023y / May / 17} + 8h + 30min));
    EXPECT_EQ(
        user.GetSaveDateTime(),
        time_point_cast<DateTicks>(sys_days{2024y / February / 29} + 23h + 59min + 59s) + DateTicks(1234567));
    EXPECT_EQ(user.userUUID, "3f2a9c1e-5b7d-4e8f-a0b1-c2d3e4f50042");
    std::vector<bool> package(32, false);
    package[1] = true;
    EXPECT_EQ(user.package, package);
    std::vector<int> best(32, 0);
    best[0] = 1500;
    best[1] = 2750;
    best[31] = 99;
    EXPECT_EQ(user.singleModeBestScore, best);
    EXPECT_EQ(user.GetTotalSingleModeScore(), 4349);
    EXPECT_EQ(user.battleStackPointTypeLong, 5'000'000'000LL);
}

class SavedProfileTest : public ProfileTest {
  protected:
    // The fixture's store becomes this test's preference file before anything reads it.
    void UseFixtureStore() {
        std::filesystem::copy_file(SavedProfileFixtureDir() / "prefs.json", dataDir / "prefs.json",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(engine.preferences().file(), dataDir / "prefs.json");
    }
};

TEST_F(SavedProfileTest, RecordDecodesToTheSavedFields) {
    auto user = Serializer::Deserialize<UserInfo>(std::string_view(FixtureRecordText()));
    ASSERT_TRUE(user.has_value());
    ExpectFixtureProfile(*user);
}

TEST_F(SavedProfileTest, TodaysSerializerWritesTheSameRecord) {
    // Cloud copies are read by other installs, some of them older: the bytes themselves must not drift.
    const std::string text = FixtureRecordText();
    auto user = Serializer::Deserialize<UserInfo>(std::string_view(text));
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(Serializer::ObjectToStringSerialize(*user), text);
    auto bytes = SecurityPlayerPrefs::FromBase64(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(Serializer::ObjectToByteArraySerialize(*user), *bytes);
    auto fromBytes = Serializer::Deserialize<UserInfo>(std::span<const std::uint8_t>(*bytes));
    ASSERT_TRUE(fromBytes.has_value());
    ExpectFixtureProfile(*fromBytes);
}

TEST_F(SavedProfileTest, StoreFileReadsBackProfileAndSettings) {
    TestStoreKeys keys;
    UseFixtureStore();

    std::string stored;
    ASSERT_EQ(SecurityPlayerPrefs::ReadString(UserInfo::saveKey, stored), SecurityPlayerPrefs::Entry::Valid);
    EXPECT_EQ(stored, FixtureRecordText());

    EXPECT_FALSE(Prefs::GetBoolean(PrefsKeys::SettingBGM, true));
    EXPECT_TRUE(Prefs::GetBoolean(PrefsKeys::SettingSFX, false));
    EXPECT_TRUE(Prefs::GetBoolean(PrefsKeys::Vibrate, false));
    EXPECT_EQ(Prefs::GetString(PrefsKeys::Language, "English"), "Korean");
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0), 3);

    // The game's own load path takes the saved profile as it is, without setting anything aside.
    user().LoadData();
    ASSERT_NE(Common::mainUserInfo, nullptr);
    ExpectFixtureProfile(*Common::mainUserInfo);
    EXPECT_EQ(DamagedSideFiles(), 0);
}

TEST_F(SavedProfileTest, EveryKeyOfTheStoreMatters) {
    // The fixture really is encrypted and checked with the test keys: changing any one value loses what it
    // guards, so a store read with the wrong keys cannot pass for a good one.
    struct Case {
        const char* what;
        void (*change)(StoreSecrets::Values&);
        bool profileFound;  // the hashed entry name still matches
        bool profileReads;
        bool settingsRead;
    } cases[] = {
        {"salt", [](StoreSecrets::Values& v) { v.salt[7] ^= 1; }, false, false, true},
        {"pass phrase A", [](StoreSecrets::Values& v) { v.passPhraseA[0] = 'f'; }, false, false, true},
        {"pass phrase B", [](StoreSecrets::Values& v) { v.passPhraseB[0] = '0'; }, true, false, true},
        {"private key", [](StoreSecrets::Values& v) { v.privateKey[0] = 'X'; }, true, true, false},
        {"salt words",
         [](StoreSecrets::Values& v) {
             for (auto& word : v.saltWords)
                 word += "!";
         },
         true, true, false},
    };
    UseFixtureStore();
    for (const auto& c : cases) {
        StoreSecrets::Values values = FixtureKeys();
        c.change(values);
        TestStoreKeys keys(values);
        std::string stored;
        auto entry = SecurityPlayerPrefs::ReadString(UserInfo::saveKey, stored);
        EXPECT_EQ(entry != SecurityPlayerPrefs::Entry::Missing, c.profileFound) << c.what;
        EXPECT_EQ(entry == SecurityPlayerPrefs::Entry::Valid, c.profileReads) << c.what;
        EXPECT_EQ(Prefs::GetString(PrefsKeys::Language, "English") == "Korean", c.settingsRead) << c.what;
        EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) == 3, c.settingsRead) << c.what;
    }
}

}  // namespace
}  // namespace rr::test
