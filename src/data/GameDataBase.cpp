/*
 * Reads the game data file into tables of immutable records and answers lookups on them. LoadData
 * fetches the text, LoadDataFromText parses it and LoadDataFromJson fills the string database, the
 * settings and then the tables, with ForEachRow and a RecordReader handling each row. Faults are
 * counted and logged while loading goes on, so a false result can still leave usable rows. Loading
 * does not clear old rows; Initialize must run first for a fresh start. Lookups return pointers
 * owned by the tables, valid until the record is replaced or the tables are cleared.
 */
#include "data/GameDataBase.h"

#include <functional>

#include "core/Common.h"
#include "core/JsonText.h"
#include "data/RecordReader.h"
#include "engine/Engine.h"
#include "text/StringDatabase.h"

namespace rr {

namespace {

constexpr std::string_view kDataPath = "Data/data";

// Walks one array member of the data file, handing each object element to `read`.
void ForEachRow(const nlohmann::json& data, std::string_view file, const char* member, int& errors,
                const std::function<void(RecordReader&)>& read) {
    // A missing member counts as one fault and skips just this table; an empty array is accepted
    // and adds no rows.
    auto it = data.find(member);
    if (it == data.end() || !it->is_array()) {
        ++errors;
        engine::Log::Error(std::string(file) + ": \"" + member + "\" is missing or not an array");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& row = (*it)[i];
        // Gives log lines such as "Data/data: StageData[3]". The number is the position in the
        // array from 0, not the row's own "index".
        std::string where = std::string(file) + ": " + member + "[" + std::to_string(i) + "]";
        // One malformed row is counted and skipped, so the rows after it still load.
        if (!row.is_object()) {
            ++errors;
            engine::Log::Error(where + ": not an object");
            continue;
        }
        // The reader gets the same counter, so faults in single members add to the total checked
        // at the end of the load.
        RecordReader reader(row, where, errors);
        read(reader);
    }
}

// A repeated key replaces the earlier record, so the last row wins. Callers pass key and record
// from one object: the key is an int copied before the body moves the record. The record must be
// an rvalue, or T cannot be deduced.
template <class T>
void Store(GameDataBase::Table<T>& table, int key, T&& record) {
    table[key] = std::make_shared<const T>(std::move(record));
}

// A miss is logged and gives null, so callers must check. The pointer is borrowed from the table's
// shared_ptr and must not be deleted or kept across a restart, which empties the tables.
template <class T>
const T* Lookup(const GameDataBase::Table<T>& table, int index, const char* what) {
    auto it = table.find(index);
    if (it == table.end()) {
        engine::Log::Warning(std::string("Not found ") + what + " data. : " + std::to_string(index));
        return nullptr;
    }
    return it->second.get();
}

void ReadStage(RecordReader& r, StageData& s) {
    r.Text("name", s.stageName);
    r.Text("prefab", s.stagePrefName);
    r.Int("dist_start", s.distStart);
    r.Int("dist_end", s.distEnd);
    r.Int("cradleIndex", s.cradleIndex);
    r.Text("mapname", s.mapSceneName);
    r.Int("reward_gold0", s.rewardGold0);
    r.Int("reward_gold1", s.rewardGold1);
    r.Int("reward_gold2", s.rewardGold2);
    r.Int("reward_exp", s.rewardExp);
    r.Int("score0", s.score0);
    r.Int("score1", s.score1);
    r.Int("score2", s.score2);
    r.Int("limit_bullet", s.limitBullet);
    r.NonZero("is_rush", s.isRushMode);
    r.Int("limit_time", s.limitTime);
    r.Scaled("wind_min", 10.0f, s.windMin);
    r.Scaled("wind_max", 10.0f, s.windMax);
}

// Shared by the SingleModeData and SingleMiniData rows. It leaves "index" to the caller, because
// the first needs it as a key and the second does not.
void ReadSingleMode(RecordReader& r, SingleModeData& s) {
    r.Text("prefab", s.stagePrefName);
    r.Int("dist_start", s.distStart);
    r.Int("dist_end", s.distEnd);
    r.Text("mapname", s.mapSceneName);
    r.Int("limit_bullet", s.limitBullet);
    r.Int("limit_time", s.limitTime);
    r.Scaled("wind_min", 10.0f, s.windMin);
    r.Scaled("wind_max", 10.0f, s.windMax);
    r.Int("limit_stage", s.limitStage);
}

}  // namespace

GameDataBase* GameDataBase::GetInstance() {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("GameDataBase: no engine");
        return nullptr;
    }
    return engine::Engine::Current().Singleton<GameDataBase>("GameDataBase");
}

// Returns nothing, so that it can be called by name; whether the load worked shows in the log.
void GameDataBase::LoadData() {
    LoadedResource resource = Common::ResourceLoad(kDataPath, ResourceFileType::Text);
    if (!resource.text) {
        engine::Log::Error(std::string(kDataPath) + ": the game data file is missing");
        return;
    }
    LoadDataFromText(*resource.text, kDataPath);
}

// A text that does not parse changes no table, because the parse comes before any write.
bool GameDataBase::LoadDataFromText(std::string_view text, std::string_view file) {
    auto data = ParseJsonText(text, file);
    if (!data) return false;
    return LoadDataFromJson(*data, file);
}

bool GameDataBase::LoadDataFromJson(const nlohmann::json& data, std::string_view file) {
    // Checked before anything is stored, so a wrong top-level type also leaves the old data as it
    // was.
    if (!data.is_object()) {
        engine::Log::Error(std::string(file) + ": the game data is not a JSON object");
        return false;
    }
    int errors = 0;
    // Must run before the MenuLimitedData rows, which look up their texts in the string database.
    // A failure counts as a fault but does not stop the other tables.
    if (!InitializeStringData(data)) ++errors;

    // These settings are plain fields, not table rows; Initialize leaves them alone, so they keep
    // their values across a restart until the next load.
    if (auto init = data.find("init"); init != data.end() && init->is_object()) {
        RecordReader r(*init, std::string(file) + ": init", errors);
        r.Text("googleStoreID", storeID);
        r.Text("googleStoreUrl", marketUrl);
        // The language suffix is added just when the address was read in this load; otherwise a
        // second load would append it again to the old text.
        if (r.Text("crossPromotionURL_AOS", crossPromotionURL))
            crossPromotionURL += Common::GetDeviceLangByAds() + "&screen=col";
        r.Text("moreGameMainURL", moreGameMainURL);
        r.Text("moreGameURL", moreGameURL);
        r.Int("timePerRewardVideo", timePerRewardVideo);
        r.Int("rewardVideoPrice", rewardVideoPrice);
        r.Int("interstitialAdGameCount", interstitialAdGameCount);
        r.Text("admob_Android_Banner_Adx", admob_Android_Banner_Adx);
        r.Text("admob_Android_Banner", admob_Android_Banner);
        r.Text("admob_Android_Interstitial_Adx", admob_Android_Interstitial_Adx);
        r.Text("admob_Android_Interstitial", admob_Android_Interstitial);
        r.Text("admob_Android_Reward", admob_Android_Reward);
        r.Text("admob_IOS_Banner_Adx", admob_IOS_Banner_Adx);
        r.Text("admob_IOS_Banner", admob_IOS_Banner);
        r.Text("admob_IOS_Interstitial_Adx", admob_IOS_Interstitial_Adx);
        r.Text("admob_IOS_Interstitial", admob_IOS_Interstitial);
        r.Text("admob_IOS_Reward", admob_IOS_Reward);
        r.Text("adColony_Android_AppID", adColony_Android_AppID);
        r.Text("adColony_Android_ZoneID", adColony_Android_ZoneID);
        r.Text("adColony_IOS_AppID", adColony_IOS_AppID);
        r.Text("adColony_IOS_ZoneID", adColony_IOS_ZoneID);
        r.Text("vungle_Android", vungle_Android);
        r.Text("vungle_IOS", vungle_IOS);
        r.IdText("adNetwork4_Android_GameID", adNetwork4_Android_GameID);
        r.IdText("adNetwork4_IOS_GameID", adNetwork4_IOS_GameID);
        r.Text("adNetwork4_Android_Placement", adNetwork4_Android_Placement);
        r.Text("adNetwork4_IOS_Placement", adNetwork4_IOS_Placement);
        r.IdText("vantrelGameID", vantrelGameID);
        r.Text("vantrelGameID_URL", vantrelGameID_URL);
        r.Int("noWindItemInit", noWindItemInit);
        r.Int("zoomItemInit", zoomItemInit);
    } else {
        ++errors;
        engine::Log::Error(std::string(file) + ": \"init\" is missing or not an object");
    }

    ForEachRow(data, file, "StageData", errors, [&](RecordReader& r) {
        StageData stage;
        // A row without a usable index has no key to be stored under, so it is dropped before the
        // rest is read. The other indexed tables follow the same rule.
        if (!r.Int("index", stage.index)) return;
        ReadStage(r, stage);
        Store(stageDatase, stage.index, std::move(stage));
    });
    ForEachRow(data, file, "SingleModeData", errors, [&](RecordReader& r) {
        SingleModeData run;
        if (!r.Int("index", run.index)) return;
        ReadSingleMode(r, run);
        Store(singleModeDatase, run.index, std::move(run));
    });
    ForEachRow(data, file, "SingleMiniData", errors, [&](RecordReader& r) {
        SingleModeData mini;
        // The index is not needed as a key here, so a row without one is still kept.
        r.Int("index", mini.index);
        ReadSingleMode(r, mini);
        // There is one mini-game record, not a table: with several rows the last one stays.
        singleMiniDatase = std::make_shared<const SingleModeData>(std::move(mini));
    });
    ForEachRow(data, file, "RifleData", errors, [&](RecordReader& r) {
        RifleData rifle;
        if (!r.Int("index", rifle.index)) return;
        LoadPubItemData(rifle, r);
        r.Text("shotsoundname", rifle.shotSoundName);
        r.Int("durability", rifle.durability);
        r.Scaled("power", 100.0f, rifle.power);
        r.Scaled("reloadspeed", 100.0f, rifle.reloadSpeed);
        r.Int("usedurability", rifle.useDurability);
        r.Int("repairdurabilitygold", rifle.repairDurabilityGold);
        r.Int("repairdurabilitydia", rifle.repairDurabilityDia);
        Store(rifleDatase, rifle.index, std::move(rifle));
    });
    ForEachRow(data, file, "BulletData", errors, [&](RecordReader& r) {
        BulletData bullet;
        if (!r.Int("index", bullet.index)) return;
        LoadPubItemData(bullet, r);
        r.Scaled("decwind", 100.0f, bullet.decreaseWind);
        r.Scaled("power", 100.0f, bullet.power);
        r.Int("count", bullet.count);
        Store(bulletDatase, bullet.index, std::move(bullet));
    });
    ForEachRow(data, file, "ArmData", errors, [&](RecordReader& r) {
        ArmData arm;
        if (!r.Int("index", arm.index)) return;
        LoadPubItemData(arm, r);
        // Both bonuses are held as fractions, so 0.1 means ten percent; GameManager's price rules
        // multiply by them directly.
        r.Scaled("losebonus", 100.0f, arm.loseBonus);
        r.Scaled("winbonus", 100.0f, arm.winBonus);
        Store(armDatase, arm.index, std::move(arm));
    });
    ForEachRow(data, file, "HelpItemData", errors, [&](RecordReader& r) {
        HelpItemData help;
        if (!r.Int("index", help.index)) return;
        LoadPubItemData(help, r);
        // The same "prefab" text that LoadPubItemData stored as prefName also selects the item
        // type, so it has to match a name of that enum.
        r.Enum("prefab", help.helpItemType);
        r.Int("count", help.count);
        Store(helpItemDatase, help.index, std::move(help));
    });
    ForEachRow(data, file, "LevelData", errors, [&](RecordReader& r) {
        LevelData level;
        // The level number itself is the key; the experience functions below look up level and
        // level + 1 through it.
        if (!r.Int("index", level.level)) return;
        r.Int("exp", level.exp);
        Store(levelDatase, level.level, std::move(level));
    });
    ForEachRow(data, file, "ShopData", errors, [&](RecordReader& r) {
        ShopData shop;
        if (!r.Int("index", shop.index)) return;
        r.Enum("type", shop.type);
        r.Int("value", shop.value);
        r.Int("bonus", shop.bonus);
        r.Int("price", shop.price);
        r.Text("localPrice", shop.localPrice);
        r.ExactlyOne("show", shop.isShow);
        r.Text("item_id", shop.itemId);
        Store(shopDatase, shop.index, std::move(shop));
    });
    ForEachRow(data, file, "PackageData", errors, [&](RecordReader& r) {
        PackageData package;
        if (!r.Int("index", package.index)) return;
        r.Int("winditemvalue", package.winditemvalue);
        r.Int("zoomitemvalue", package.zoomitemvalue);
        r.Int("goldvalue", package.goldvalue);
        r.Int("cashvalue", package.cashvalue);
        r.Int("price", package.price);
        r.Text("localPrice", package.localPrice);
        r.ExactlyOne("show", package.isShow);
        r.Text("item_id", package.itemId);
        r.Int("purchasePossibleCount", package.purchasePossibleCount);
        Store(packageDatase, package.index, std::move(package));
    });
    ForEachRow(data, file, "MenuLimitedData", errors, [&](RecordReader& r) {
        MenuLimitedData menu;
        r.Int("index", menu.index);
        // This table is keyed by play mode, so the type is what a row must have. Two rows for one
        // mode leave the later one.
        if (!r.Enum("type", menu.type)) return;
        r.Int("level", menu.level);
        std::string titleKey;
        std::string messageKey;
        // The key is turned into its text now and the text is stored, so a later language change
        // reaches the menus only after the data is loaded again.
        if (r.Text("title", titleKey)) menu.title = StringDatabase::GetString(titleKey);
        if (r.Text("message", messageKey)) menu.message = StringDatabase::GetString(messageKey);
        menuLimitedDatase[menu.type] = std::make_shared<const MenuLimitedData>(std::move(menu));
    });

    // These rows come from code, so they are present even when the file had faults.
    AddCrossMainBannerData();
    // Rows read before or after a fault stay in the tables; false tells the caller the data is
    // incomplete, not that it is empty.
    if (errors > 0) {
        engine::Log::Error(std::string(file) + ": " + std::to_string(errors) + " fault(s) in the game data");
        return false;
    }
    engine::Log::Info("Load complete. (game data)");
    return true;
}

// Destroys the records unless someone else shares them, so pointers from the getters must not be
// used afterwards. Neither the string database nor the settings from "init" are cleared.
void GameDataBase::Initialize() {
    stageDatase.clear();
    singleModeDatase.clear();
    rifleDatase.clear();
    bulletDatase.clear();
    armDatase.clear();
    helpItemDatase.clear();
    levelDatase.clear();
    shopDatase.clear();
    menuLimitedDatase.clear();
    packageDatase.clear();
    crossMainBannerDatas.clear();
    singleMiniDatase.reset();
}

bool GameDataBase::InitializeStringData(const nlohmann::json& data) {
    if (StringDatabase::Initialize(data)) {
        engine::Log::Info("Complete load StringDatabase.");
        return true;
    }
    engine::Log::Error("Faild init StringDatabase.");
    return false;
}

// Fills the members common to rifles, bullets, gear and help items. Callers have already read
// "index" to reject rows without a key; it is read again here into the same field.
void GameDataBase::LoadPubItemData(ItemData& itemData, RecordReader& jsonData) {
    jsonData.Int("index", itemData.index);
    jsonData.Text("prefab", itemData.prefName);
    jsonData.Text("name", itemData.name);
    jsonData.Int("gold", itemData.gold);
    jsonData.Int("dia", itemData.dia);
    jsonData.Int("limitlevel", itemData.limitLevel);
}

const RifleData* GameDataBase::GetRifleData(int index) const {
    return Lookup(rifleDatase, index, "rifle");
}
const BulletData* GameDataBase::GetBulletData(int index) const {
    return Lookup(bulletDatase, index, "bullet");
}
const ArmData* GameDataBase::GetArmData(int index) const {
    return Lookup(armDatase, index, "arm");
}
const HelpItemData* GameDataBase::GetHelpItemData(int index) const {
    return Lookup(helpItemDatase, index, "helpItem");
}

// A mode without a row gives null and, unlike the item lookups, logs nothing.
const MenuLimitedData* GameDataBase::GetMenuLimitedData(GamePlayMode mode) const {
    auto it = menuLimitedDatase.find(mode);
    return it == menuLimitedDatase.end() ? nullptr : it->second.get();
}

// Walks the table in key order, because the store's id is not the key. If two rows share an id,
// the one with the lower index is returned. No match gives null without a log line.
const ShopData* GameDataBase::GetShopDataByItemID(std::string_view itemId) const {
    for (const auto& [key, shop] : shopDatase)
        if (shop->itemId == itemId) return shop.get();
    return nullptr;
}

const PackageData* GameDataBase::GetPackageDataByItemID(std::string_view itemId) const {
    for (const auto& [key, package] : packageDatase)
        if (package->itemId == itemId) return package.get();
    return nullptr;
}

// Compares the stored kind and not the key, which is just the row's position. BannerType::Size has
// no row and gives null.
const CrossMainBannerData* GameDataBase::GetCrossMainBannerData(CrossMainBannerData::BannerType type) const {
    for (const auto& [key, banner] : crossMainBannerDatas)
        if (banner->type == type) return banner.get();
    return nullptr;
}

// Builds the banners from a fixed list. A new kind needs a row here as well as its enumerator and
// name entry; the icon name follows from the enum name.
void GameDataBase::AddCrossMainBannerData() {
    using Type = CrossMainBannerData::BannerType;
    struct Row {
        Type type;
        const char* title1;
        const char* title2;
        const char* app;
    };
    static constexpr Row kRows[] = {
        {Type::Archery, "Archery Hall", "Draw, aim, release", "archeryhall"},
        {Type::Darts, "Dart Night", "Three darts, one bullseye", "dartnight"},
        {Type::Bowling, "Bowling Lanes", "Roll for the perfect game", "bowlinglanes"},
        {Type::Billiards, "Billiards Club", "Sink them all", "billiardsclub"},
    };
    // Keys start at 0 on each call, so a second load replaces the same four banners and adds none.
    int key = 0;
    for (const Row& row : kRows) {
        CrossMainBannerData banner;
        banner.type = row.type;
        banner.iconName = "cross_banner_icon_" + EnumName(row.type);
        banner.titleName_1 = row.title1;
        banner.titleName_2 = row.title2;
        banner.market_google_url = std::string("market://details?id=com.vantrel.") + row.app;
        banner.market_apple_url = std::string("https://apps.apple.com/app/vantrel-") + row.app;
        Store(crossMainBannerDatas, key++, std::move(banner));
    }
}

// With levels numbered 1 to n the row count is also the top level: 50 rows find key 50. Numbered 0
// to 49, key 50 is missing and the last key, 49, is used. An empty table gives 0.
int GameDataBase::TopLevel() const {
    int rows = static_cast<int>(levelDatase.size());
    if (auto it = levelDatase.find(rows); it != levelDatase.end()) return it->second->level;
    // Rows that do not run 1 … n: the highest level there is.
    return levelDatase.empty() ? 0 : levelDatase.rbegin()->second->level;
}

// Gives the total experience at which a level starts, not the amount needed within it. An unknown
// level is logged and counts as 0.
int GameDataBase::ExpOfLevel(int level) const {
    auto it = levelDatase.find(level);
    if (it == levelDatase.end()) {
        engine::Log::Warning("Not found level data. : " + std::to_string(level));
        return 0;
    }
    return it->second->exp;
}

// Before the levels are loaded TopLevel is 0, so any level from 0 up counts as the maximum.
bool GameDataBase::IsMaxLevel(int level) const {
    return level >= TopLevel();
}

// Progress inside the level: with a total of 250 and a level that starts at 200, it gives 50. If
// the level is unknown, its start is 0 and the whole total is shown.
float GameDataBase::DisplayExp(int level, int exp) const {
    return static_cast<float>(exp - ExpOfLevel(level));
}

// The length of the bar that DisplayExp fills. If a level starts at 200 and the next at 350, it
// gives 150. The row count serves as the top level here, so rows are expected to run from 1 to n
// without gaps.
float GameDataBase::DisplayNextExp(int level) const {
    int rows = static_cast<int>(levelDatase.size());
    // Without level rows the length is 0, so a caller that divides by it must check first.
    if (rows == 0) return 0.0f;
    if (level < rows) return static_cast<float>(ExpOfLevel(level + 1) - ExpOfLevel(level));
    // At the top there is no next level, so the last step is shown again; with a single row there
    // is no step either, and that row's own value is used.
    if (rows < 2) return static_cast<float>(ExpOfLevel(rows));
    return static_cast<float>(ExpOfLevel(rows) - ExpOfLevel(rows - 1));
}

void GameDataBase::Reflect(engine::TypeBuilder<GameDataBase>& t) {
    // Both can be called by these names. For a full reload Initialize goes first, then LoadData;
    // the other way round leaves the tables empty.
    t.Call("LoadData", &GameDataBase::LoadData);
    t.Call("Initialize", &GameDataBase::Initialize);
}

}  // namespace rr
