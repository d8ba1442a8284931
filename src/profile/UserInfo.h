#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "profile/BinaryDate.h"
#include "profile/Serializer.h"

namespace rr {

struct RifleData;
struct BulletData;

// The player's whole saved progress. Common::mainUserInfo is the profile in use and every change that
// matters is saved at once to the encrypted store; Common::rivalUserInfo only describes an opponent.
class UserInfo {
  public:
    static constexpr std::string_view serialName = "UserInfo";
    // The logical key of the profile's encrypted entry.
    static constexpr std::string_view saveKey = "OrlenvaleUserinfo";

    // Fields in declaration order; this is also the order of the saved record.
    int level = 1;
    int expValue = 0;                   // total experience ever earned
    std::vector<int> riffleDurability;  // per rifle: current durability, -1 = not owned
    std::vector<int> bulletCount;       // per bullet: bullets owned
    std::vector<bool> arm;              // per gear: owned
    int currentRiffleIndex = 0;
    int currentBulletIndex = 0;
    int currentArmIndex = 0;
    std::vector<MedalType> currentMedalTypes;  // best medal per stage; Size = none
    bool isAutoRepair = false;
    int currentStageIndex = 0;  // stages cleared: the furthest open stage
    int gold = 0;
    int cash = 0;  // dia
    int noWindItemCount = 0;
    int zoomItemCount = 0;
    std::string countryCode = "UN";
    int firstStagePoint = 0;
    bool firstMissShot = false;
    int battleStackPoint = 0;              // older 32-bit winnings total, migrated into the long one
    std::int64_t showRewardVideoTime = 0;  // binary date; 0 = never
    std::int64_t saveDate = 0;             // binary date of the last cloud save; 0 = never
    std::string userUUID;
    std::vector<bool> package;             // per package: bought
    std::vector<int> singleModeBestScore;  // per time-race run
    std::int64_t battleStackPointTypeLong = 0;

    // A fresh object: item arrays of Common::maxItemCount, a medal per row of the stage table.
    UserInfo();

    void Init();
    void SaveData();
    void LoadData();
    // Keeps aside, and reports, profiles in the store that this build's keys can never open.
    static void SetAsideForeignProfiles();

    float GetAddBulletSpeed() const;
    float GetAddReloadSpeed() const;
    float GetDecreaseWindPower() const;
    const RifleData* GetEquipRifleData() const;
    const BulletData* GetEquipBulletDate() const;

    void SetUserGold(int addGold, std::string_view actionLabel);
    void SetUserCash(int addCash, std::string_view actionLabel);
    void BuyItem(MainMenuTab mainMenuTab, int itemIndex);
    bool SetUserExpIsLevelUp(int addExp);
    void SetEquipItem(MainMenuTab mainMenuTab, int itemIndex);
    void UpdateEquipItem();
    void rifleRepair(const RifleData& rifleData, BuyType buyType, int price);
    bool autoRifleRepair();
    bool ChangeDefaltBullet();

    void SetShowRewardVideoTime(DateTime time);
    DateTime GetShowRewardVideoTime() const;
    void SetSaveDateTime(DateTime time);
    DateTime GetSaveDateTime() const;

    int GetTotalSingleModeScore() const;
    void SetMultiScore(int score);
    std::int64_t GetMultiScore() const;

    // Moves a wrapped or old 32-bit winnings total into battleStackPointTypeLong; true when it changed.
    bool MigrateBattleStackPoint();

    static void Describe(SerialSchema<UserInfo>& s);

  private:
    static int StageCount();
};

}  // namespace rr
