#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "data/ArmData.h"
#include "data/BulletData.h"
#include "data/CrossMainBannerData.h"
#include "data/HelpItemData.h"
#include "data/LevelData.h"
#include "data/MenuLimitedData.h"
#include "data/PackageData.h"
#include "data/RifleData.h"
#include "data/ShopData.h"
#include "data/SingleModeData.h"
#include "data/StageData.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

class RecordReader;

// Every table the game is tuned by, read once from "Data/data" and then only read. Records are shared so
// that a reference held elsewhere (the current stage) outlives a reload or a restart.
class GameDataBase : public engine::Component {
  public:
    template <class T>
    using Table = std::map<int, std::shared_ptr<const T>>;

    Table<StageData> stageDatase;
    Table<SingleModeData> singleModeDatase;
    Table<RifleData> rifleDatase;
    Table<BulletData> bulletDatase;
    Table<ArmData> armDatase;
    Table<HelpItemData> helpItemDatase;
    Table<LevelData> levelDatase;
    Table<ShopData> shopDatase;
    std::map<GamePlayMode, std::shared_ptr<const MenuLimitedData>> menuLimitedDatase;
    Table<PackageData> packageDatase;
    Table<CrossMainBannerData> crossMainBannerDatas;
    std::shared_ptr<const SingleModeData> singleMiniDatase;

    // Settings of the "init" object.
    std::string storeID;
    std::string marketUrl;
    std::string crossPromotionURL;
    std::string moreGameMainURL;
    std::string moreGameURL;
    int timePerRewardVideo = 0;  // minutes
    int rewardVideoPrice = 0;
    int interstitialAdGameCount = 0;
    std::string admob_Android_Banner_Adx;
    std::string admob_Android_Banner;
    std::string admob_Android_Interstitial_Adx;
    std::string admob_Android_Interstitial;
    std::string admob_Android_Reward;
    std::string admob_IOS_Banner_Adx;
    std::string admob_IOS_Banner;
    std::string admob_IOS_Interstitial_Adx;
    std::string admob_IOS_Interstitial;
    std::string admob_IOS_Reward;
    std::string adColony_Android_AppID;
    std::string adColony_Android_ZoneID;
    std::string adColony_IOS_AppID;
    std::string adColony_IOS_ZoneID;
    std::string vungle_Android;
    std::string vungle_IOS;
    std::string adNetwork4_Android_GameID;
    std::string adNetwork4_IOS_GameID;
    std::string adNetwork4_Android_Placement;
    std::string adNetwork4_IOS_Placement;
    std::string vantrelGameID;
    std::string vantrelGameID_URL;
    int noWindItemInit = 0;
    int zoomItemInit = 0;

    // The single instance (a persistent "GameDataBase" node); tests may also make their own.
    static GameDataBase* GetInstance();

    // Reads "Data/data" and fills every table and setting.
    void LoadData();
    // The same from a text or a parsed document; `file` names it in error reports. False when anything
    // was wrong (each fault is logged with its key); what could be read is kept.
    bool LoadDataFromText(std::string_view text, std::string_view file);
    bool LoadDataFromJson(const nlohmann::json& data, std::string_view file);
    // Empties every table; the settings keep their values.
    void Initialize();
    bool InitializeStringData(const nlohmann::json& data);
    void LoadPubItemData(ItemData& itemData, RecordReader& jsonData);

    const RifleData* GetRifleData(int index) const;
    const BulletData* GetBulletData(int index) const;
    const ArmData* GetArmData(int index) const;
    const HelpItemData* GetHelpItemData(int index) const;
    const MenuLimitedData* GetMenuLimitedData(GamePlayMode mode) const;
    const ShopData* GetShopDataByItemID(std::string_view itemId) const;
    const PackageData* GetPackageDataByItemID(std::string_view itemId) const;
    const CrossMainBannerData* GetCrossMainBannerData(CrossMainBannerData::BannerType type) const;
    void AddCrossMainBannerData();

    bool IsMaxLevel(int level) const;
    // Experience gained inside the current level.
    float DisplayExp(int level, int exp) const;
    // Experience the current level spans (the last level's span at the top).
    float DisplayNextExp(int level) const;

    static void Reflect(engine::TypeBuilder<GameDataBase>& t);

  private:
    int ExpOfLevel(int level) const;
    int TopLevel() const;
};

}  // namespace rr
