/*
 * Tests the loading of the game tables from JSON and the lookups on the loaded rows. Most tests
 * take a fresh copy of a small fixture document, change the part they are about, load it into a
 * local database and look at the tables and the captured log. Others go through LoadData and the
 * assets directory, or through the shared instance, to cover file errors and a restart. Loading is
 * tolerant: a wrong value is logged with its table, row and key, and the rest of the data still
 * loads.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "core/ScopedEnv.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"
#include "text/StringDatabase.h"

namespace rr::test {

namespace {

std::filesystem::path FixtureDir() {
    return std::filesystem::path(RR_TESTS_DIR) / "data" / "fixtures";
}

// Reads the file anew on each call, so a test can alter its copy without touching another test's
// data.
nlohmann::json FixtureData() {
    std::ifstream in(FixtureDir() / "Data" / "data.json");
    return nlohmann::json::parse(in);
}

class GameDataBaseTest : public EngineTest {
  protected:
    GameDataBaseTest() {
        engine.preferences().SetString("Language", "English");
        RegisterCoreComponents();
    }
    // The assets directory is global state and would carry over into the next test.
    ~GameDataBaseTest() override { engine::Paths::SetAssetsDir({}); }

    // A database owned by the test, apart from the shared one behind GetInstance, so its tables
    // start out fresh each time.
    GameDataBase db;
};

}  // namespace

TEST_F(GameDataBaseTest, FixtureLoadsWithoutFaults) {
    engine::LogCapture log;
    EXPECT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    EXPECT_TRUE(log.Contains("Complete load StringDatabase."));
    EXPECT_TRUE(log.Contains("Load complete. (game data)"));
    // The second argument of the load is the source name that prefixes fault messages, so no line
    // containing it means no fault was reported.
    EXPECT_EQ(log.Count("fixture"), 0);
}

TEST_F(GameDataBaseTest, LaterRowWithTheSameIndexReplacesTheEarlier) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    // The tables are keyed by index, so rows with the same index take one place and the count is
    // the number of different indices.
    ASSERT_EQ(db.stageDatase.size(), 2u);
    EXPECT_EQ(db.stageDatase.at(1)->stageName, "Second");
    EXPECT_EQ(db.stageDatase.at(1)->stagePrefName, "Stage_1");
    EXPECT_EQ(db.stageDatase.at(1)->mapSceneName, "ForestMap");
}

TEST_F(GameDataBaseTest, ReloadRefreshesRowsWhileHeldRecordsStayValid) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    // The shared pointer keeps the old record alive. A reload has to build new records instead of
    // writing into existing ones, or the held name would change to "Renamed" as well.
    std::shared_ptr<const StageData> held = db.stageDatase.at(0);
    nlohmann::json data = FixtureData();
    data["StageData"][0]["name"] = "Renamed";
    ASSERT_TRUE(db.LoadDataFromJson(data, "fixture"));
    EXPECT_EQ(db.stageDatase.at(0)->stageName, "Renamed");
    EXPECT_EQ(held->stageName, "First");
    // Clearing the tables drops only the database's own reference to a record.
    db.Initialize();
    EXPECT_EQ(held->stageName, "First");
}

TEST_F(GameDataBaseTest, LastSingleMiniRowWinsAndAnEmptyArrayKeepsWhatWasThere) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    ASSERT_NE(db.singleMiniDatase, nullptr);
    EXPECT_EQ(db.singleMiniDatase->stagePrefName, "Mini_last");
    EXPECT_EQ(db.singleMiniDatase->limitBullet, 12);

    nlohmann::json data = FixtureData();
    // An empty array has no row to take over, so the record from the first load stays. Only after
    // Initialize has cleared it does the same data leave a null pointer.
    data["SingleMiniData"] = nlohmann::json::array();
    ASSERT_TRUE(db.LoadDataFromJson(data, "fixture"));
    ASSERT_NE(db.singleMiniDatase, nullptr);
    EXPECT_EQ(db.singleMiniDatase->stagePrefName, "Mini_last");

    db.Initialize();
    ASSERT_TRUE(db.LoadDataFromJson(data, "fixture"));
    EXPECT_EQ(db.singleMiniDatase, nullptr);
}

TEST_F(GameDataBaseTest, IntegerFlagsAndScaledNumbersFollowTheirRules) {
    nlohmann::json data = FixtureData();
    // The integer flags don't share one rule: 2 counts as true for is_rush, but as false for show,
    // where the value 1 is the one that turns the flag on.
    data["PackageData"][0]["show"] = 2;
    ASSERT_TRUE(db.LoadDataFromJson(data, "fixture"));
    const StageData& rush = *db.stageDatase.at(0);
    EXPECT_TRUE(rush.isRushMode);  // "is_rush": 2
    EXPECT_FALSE(db.stageDatase.at(1)->isRushMode);
    EXPECT_EQ(rush.windMin, 1.5f);              // 15 ÷ 10
    EXPECT_EQ(rush.windMax, 2.5f);              // 25 ÷ 10
    EXPECT_TRUE(db.shopDatase.at(0)->isShow);   // "show": 1
    EXPECT_FALSE(db.shopDatase.at(1)->isShow);  // "show": 2
    EXPECT_FALSE(db.packageDatase.at(0)->isShow);

    const RifleData* rifle = db.GetRifleData(0);
    ASSERT_NE(rifle, nullptr);
    // The comparison is exact, so the division must be done in float; a result that differed in
    // the last bit would fail.
    EXPECT_EQ(rifle->power, 1.2f);  // 120 ÷ 100 in single precision
    EXPECT_EQ(rifle->reloadSpeed, 0.05f);
    EXPECT_EQ(rifle->durability, -1);
    EXPECT_EQ(db.GetBulletData(0)->decreaseWind, 0.25f);
    EXPECT_EQ(db.GetArmData(0)->loseBonus, 0.1f);
    EXPECT_EQ(db.GetArmData(0)->winBonus, 0.1f);
}

TEST_F(GameDataBaseTest, EnumeratorNamesAreParsed) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    EXPECT_EQ(db.shopDatase.at(0)->type, ShopData::ChargeType::_Dia);
    EXPECT_EQ(db.shopDatase.at(1)->type, ShopData::ChargeType::_Gold);
    EXPECT_EQ(db.GetHelpItemData(0)->helpItemType, HelpItemType::DiableWind);
    EXPECT_EQ(db.GetHelpItemData(1)->helpItemType, HelpItemType::Zoom);
    const MenuLimitedData* menu = db.GetMenuLimitedData(GamePlayMode::Multi_1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->level, 5);
    // The fixture has no row for this mode, and the lookup answers with null, so callers have to
    // check the pointer.
    EXPECT_EQ(db.GetMenuLimitedData(GamePlayMode::Multi_2), nullptr);
}

TEST_F(GameDataBaseTest, MenuRowsHoldLocalisedTexts) {
    // The language is set before the load, and the rows then hold finished texts instead of string
    // keys.
    engine.preferences().SetString("Language", "Korean");
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    const MenuLimitedData* menu = db.GetMenuLimitedData(GamePlayMode::Multi_1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "잠김");
    EXPECT_EQ(menu->message, "Opens at level 5");  // no Korean column: English
}

TEST_F(GameDataBaseTest, SettingsAreReadAndSurviveInitialize) {
    ScopedEnv env;
    // LANGUAGE is set and the other three variables are cleared, so the device language comes out
    // as Korean on any machine. It shows up as lang=ko in the address below.
    env.Locale("ko_KR", nullptr, nullptr, nullptr);
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    EXPECT_EQ(db.crossPromotionURL, "https://promo.example.org/query?lang=ko&screen=col");
    EXPECT_EQ(db.vantrelGameID, "42");
    EXPECT_EQ(db.adNetwork4_Android_GameID, "1234567");
    EXPECT_EQ(db.rewardVideoPrice, 300);
    EXPECT_EQ(db.noWindItemInit, 3);
    EXPECT_EQ(db.zoomItemInit, 2);
    // Initialize empties the tables but leaves the single settings alone, so prices and addresses
    // stay usable between a restart and the next load.
    db.Initialize();
    EXPECT_TRUE(db.stageDatase.empty());
    EXPECT_TRUE(db.crossMainBannerDatas.empty());
    EXPECT_EQ(db.rewardVideoPrice, 300);
    EXPECT_EQ(db.marketUrl, "market://details?id=com.vantrel.riflerange");
}

TEST_F(GameDataBaseTest, UnknownItemLookupsLogAndGiveNothing) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    // The capture starts after the load, so the messages below come from the lookups. Each names
    // the kind of item and the index that was asked for.
    engine::LogCapture log;
    EXPECT_EQ(db.GetRifleData(7), nullptr);
    EXPECT_EQ(db.GetBulletData(8), nullptr);
    EXPECT_EQ(db.GetArmData(9), nullptr);
    EXPECT_EQ(db.GetHelpItemData(2), nullptr);
    EXPECT_TRUE(log.Contains("Not found rifle data. : 7"));
    EXPECT_TRUE(log.Contains("Not found bullet data. : 8"));
    EXPECT_TRUE(log.Contains("Not found arm data. : 9"));
    EXPECT_TRUE(log.Contains("Not found helpItem data. : 2"));
}

TEST_F(GameDataBaseTest, OffersAndPackagesAreFoundByStoreId) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    const ShopData* gold = db.GetShopDataByItemID("shop_gold_999");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->index, 1);
    EXPECT_EQ(db.GetShopDataByItemID("SHOP_GOLD_999"), nullptr);  // ordinal, case-sensitive
    EXPECT_EQ(db.GetShopDataByItemID("shop_gold_1"), nullptr);
    ASSERT_NE(db.GetPackageDataByItemID("package_starter"), nullptr);
    EXPECT_EQ(db.GetPackageDataByItemID("package_none"), nullptr);
}

TEST(ShopData, BonusIsTruncatedPercentOfValue) {
    // The bonus is a whole percentage with the fraction cut off: 999 × 15 ÷ 100 = 149.85 gives
    // 149, and the total is 999 + 149 = 1148. Rounding would give 150 and fail.
    struct Case {
        int value, bonus, bonusValue, totalValue;
    } cases[] = {
        {1000, 15, 150, 1150}, {999, 15, 149, 1148}, {500, 0, 0, 500}, {3000000, 100, 3000000, 6000000}};
    for (const Case& c : cases) {
        ShopData shop;
        shop.value = c.value;
        shop.bonus = c.bonus;
        EXPECT_EQ(shop.bonusValue(), c.bonusValue) << c.value << " +" << c.bonus << "%";
        EXPECT_EQ(shop.totalValue(), c.totalValue) << c.value << " +" << c.bonus << "%";
    }
}

TEST(RifleData, RepairPriceCountsWornStepsAgainstFullDurability) {
    // The price is the number of whole wear steps times the price of one step. At durability 37
    // with 2 per step, 100 − 37 = 63 and 63 ÷ 2 = 31 steps, so 31 × 30 = 930 gold and 31 × 1 = 31
    // dia. A step size of zero must be caught before the division, and the negative step and the
    // durability above 100 must give 0 instead of a negative price.
    struct Case {
        int durability, useDurability, gold, dia, priceGold, priceDia;
    } cases[] = {
        {37, 2, 30, 1, 930, 31},                         // 63 ÷ 2 = 31 steps
        {100, 2, 30, 1, 0, 0},                           // nothing worn
        {0, 3, 10, 2, 330, 66},                          // 100 ÷ 3 = 33 steps
        {50, 0, 30, 1, 0, 0},                            // a rifle that never wears costs nothing
        {50, 2, 0, 0, 0, 0},     {50, -2, 30, 1, 0, 0},  // never a negative price
        {120, 2, 30, 1, 0, 0},                           // above full durability nothing is worn
    };
    for (const Case& c : cases) {
        RifleData rifle;
        rifle.useDurability = c.useDurability;
        rifle.repairDurabilityGold = c.gold;
        rifle.repairDurabilityDia = c.dia;
        EXPECT_EQ(rifle.GetRepairPriceGold(c.durability), c.priceGold) << "durability " << c.durability;
        EXPECT_EQ(rifle.GetRepairPriceDia(c.durability), c.priceDia) << "durability " << c.durability;
    }
}

TEST_F(GameDataBaseTest, LevelsTopOutAtTheLastRow) {
    nlohmann::json data = FixtureData();
    data["LevelData"] = nlohmann::json::array();
    // Level n needs n × n × 10 experience in total, so the expected spans can be worked out by
    // hand.
    for (int level = 1; level <= 50; ++level)
        data["LevelData"].push_back({{"index", level}, {"exp", level * level * 10}});
    ASSERT_TRUE(db.LoadDataFromJson(data, "fixture"));
    EXPECT_FALSE(db.IsMaxLevel(49));
    EXPECT_TRUE(db.IsMaxLevel(50));
    EXPECT_TRUE(db.IsMaxLevel(51));
    // The next level's total minus this one's: 1210 − 1000 = 210. Level 50 has no next row, so it
    // repeats the span from 49 to 50, 25000 − 24010 = 990.
    EXPECT_EQ(db.DisplayNextExp(10), 11 * 11 * 10 - 10 * 10 * 10);
    EXPECT_EQ(db.DisplayNextExp(49), 50 * 50 * 10 - 49 * 49 * 10);
    EXPECT_EQ(db.DisplayNextExp(50), 50 * 50 * 10 - 49 * 49 * 10);  // the span of the last level
    // Shows only what was earned within the level: of 1234 points, 1000 were needed to reach level
    // 10, which leaves 234.
    EXPECT_EQ(db.DisplayExp(10, 1234), 1234 - 1000);
}

TEST_F(GameDataBaseTest, FourBuiltInCrossPromotionBanners) {
    // The expected banners are built in, so they are there after a load without the test adding
    // any.
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    ASSERT_EQ(db.crossMainBannerDatas.size(), 4u);
    const CrossMainBannerData* darts = db.GetCrossMainBannerData(CrossMainBannerData::BannerType::Darts);
    ASSERT_NE(darts, nullptr);
    EXPECT_EQ(darts->iconName, "cross_banner_icon_Darts");
    EXPECT_FALSE(darts->market_google_url.empty());
    EXPECT_EQ(db.GetCrossMainBannerData(CrossMainBannerData::BannerType::Size), nullptr);
}

TEST_F(GameDataBaseTest, SyntaxErrorIsReportedWithTheFileAndNothingChanges) {
    // Good data is loaded first, so the row count at the end can show that the failed load left
    // the tables as they were.
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    engine::Paths::SetAssetsDir(FixtureDir() / "malformed");
    engine::LogCapture log;
    db.LoadData();
    EXPECT_TRUE(log.Contains("Data/data: not valid JSON at byte"));
    EXPECT_EQ(db.stageDatase.size(), 2u);
}

TEST_F(GameDataBaseTest, DataNestedTooDeepIsRefusedWithTheFileAndNothingChanges) {
    ASSERT_TRUE(db.LoadDataFromJson(FixtureData(), "fixture"));
    engine::Paths::SetAssetsDir(FixtureDir() / "deep");
    engine::LogCapture log;
    db.LoadData();
    // Depth has a limit of its own with its own message, separate from the syntax error, and here
    // too the earlier tables must remain.
    EXPECT_TRUE(log.Contains("Data/data: refused: arrays and objects nest deeper than 64 levels"));
    EXPECT_EQ(db.stageDatase.size(), 2u);
}

TEST_F(GameDataBaseTest, WrongValuesAreQuotedByAShortPrefix) {
    nlohmann::json data = FixtureData();
    // Three oversized values, two texts and an array, each would fill the log if quoted in full.
    // The message must show the start of the value and stay below 200 characters.
    data["StageData"][0]["wind_max"] = std::string(100000, 'w');
    data["StageData"][1]["wind_min"] = nlohmann::json::array();
    for (int i = 0; i < 50000; ++i)
        data["StageData"][1]["wind_min"].push_back(i);
    data["ShopData"][1]["type"] = std::string(100000, 't');
    engine::LogCapture log;
    EXPECT_FALSE(db.LoadDataFromJson(data, "Data/data"));
    EXPECT_TRUE(log.Contains("StageData[0] \"wind_max\": expected an integer, found \"www"));
    EXPECT_TRUE(log.Contains("StageData[1] \"wind_min\": expected an integer, found [0,1,2,3"));
    EXPECT_TRUE(log.Contains("ShopData[1] \"type\": \"ttt"));
    for (const auto& line : log.lines())
        EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 100);
}

TEST_F(GameDataBaseTest, WrongValuesAreReportedByRecordAndKeyAndTheRestLoads) {
    nlohmann::json data = FixtureData();
    // Each change breaks a different rule: wrong type, missing key, unknown enumerator, table that
    // is not an array, fraction where an integer belongs, and unknown mode. They are loaded
    // together to show that one fault doesn't hide the next.
    data["StageData"][0]["wind_max"] = "strong";
    data["RifleData"][0].erase("usedurability");
    data["ShopData"][1]["type"] = "_Silver";
    data["ArmData"] = "none";
    data["init"]["rewardVideoPrice"] = 1.5;
    data["MenuLimitedData"][0]["type"] = "Multi_9";
    engine::LogCapture log;
    EXPECT_FALSE(db.LoadDataFromJson(data, "Data/data"));
    EXPECT_TRUE(log.Contains("Data/data: StageData[0] \"wind_max\": expected an integer"));
    EXPECT_TRUE(log.Contains("Data/data: RifleData[0] \"usedurability\": missing"));
    EXPECT_TRUE(log.Contains("Not found Enum-Value : ChargeType_Silver"));
    EXPECT_TRUE(log.Contains("Data/data: ShopData[1] \"type\""));
    EXPECT_TRUE(log.Contains("Data/data: \"ArmData\" is missing or not an array"));
    EXPECT_TRUE(log.Contains("Data/data: init \"rewardVideoPrice\""));
    EXPECT_TRUE(log.Contains("Not found Enum-Value : GamePlayModeMulti_9"));
    // Everything else is still there.
    EXPECT_EQ(db.stageDatase.at(0)->windMin, 1.5f);
    // A field that can't be read keeps its default of 0, while its neighbour in the same row still
    // gets its value.
    EXPECT_EQ(db.stageDatase.at(0)->windMax, 0.0f);
    EXPECT_EQ(db.GetRifleData(0)->repairDurabilityGold, 30);
    // The shop row with the unknown type stays in the table, whereas the menu row below is
    // dropped, since its type is what a lookup goes by.
    EXPECT_EQ(db.shopDatase.size(), 2u);
    EXPECT_TRUE(db.armDatase.empty());
    EXPECT_TRUE(db.menuLimitedDatase.empty());
    EXPECT_EQ(db.levelDatase.size(), 3u);
}

TEST_F(GameDataBaseTest, DocumentThatIsNotAnObjectIsRejected) {
    engine::LogCapture log;
    // This text is valid JSON but an array, so the refusal is about the shape of the document and
    // not its syntax.
    EXPECT_FALSE(db.LoadDataFromText("[1, 2, 3]", "Data/data"));
    EXPECT_FALSE(db.LoadDataFromText("", "Data/data"));
    EXPECT_TRUE(log.Contains("Data/data: the game data is not a JSON object"));
    EXPECT_TRUE(db.stageDatase.empty());
}

TEST_F(GameDataBaseTest, InstanceLoadsThroughTheEngineResources) {
    engine::Paths::SetAssetsDir(FixtureDir());
    GameDataBase* instance = GameDataBase::GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(GameDataBase::GetInstance(), instance);
    EXPECT_EQ(instance->node()->name(), "GameDataBase");
    instance->LoadData();
    EXPECT_EQ(instance->stageDatase.size(), 2u);
    // The same load also fills the string database, so a text can be fetched by key right after
    // it.
    EXPECT_EQ(StringDatabase::GetString("UI_MenuLimit_Title"), "Locked");
}

TEST_F(GameDataBaseTest, RestartEmptiesTheTablesAndLoadsTheIntro) {
    RegisterDataComponents();
    engine::Paths::SetAssetsDir(FixtureDir());
    GameDataBase* instance = GameDataBase::GetInstance();
    instance->LoadData();
    ASSERT_FALSE(instance->stageDatase.empty());
    // The session takes shared ownership of the stage, so the record can outlive the table it came
    // from.
    Common::nowStageData = instance->stageDatase.at(1);
    // The restart is asked of the session, not of the database; the tables are checked after a
    // frame, once the intro scene is active.
    GameManager::Instance()->GameRestart();
    Frame();
    EXPECT_TRUE(instance->stageDatase.empty());
    EXPECT_EQ(instance->singleMiniDatase, nullptr);
    EXPECT_EQ(Common::nowStageData->stageName, "Second");  // the session's stage outlives the tables
    EXPECT_EQ(engine.activeSceneName(), "0_Intro");
    // This is a static, so without the reset the stage would still be set in later tests.
    Common::nowStageData.reset();
}

}  // namespace rr::test
