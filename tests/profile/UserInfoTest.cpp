/*
 * Checks the player profile in UserInfo: creating, saving and loading it, migrating old data, and
 * the rules for money, purchases, wear, repair, experience and stored dates. A typical test sets
 * fields directly on the profile in use, calls one method, and compares the result in memory with
 * the copy read back through Saved(). LogCapture counts saves, so it is created after any setup
 * that saves. LoadData may put another object into Common::mainUserInfo, so values are read
 * through user() again afterwards. Expected prices, stages and bonuses depend on the fixture's
 * data.
 */
#include "profile/UserInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Preferences.h"
#include "profile/ProfileFixture.h"
#include "profile/StoreTestHelpers.h"

namespace rr::test {
namespace {

using namespace std::chrono;

class UserInfoTest : public ProfileTest {};

TEST_F(UserInfoTest, FreshObjectHasFullItemArraysAndABronzeMedalPerStage) {
    // A merely constructed object is not a starter profile: its durabilities are 0 and its medals
    // Bronze, while Init sets unowned rifles to -1 and medals to Size.
    UserInfo fresh;
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.riffleDurability, std::vector<int>(32, 0));
    EXPECT_EQ(fresh.arm, std::vector<bool>(32, false));
    EXPECT_EQ(fresh.package.size(), 32u);
    EXPECT_EQ(fresh.singleModeBestScore.size(), 32u);
    EXPECT_EQ(fresh.currentMedalTypes, std::vector<MedalType>(5, MedalType::BronzeMedal));
    EXPECT_EQ(fresh.countryCode, "UN");
}

TEST_F(UserInfoTest, InitMakesTheStarterProfileAndSavesIt) {
    engine::LogCapture log;
    user().Init();
    EXPECT_EQ(Saves(log), 1);
    // Runs the same checks on the profile in memory and on the saved one, so a value set after the
    // save would be caught.
    for (const UserInfo& profile : {user(), *Saved()}) {
        EXPECT_EQ(profile.riffleDurability[0], 100);
        EXPECT_EQ(profile.bulletCount[0], 100);
        EXPECT_TRUE(profile.arm[0]);
        for (int i = 1; i < 32; ++i) {
            // -1 marks a rifle that is not owned, as distinct from 0, which is an owned rifle worn
            // out.
            EXPECT_EQ(profile.riffleDurability[i], -1) << i;
            EXPECT_EQ(profile.bulletCount[i], 0) << i;
            EXPECT_FALSE(profile.arm[i]) << i;
        }
        EXPECT_EQ(profile.currentMedalTypes, std::vector<MedalType>(5, MedalType::Size));
        EXPECT_EQ(profile.noWindItemCount, 2);
        EXPECT_EQ(profile.zoomItemCount, 1);
        EXPECT_FALSE(profile.userUUID.empty());
        EXPECT_EQ(profile.gold, 0);
        EXPECT_EQ(profile.level, 1);
    }
}

TEST_F(UserInfoTest, SavedRecordHoldsEveryFieldInDeclarationOrder) {
    user().Init();
    std::string text = SecurityPlayerPrefs::GetString(UserInfo::saveKey, "");
    // The entry holds the record as base64 text, so it has to be turned back into bytes before
    // Decode can read it.
    auto bytes = SecurityPlayerPrefs::FromBase64(text);
    ASSERT_TRUE(bytes);
    auto record = SerialRecord::Decode(*bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className, "UserInfo");
    std::vector<std::string> names;
    for (const auto& field : record->fields)
        names.push_back(field.name);
    // Saved profiles are matched by these names, so renaming one would make older saves lose that
    // value and fall back to the fresh one. Odd spellings are part of the format.
    std::vector<std::string> expected = {"level",
                                         "expValue",
                                         "riffleDurability",
                                         "bulletCount",
                                         "arm",
                                         "currentRiffleIndex",
                                         "currentBulletIndex",
                                         "currentArmIndex",
                                         "currentMedalTypes",
                                         "isAutoRepair",
                                         "currentStageIndex",
                                         "gold",
                                         "cash",
                                         "noWindItemCount",
                                         "zoomItemCount",
                                         "countryCode",
                                         "firstStagePoint",
                                         "firstMissShot",
                                         "battleStackPoint",
                                         "showRewardVideoTime",
                                         "saveDate",
                                         "userUUID",
                                         "package",
                                         "singleModeBestScore",
                                         "battleStackPointTypeLong"};
    EXPECT_EQ(names, expected);
}

TEST_F(UserInfoTest, LoadWithoutASavedProfileStartsANewOne) {
    engine::LogCapture log;
    // With no entry to read, loading creates the starter profile and also saves it, which is why
    // Saved() has something to return.
    user().LoadData();
    EXPECT_TRUE(log.Contains("Load complete. (userinfo)"));
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->riffleDurability[0], 100);
    EXPECT_EQ(DamagedSideFiles(), 0);  // nothing was there to keep
}

TEST_F(UserInfoTest, LoadReplacesTheProfileInUseWithTheSavedOne) {
    user().Init();
    user().gold = 1234;
    user().countryCode = "KR";
    user().currentMedalTypes[2] = MedalType::GoldMedal;
    user().SaveData();

    // The extra shared pointer keeps the calling object alive after LoadData swaps the global one,
    // so both can be compared.
    auto caller = std::make_shared<UserInfo>();
    Common::mainUserInfo = caller;
    caller->LoadData();
    ASSERT_NE(Common::mainUserInfo, caller);
    EXPECT_EQ(user().gold, 1234);
    EXPECT_EQ(user().countryCode, "KR");
    EXPECT_EQ(user().currentMedalTypes[2], MedalType::GoldMedal);
    EXPECT_EQ(caller->gold, 0);  // the object it was called on is not the profile
}

TEST_F(UserInfoTest, OneAlteredCharacterGivesANewProfileAndKeepsTheDamagedStoreAside) {
    user().Init();
    user().gold = 5000;
    user().SaveData();
    engine::Preferences& store = engine.preferences();
    std::string name = SecurityPlayerPrefs::EntryName(UserInfo::saveKey);
    std::string altered = store.GetString(name);
    // Alters the middle character, choosing Q or R so that it always differs from what was there
    // and the entry remains base64 text.
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'Q' ? 'R' : 'Q';
    store.SetString(name, altered);
    ASSERT_TRUE(store.Save());

    engine::LogCapture log;
    Common::mainUserInfo = std::make_shared<UserInfo>();
    user().LoadData();
    EXPECT_EQ(user().gold, 0);
    // Because the fresh profile overwrites the entry, the side file checked below is the one place
    // where the damaged text survives.
    EXPECT_EQ(Saved()->gold, 0);  // the new profile was saved over the entry
    EXPECT_TRUE(log.Contains("could not be read"));

    ASSERT_EQ(DamagedSideFiles(), 1);
    for (const auto& entry : std::filesystem::directory_iterator(store.file().parent_path())) {
        if (entry.path().filename().string().find(".damaged-") == std::string::npos) continue;
        std::ifstream in(entry.path());
        std::stringstream side;
        side << in.rdbuf();
        EXPECT_NE(side.str().find(altered), std::string::npos) << "the side file keeps the damaged entry";
    }
}

TEST_F(UserInfoTest, AnEntryThatIsNoProfileRecordGivesANewProfileAndASideFile) {
    // This entry is stored properly and reads back as text; the failure comes one step later, when
    // "hello" turns out not to hold a record.
    SecurityPlayerPrefs::SetString(UserInfo::saveKey, "hello");
    user().LoadData();
    EXPECT_EQ(user().riffleDurability[0], 100);
    EXPECT_EQ(DamagedSideFiles(), 1);
}

TEST_F(UserInfoTest, LoadGrowsTheMedalsOfAnOlderDataSetAndSaves) {
    user().Init();
    // Three medals stand for a save from a time with fewer stages. The fixture's five stages plus
    // the two added below require seven, so loading appends four Size entries and leaves the first
    // three alone.
    user().currentMedalTypes = {MedalType::GoldMedal, MedalType::SilverMedal, MedalType::Size};
    user().SaveData();
    AddStage(5);
    AddStage(6);

    engine::LogCapture log;
    user().LoadData();
    std::vector<MedalType> expected = {MedalType::GoldMedal, MedalType::SilverMedal, MedalType::Size,
                                       MedalType::Size,      MedalType::Size,        MedalType::Size,
                                       MedalType::Size};
    EXPECT_EQ(user().currentMedalTypes, expected);
    EXPECT_EQ(Saved()->currentMedalTypes, expected);
    // The growth counts as a change, so loading saves once; an unchanged profile is not written at
    // all.
    EXPECT_EQ(Saves(log), 1);
}

TEST_F(UserInfoTest, LoadOfAnUnchangedProfileDoesNotSave) {
    user().Init();
    engine::LogCapture log;
    user().LoadData();
    EXPECT_EQ(Saves(log), 0);
}

TEST_F(UserInfoTest, LoadGivesAProfileWithoutUserIdTheDeviceId) {
    user().Init();
    // Init takes the user id from the device, so its value serves as the expected one after the id
    // is cleared.
    std::string device = user().userUUID;
    user().userUUID.clear();
    user().SaveData();
    user().LoadData();
    EXPECT_EQ(user().userUUID, device);
}

TEST_F(UserInfoTest, LoadReadsAnOlderRecordWithShorterItemArrays) {
    SerialRecord record = Serializer::ToRecord(UserInfo{});
    for (auto& field : record.fields) {
        // Cuts the array to two entries. The 30 missing ones are filled with -1 by the field's
        // array rule, not with the 0 that a constructed UserInfo holds.
        if (field.name == "riffleDurability") field.value = std::vector<std::int32_t>{100, 40};
        if (field.name == "gold") field.value = std::int32_t{77};
    }
    SecurityPlayerPrefs::SetString(UserInfo::saveKey, SecurityPlayerPrefs::ToBase64(record.Encode()));
    user().LoadData();
    EXPECT_EQ(user().gold, 77);
    ASSERT_EQ(user().riffleDurability.size(), 32u);
    EXPECT_EQ(user().riffleDurability[1], 40);
    EXPECT_EQ(user().riffleDurability[2], -1);  // rifles the old record did not know are not owned
}

// One row of the migration table: the old 32-bit total and the 64-bit total before loading, both
// after it, and whether loading has to save.
struct MigrationCase {
    int battleStackPoint;
    std::int64_t before;
    int pointAfter;
    std::int64_t after;
    bool saves;
};

TEST_F(UserInfoTest, LoadMigratesTheOld32BitWinningsTotal) {
    const MigrationCase cases[] = {
        {-294'967'296, 0, 0, 4'000'000'000LL, true},  // wrapped: 2^32 - 294,967,296
        {-1, 123, 0, 4'294'967'295LL, true},
        {7000, 0, 0, 7000, true},
        {7000, -5, 0, 7000, true},
        {7000, 9000, 7000, 9000, false},  // both set: left alone
        {0, 5, 0, 5, false},
    };
    for (const auto& c : cases) {
        // Each row needs its own object, since LoadData and the row before it have changed the
        // profile in use.
        Common::mainUserInfo = std::make_shared<UserInfo>();
        user().battleStackPoint = c.battleStackPoint;
        user().battleStackPointTypeLong = c.before;
        user().SaveData();
        engine::LogCapture log;
        user().LoadData();
        EXPECT_EQ(user().battleStackPoint, c.pointAfter) << c.battleStackPoint << "/" << c.before;
        EXPECT_EQ(user().GetMultiScore(), c.after) << c.battleStackPoint << "/" << c.before;
        EXPECT_EQ(Saves(log), c.saves ? 1 : 0) << c.battleStackPoint << "/" << c.before;
        EXPECT_EQ(Saved()->battleStackPointTypeLong, c.saves ? c.after : c.before);
    }
}

TEST_F(UserInfoTest, SetMultiScoreMigratesFirstSaturatesAndSaves) {
    user().battleStackPoint = -294'967'296;
    // No load has happened here, so the setter must migrate before adding: 4,000,000,000 + 1000.
    // Adding first would leave the wrapped total out of the sum.
    user().SetMultiScore(1000);
    EXPECT_EQ(user().GetMultiScore(), 4'000'001'000LL);
    EXPECT_EQ(user().battleStackPoint, 0);
    EXPECT_EQ(Saved()->battleStackPointTypeLong, 4'000'001'000LL);

    // Adding 5000 to a total 10 below the limit would overflow a signed 64-bit integer, so the
    // result is held at the maximum.
    user().battleStackPointTypeLong = std::numeric_limits<std::int64_t>::max() - 10;
    user().SetMultiScore(5000);
    EXPECT_EQ(user().GetMultiScore(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(UserInfoTest, CurrencyChangesAreFlooredAtZeroAndSaved) {
    struct Case {
        int balance;
        int add;
        int expected;
    } cases[] = {{300, -500, 0},
                 {300, -300, 0},
                 {300, -100, 200},
                 {300, 250, 550},
                 {std::numeric_limits<int>::max() - 1, 10, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        user().gold = c.balance;
        user().SetUserGold(c.add, "ChargeShopGold");
        EXPECT_EQ(user().gold, c.expected) << c.balance << " + " << c.add;
        EXPECT_EQ(Saved()->gold, c.expected);
        user().cash = c.balance;
        user().SetUserCash(c.add, "ChargeShopCash");
        EXPECT_EQ(user().cash, c.expected) << c.balance << " + " << c.add;
        EXPECT_EQ(Saved()->cash, c.expected);
    }
}

TEST_F(UserInfoTest, BuyingBulletsReplacesTheOwnedCount) {
    user().bulletCount[3] = 40;
    user().cash = 50;
    user().BuyItem(MainMenuTab::Bullet, 3);
    // The purchase sets the count to the pack's 100; the 40 bullets already owned are not added,
    // so the result is not 140.
    EXPECT_EQ(user().bulletCount[3], 100);
    EXPECT_EQ(user().cash, 40);  // no gold price: paid in dia
    EXPECT_EQ(Saved()->bulletCount[3], 100);
}

TEST_F(UserInfoTest, BuyingAnItemWithBothPricesTakesGoldOnlyAndDoesNotCheckTheBalance) {
    user().gold = 150;
    user().cash = 20;
    user().BuyItem(MainMenuTab::Rifle, 1);
    EXPECT_EQ(user().riffleDurability[1], 50);
    // The price is 200 gold, so 150 becomes -50. BuyItem subtracts without the floor at zero that
    // SetUserGold applies, and the dia price is ignored once a gold price exists.
    EXPECT_EQ(user().gold, -50);
    EXPECT_EQ(user().cash, 20);
    EXPECT_EQ(Saved()->gold, -50);
}

TEST_F(UserInfoTest, BuyingHelpItemsAddsByKindAndPays) {
    struct Case {
        int index;
        int noWind;
        int zoom;
        int gold;
        int cash;
        bool saves;
    } cases[] = {
        {0, 13, 20, 900, 100, true},    // DiableWind: +3, 100 gold
        {1, 10, 22, 1000, 96, true},    // Zoom: +2, 4 dia
        {2, 10, 20, 950, 100, true},    // no such kind: nothing granted, still paid
        {3, 10, 25, 1000, 100, false},  // no price: granted, then nothing saved
    };
    for (const auto& c : cases) {
        user().noWindItemCount = 10;
        user().zoomItemCount = 20;
        user().gold = 1000;
        user().cash = 100;
        engine::LogCapture log;
        user().BuyItem(MainMenuTab::HelpItem, c.index);
        EXPECT_EQ(user().noWindItemCount, c.noWind) << c.index;
        EXPECT_EQ(user().zoomItemCount, c.zoom) << c.index;
        EXPECT_EQ(user().gold, c.gold) << c.index;
        EXPECT_EQ(user().cash, c.cash) << c.index;
        EXPECT_EQ(Saves(log), c.saves ? 1 : 0) << c.index;
    }
}

TEST_F(UserInfoTest, BuyingGearOwnsItAndUnknownItemsOrTabsChangeNothing) {
    user().gold = 1000;
    user().BuyItem(MainMenuTab::Gear, 1);
    EXPECT_TRUE(user().arm[1]);
    EXPECT_EQ(user().gold, 700);

    // Starts after the gear purchase, whose own save would otherwise spoil the expected count of
    // zero.
    engine::LogCapture log;
    user().BuyItem(MainMenuTab::Rifle, 9);  // no such record
    // Size closes the enum and is no real tab, so the call has to fall through without granting or
    // charging anything.
    user().BuyItem(MainMenuTab::Size, 1);
    EXPECT_EQ(user().gold, 700);
    EXPECT_EQ(Saves(log), 0);
    EXPECT_TRUE(log.Contains("Not found rifle data. : 9"));
}

TEST_F(UserInfoTest, ExperienceRaisesAtMostOneLevelPerCall) {
    user().level = 3;
    user().expValue = 250;
    // Experience is a running total that a level-up does not reset: 250 + 400 = 650 is enough for
    // levels 4 and 5, but one call grants just one of them.
    EXPECT_TRUE(user().SetUserExpIsLevelUp(400));
    EXPECT_EQ(user().level, 4);
    EXPECT_EQ(user().expValue, 650);
    // Adding 0 still compares the total with the next threshold, so the level held back by the
    // previous call is granted now.
    EXPECT_TRUE(user().SetUserExpIsLevelUp(0));
    EXPECT_EQ(user().level, 5);

    // At the top level nothing more is counted.
    EXPECT_FALSE(user().SetUserExpIsLevelUp(1000));
    EXPECT_EQ(user().expValue, 650);

    user().level = 1;
    user().expValue = 0;
    // 99 points fall short of level 2, yet they are kept and count towards the next call.
    EXPECT_FALSE(user().SetUserExpIsLevelUp(99));
    EXPECT_EQ(user().level, 1);
    EXPECT_EQ(user().expValue, 99);
}

TEST_F(UserInfoTest, ExperienceIsNotSavedByItself) {
    engine::LogCapture log;
    // The gain lives in memory until a caller runs SaveData or another method that saves.
    user().SetUserExpIsLevelUp(150);
    EXPECT_EQ(Saves(log), 0);
}

TEST_F(UserInfoTest, EquippingSetsTheIndexOfItsTabAndAlwaysSaves) {
    engine::LogCapture log;
    user().SetEquipItem(MainMenuTab::Rifle, 4);
    user().SetEquipItem(MainMenuTab::Bullet, 3);
    user().SetEquipItem(MainMenuTab::Gear, 1);
    // A help item has no equipped index, so the three indices stay as set above, but the call
    // still saves and brings the count to four.
    user().SetEquipItem(MainMenuTab::HelpItem, 2);
    EXPECT_EQ(user().currentRiffleIndex, 4);
    EXPECT_EQ(user().currentBulletIndex, 3);
    EXPECT_EQ(user().currentArmIndex, 1);
    EXPECT_EQ(Saves(log), 4);
    EXPECT_EQ(Saved()->currentBulletIndex, 3);
}

TEST_F(UserInfoTest, DefaultRifleAndBulletNeverWearAndNothingIsSaved) {
    user().Init();
    engine::LogCapture log;
    // Index 0 is the default rifle and bullet. Neither is spent, so there is no change and hence
    // no save.
    user().UpdateEquipItem();
    EXPECT_EQ(user().riffleDurability[0], 100);
    EXPECT_EQ(user().bulletCount[0], 100);
    EXPECT_EQ(Saves(log), 0);
}

TEST_F(UserInfoTest, WearStopsAtZeroAndEachShotSpendsOneBullet) {
    user().currentRiffleIndex = 1;  // uses 5 per shot
    // One shot costs 5 but only 3 are left. The result must stop at 0, because -1 would read as a
    // rifle that is not owned.
    user().riffleDurability[1] = 3;
    user().currentBulletIndex = 3;
    user().bulletCount[3] = 2;
    engine::LogCapture log;
    user().UpdateEquipItem();
    EXPECT_EQ(user().riffleDurability[1], 0);
    EXPECT_EQ(user().bulletCount[3], 1);
    EXPECT_EQ(Saves(log), 1);
    EXPECT_EQ(Saved()->riffleDurability[1], 0);

    user().UpdateEquipItem();  // worn-out rifle: only the bullet
    EXPECT_EQ(user().riffleDurability[1], 0);
    EXPECT_EQ(user().bulletCount[3], 0);
    user().UpdateEquipItem();  // nothing left to change
    EXPECT_EQ(user().bulletCount[3], 0);
    // The third call changes neither value, so the count stays at two: a save happens only when
    // the rifle or the bullets have changed.
    EXPECT_EQ(Saves(log), 2);

    // The default bullet is not spent, which isolates the rifle: 20 - 5 = 15 must be enough to
    // cause a save.
    user().currentBulletIndex = 0;
    user().riffleDurability[1] = 20;
    user().UpdateEquipItem();  // wear alone is saved too
    EXPECT_EQ(user().riffleDurability[1], 15);
    EXPECT_EQ(Saves(log), 3);
}

TEST_F(UserInfoTest, AnEmptyBulletFallsBackToTheDefault) {
    user().currentBulletIndex = 3;
    user().bulletCount[3] = 1;
    // The return value tells whether a switch took place; with one bullet left the choice stays.
    EXPECT_FALSE(user().ChangeDefaltBullet());
    EXPECT_EQ(user().currentBulletIndex, 3);
    user().bulletCount[3] = 0;
    EXPECT_TRUE(user().ChangeDefaltBullet());
    EXPECT_EQ(user().currentBulletIndex, 0);
    EXPECT_EQ(Saved()->currentBulletIndex, 0);
}

TEST_F(UserInfoTest, RepairRestoresDurabilityAndChargesTheChosenCurrency) {
    const RifleData& rifle = *data->GetRifleData(1);
    struct Case {
        BuyType type;
        int gold;
        int cash;
    } cases[] = {{BuyType::Gold, 600, 100}, {BuyType::Dia, 1000, -300}, {static_cast<BuyType>(7), 1000, 100}};
    for (const auto& c : cases) {
        user().gold = 1000;
        user().cash = 100;
        user().riffleDurability[1] = 4;
        user().rifleRepair(rifle, c.type, 400);
        EXPECT_EQ(user().riffleDurability[1], 50);
        EXPECT_EQ(user().gold, c.gold);
        EXPECT_EQ(user().cash, c.cash);
        EXPECT_EQ(Saved()->riffleDurability[1], 50);
    }
}

TEST_F(UserInfoTest, AutoRepairPrefersDiaAndFallsBackToGold) {
    struct Case {
        const char* what;
        bool autoRepair;
        int rifle;
        int durability;
        int cash;
        int gold;
        bool repaired;
        int cashAfter;
        int goldAfter;
    } cases[] = {
        {"dia does not reach: gold", true, 4, 0, 10, 1000, true, 10, 100},
        {"dia preferred", true, 4, 0, 12, 1000, true, 0, 1000},
        {"neither reaches", true, 4, 0, 11, 899, false, 11, 899},
        {"auto repair off", false, 4, 0, 100, 5000, false, 100, 5000},
        {"not worn out", true, 4, 1, 100, 5000, false, 100, 5000},
        {"rifle never repaired automatically", true, 2, 0, 100, 5000, false, 100, 5000},
    };
    for (const auto& c : cases) {
        user().isAutoRepair = c.autoRepair;
        user().currentRiffleIndex = c.rifle;
        user().riffleDurability[c.rifle] = c.durability;
        user().cash = c.cash;
        user().gold = c.gold;
        engine::LogCapture log;
        EXPECT_EQ(user().autoRifleRepair(), c.repaired) << c.what;
        EXPECT_EQ(user().cash, c.cashAfter) << c.what;
        EXPECT_EQ(user().gold, c.goldAfter) << c.what;
        EXPECT_EQ(user().riffleDurability[c.rifle], c.repaired ? 100 : c.durability) << c.what;
        EXPECT_EQ(Saves(log), c.repaired ? 1 : 0) << c.what;
    }
}

TEST_F(UserInfoTest, AWornOutRifleLosesItsSpeedAndReloadBonuses) {
    user().currentRiffleIndex = 1;  // power 0.3, reload 0.2
    user().currentBulletIndex = 3;  // power 0.5, wind 0.4
    user().riffleDurability[1] = 10;
    // Rifle and bullet bonuses add up: 0.3 + 0.5. The float comparison allows for rounding in that
    // sum.
    EXPECT_FLOAT_EQ(user().GetAddBulletSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(user().GetAddReloadSpeed(), 0.2f);
    EXPECT_FLOAT_EQ(user().GetDecreaseWindPower(), 0.4f);
    user().riffleDurability[1] = 0;
    // At durability 0 the rifle's share drops out and the bullet's 0.5 remains; reload speed comes
    // from the rifle alone and falls to 0.
    EXPECT_FLOAT_EQ(user().GetAddBulletSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(user().GetAddReloadSpeed(), 0.0f);
    // Being worn out removes the bonuses, not the equipment: the lookup still returns the same
    // rifle record.
    EXPECT_EQ(user().GetEquipRifleData(), data->GetRifleData(1));
    EXPECT_EQ(user().GetEquipBulletDate(), data->GetBulletData(3));
}

TEST_F(UserInfoTest, DatesAreUtcTicksSinceYearOneWithTheUtcFlag) {
    // Before any cloud save or video: the earliest time there is.
    EXPECT_EQ(user().GetSaveDateTime(), BinaryDate::MinValue());
    EXPECT_EQ(user().GetShowRewardVideoTime(), BinaryDate::MinValue());
    // The clock counts from 1970, so year one lies 62,135,596,800 seconds before its epoch and the
    // value is negative.
    EXPECT_EQ(BinaryDate::MinValue().time_since_epoch(),
              -duration_cast<DateTicks>(seconds(62'135'596'800LL)));

    DateTime newYear = time_point_cast<DateTicks>(sys_days(year(2020) / 1 / 1));
    user().SetSaveDateTime(newYear);
    // The low bits hold 100-nanosecond ticks since year one and bit 62 marks UTC. Writing another
    // flag or tick size would make dates in existing saves unreadable.
    EXPECT_EQ(user().saveDate, 637'134'336'000'000'000LL | (std::int64_t{1} << 62));
    EXPECT_GT(user().saveDate, 0);  // bit 63 clear
    EXPECT_EQ(user().GetSaveDateTime(), newYear);

    // Adds 0.1234567 seconds to prove that single ticks survive; storing whole seconds or
    // milliseconds would fail here.
    DateTime precise = newYear + DateTicks(1234567);
    user().SetShowRewardVideoTime(precise);
    EXPECT_EQ(user().GetShowRewardVideoTime(), precise);

    // A negative stored value is no date this code writes, and reading it gives the earliest time.
    user().saveDate = -5;
    EXPECT_EQ(user().GetSaveDateTime(), BinaryDate::MinValue());
}

TEST_F(UserInfoTest, TotalTimeRaceScoreSumsEveryRun) {
    // Uses the first, a middle and the last of the 32 slots, so a sum that skips either end misses
    // 120 + 30 + 7 = 157.
    user().singleModeBestScore[0] = 120;
    user().singleModeBestScore[17] = 30;
    user().singleModeBestScore[31] = 7;
    EXPECT_EQ(user().GetTotalSingleModeScore(), 157);
}

}  // namespace
}  // namespace rr::test
