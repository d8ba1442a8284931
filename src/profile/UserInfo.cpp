/*
 * Keeps a player's progress, equipment and currency, applies the game's rules to them and stores
 * them. LoadData sets aside entries written under other store keys, then reads the saved profile
 * or starts a new one through Init. Most changes end in SaveData, which writes the profile held in
 * Common::mainUserInfo and not the object it is called on, so a change is stored only if it was
 * made to that profile. Describe lists the saved fields for the Serializer.
 */
#include "profile/UserInfo.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "profile/DeviceId.h"
#include "profile/SecurityPlayerPrefs.h"

namespace rr {
namespace {

// Two to the 32nd, the distance between a wrapped 32-bit total and its real value.
constexpr std::int64_t kWrap32 = std::int64_t{1} << 32;

GameDataBase* Data() {
    return GameDataBase::GetInstance();
}

// Equipment indexes come from saved data and callers, so they are tested before use; the negative
// case is ruled out before the cast to an unsigned type.
bool InRange(const auto& array, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < array.size();
}

// Currency arithmetic in a wider type, so a huge grant saturates instead of wrapping.
int AddClamped(int value, std::int64_t add, std::int64_t floor) {
    // A gold value of 2147483000 plus 1000 stops at 2147483647. The floor decides what a shortfall
    // does: 50 less 80 gives 0 with a floor of 0, and -30 with INT32_MIN.
    std::int64_t sum = static_cast<std::int64_t>(value) + add;
    return static_cast<int>(std::clamp<std::int64_t>(sum, floor, std::numeric_limits<int>::max()));
}

}  // namespace

// These are also the values a field keeps when it is missing from a saved record, since the
// Serializer reads into a freshly constructed object.
UserInfo::UserInfo()
    : riffleDurability(Common::maxItemCount, 0),
      bulletCount(Common::maxItemCount, 0),
      arm(Common::maxItemCount, false),
      currentMedalTypes(static_cast<std::size_t>(StageCount()), MedalType::BronzeMedal),
      package(Common::maxItemCount, false),
      singleModeBestScore(Common::maxSingleModeCount, 0) {}

// Gives 0 without a current engine or a database, so a profile can still be constructed there,
// with an empty medal list.
int UserInfo::StageCount() {
    if (!engine::Engine::HasCurrent()) return 0;
    GameDataBase* data = Data();
    return data ? static_cast<int>(data->stageDatase.size()) : 0;
}

void UserInfo::Describe(SerialSchema<UserInfo>& s) {
    using Schema = SerialSchema<UserInfo>;
    const std::size_t items = Common::maxItemCount;
    // The quoted names are the keys in the saved record. Changing one makes older saves read as if
    // the field were missing, while reordering the lines is harmless because reading goes by name.
    s.Field("level", &UserInfo::level);
    s.Field("expValue", &UserInfo::expValue);
    // Items added by a later data set were never owned.
    s.Field("riffleDurability", &UserInfo::riffleDurability, Schema::ArrayRule<int>{items, -1});
    s.Field("bulletCount", &UserInfo::bulletCount, Schema::ArrayRule<int>{items, 0});
    s.Field("arm", &UserInfo::arm, Schema::ArrayRule<bool>{items, false});
    s.Field("currentRiffleIndex", &UserInfo::currentRiffleIndex);
    s.Field("currentBulletIndex", &UserInfo::currentBulletIndex);
    s.Field("currentArmIndex", &UserInfo::currentArmIndex);
    // Kept at its saved length: LoadData grows it to the stage table and saves.
    s.Field("currentMedalTypes", &UserInfo::currentMedalTypes);
    s.Field("isAutoRepair", &UserInfo::isAutoRepair);
    s.Field("currentStageIndex", &UserInfo::currentStageIndex);
    s.Field("gold", &UserInfo::gold);
    s.Field("cash", &UserInfo::cash);
    s.Field("noWindItemCount", &UserInfo::noWindItemCount);
    s.Field("zoomItemCount", &UserInfo::zoomItemCount);
    s.Field("countryCode", &UserInfo::countryCode);
    s.Field("firstStagePoint", &UserInfo::firstStagePoint);
    s.Field("firstMissShot", &UserInfo::firstMissShot);
    s.Field("battleStackPoint", &UserInfo::battleStackPoint);
    s.Field("showRewardVideoTime", &UserInfo::showRewardVideoTime);
    s.Field("saveDate", &UserInfo::saveDate);
    s.Field("userUUID", &UserInfo::userUUID);
    s.Field("package", &UserInfo::package, Schema::ArrayRule<bool>{items, false});
    s.Field("singleModeBestScore", &UserInfo::singleModeBestScore,
            Schema::ArrayRule<int>{static_cast<std::size_t>(Common::maxSingleModeCount), 0});
    s.Field("battleStackPointTypeLong", &UserInfo::battleStackPointTypeLong);
}

void UserInfo::Init() {
    if (GameDataBase* data = Data()) {
        noWindItemCount = data->noWindItemInit;
        zoomItemCount = data->zoomItemInit;
    }
    // Takes the larger count, so a medal list that is already longer than the stage table does not
    // shrink.
    std::size_t stages = std::max(currentMedalTypes.size(), static_cast<std::size_t>(StageCount()));
    currentMedalTypes.assign(stages, MedalType::Size);
    // Only the first rifle, bullet and gear are given at the start. For rifles -1 means not owned,
    // which differs from 0, a rifle that is owned but worn out.
    for (std::size_t i = 0; i < riffleDurability.size(); ++i)
        riffleDurability[i] = i == 0 ? 100 : -1;
    for (std::size_t i = 0; i < bulletCount.size(); ++i)
        bulletCount[i] = i == 0 ? 100 : 0;
    for (std::size_t i = 0; i < arm.size(); ++i)
        arm[i] = i == 0;
    userUUID = DeviceId::Get();
    SaveData();
}

// Reads the shared profile on purpose-built terms: members changed on any other UserInfo object
// are not written.
void UserInfo::SaveData() {
    const UserInfo* profile = Common::mainUserInfo.get();
    if (profile == nullptr) {
        engine::Log::Error("UserInfo: nothing to save, no profile in use");
        return;
    }
    if (!SecurityPlayerPrefs::SetString(saveKey, Serializer::ObjectToStringSerialize(*profile))) {
        engine::Log::Error("Save failed. (userinfo)");
        return;
    }
    engine::Log::Info("Save complete. (userinfo)");
}

void UserInfo::SetAsideForeignProfiles() {
    engine::Preferences& store = engine::Engine::Current().preferences();
    // The current save key has to join the list, or the player's own profile would count as
    // foreign and be moved away.
    std::vector<std::string_view> own = SecurityPlayerPrefs::KnownKeys();
    own.push_back(saveKey);
    std::vector<std::string> foreign = SecurityPlayerPrefs::ForeignEntries(own);
    if (foreign.empty()) return;
    // A profile saved under other store keys would otherwise sit unseen while a new one is played.
    std::filesystem::path aside = store.KeepDamagedCopy("other-keys");
    if (aside.empty()) {
        store.ProtectFile("a saved profile of another build could not be copied aside");
    } else {
        // Entries are deleted only once a copy exists. If copying failed, they stay where they are
        // and ProtectFile is called instead.
        for (const std::string& name : foreign)
            store.DeleteKey(name);
        store.Save();
    }
    engine::Log::Error("The store holds " + std::to_string(foreign.size()) +
                       " saved profile(s) written with other store keys; kept the store as " +
                       (aside.empty() ? std::string("(no copy could be made)") : aside.string()));
    store.AddNotice({engine::StoreNotice::Kind::UnreadableProfile,
                     "a saved profile written with other store keys (another build of the game)", aside});
}

void UserInfo::LoadData() {
    // Comes before the read, because Init may save a new profile and the copy has to show the
    // store as it was.
    SetAsideForeignProfiles();
    std::string text;
    SecurityPlayerPrefs::Entry entry = SecurityPlayerPrefs::ReadString(saveKey, text);
    std::optional<UserInfo> loaded;
    // Decoding can still fail for an entry that passed its check. Then entry stays Valid while
    // loaded is empty, which the messages below use to tell a damaged entry from one that could
    // not be decoded.
    if (entry == SecurityPlayerPrefs::Entry::Valid)
        loaded = Serializer::Deserialize<UserInfo>(std::string_view(text));

    if (!loaded) {
        // A missing entry is simply a first start, with no copy and no notice.
        if (entry != SecurityPlayerPrefs::Entry::Missing) {
            // The new profile is saved over the entry, so keep the old store for recovery by hand first.
            engine::Preferences& store = engine::Engine::Current().preferences();
            auto aside = store.KeepDamagedCopy("profile");
            if (aside.empty()) store.ProtectFile("the unreadable saved profile could not be copied aside");
            engine::Log::Error("The saved profile could not be read; kept a copy as " + aside.string() +
                               " and started a new profile");
            store.AddNotice({engine::StoreNotice::Kind::UnreadableProfile,
                             entry == SecurityPlayerPrefs::Entry::Damaged
                                 ? "the saved profile failed its check"
                                 : "the saved profile could not be decoded",
                             aside});
        }
        Init();
        engine::Log::Info("Load complete. (userinfo)");
        return;
    }

    // Replacing the profile in use may release this object; nothing below touches it.
    auto profile = std::make_shared<UserInfo>(std::move(*loaded));
    // Holding the old profile in a local puts off its release until this function returns.
    std::shared_ptr<UserInfo> previous = std::move(Common::mainUserInfo);
    Common::mainUserInfo = profile;

    auto stages = static_cast<std::size_t>(StageCount());
    // SaveData writes the shared profile, so this must follow the replacement above. With 40 saved
    // medals and 50 stages, entries 40 to 49 get MedalType::Size, the value Init gives too; a
    // longer list is left alone.
    if (profile->currentMedalTypes.size() < stages) {
        profile->currentMedalTypes.resize(stages, MedalType::Size);
        profile->SaveData();
    }
    if (profile->userUUID.empty()) profile->userUUID = DeviceId::Get();
    if (profile->MigrateBattleStackPoint()) profile->SaveData();
    engine::Log::Info("Load complete. (userinfo)");
}

const RifleData* UserInfo::GetEquipRifleData() const {
    GameDataBase* data = Data();
    return data ? data->GetRifleData(currentRiffleIndex) : nullptr;
}

const BulletData* UserInfo::GetEquipBulletDate() const {
    GameDataBase* data = Data();
    return data ? data->GetBulletData(currentBulletIndex) : nullptr;
}

// A rifle with durability 0 or below adds nothing: with rifle power 30 and bullet power 5 the
// result is 35, or 5 once the rifle is worn. Missing data counts as zero power.
float UserInfo::GetAddBulletSpeed() const {
    const RifleData* rifle = GetEquipRifleData();
    const BulletData* bullet = GetEquipBulletDate();
    float bulletPower = bullet ? bullet->power : 0.0f;
    bool worn = !InRange(riffleDurability, currentRiffleIndex) || riffleDurability[currentRiffleIndex] <= 0;
    if (worn || rifle == nullptr) return bulletPower;
    return rifle->power + bulletPower;
}

// Follows the same wear rule as the bullet speed, but the bullet plays no part.
float UserInfo::GetAddReloadSpeed() const {
    if (!InRange(riffleDurability, currentRiffleIndex) || riffleDurability[currentRiffleIndex] < 1)
        return 0.0f;
    const RifleData* rifle = GetEquipRifleData();
    return rifle ? rifle->reloadSpeed : 0.0f;
}

float UserInfo::GetDecreaseWindPower() const {
    const BulletData* bullet = GetEquipBulletDate();
    return bullet ? bullet->decreaseWind : 0.0f;
}

// The floor of 0 means a deduction larger than the balance empties it instead of leaving a debt.
void UserInfo::SetUserGold(int addGold, std::string_view /*actionLabel*/) {
    gold = AddClamped(gold, addGold, 0);
    SaveData();
}

void UserInfo::SetUserCash(int addCash, std::string_view /*actionLabel*/) {
    cash = AddClamped(cash, addCash, 0);
    SaveData();
}

void UserInfo::BuyItem(MainMenuTab mainMenuTab, int itemIndex) {
    GameDataBase* data = Data();
    if (data == nullptr) return;
    const ItemData* item = nullptr;
    // Returns void, so a case can log and leave with a single return statement.
    auto outOfRange = [&](const char* what) {
        engine::Log::Error(std::string("BuyItem: ") + what +
                           " index out of range : " + std::to_string(itemIndex));
    };
    switch (mainMenuTab) {
        case MainMenuTab::Rifle: {
            const RifleData* rifle = data->GetRifleData(itemIndex);
            if (rifle == nullptr) return;
            if (!InRange(riffleDurability, itemIndex)) return outOfRange("rifle");
            // Buying a rifle again sets it back to full durability.
            riffleDurability[itemIndex] = rifle->durability;
            item = rifle;
            break;
        }
        case MainMenuTab::Bullet: {
            const BulletData* bullet = data->GetBulletData(itemIndex);
            if (bullet == nullptr) return;
            if (!InRange(bulletCount, itemIndex)) return outOfRange("bullet");
            bulletCount[itemIndex] = bullet->count;  // replaced, not added
            item = bullet;
            break;
        }
        case MainMenuTab::Gear: {
            const ArmData* gear = data->GetArmData(itemIndex);
            if (gear == nullptr) return;
            if (!InRange(arm, itemIndex)) return outOfRange("gear");
            arm[itemIndex] = true;
            item = gear;
            break;
        }
        case MainMenuTab::HelpItem: {
            const HelpItemData* help = data->GetHelpItemData(itemIndex);
            if (help == nullptr) return;
            // Help items add to what the player has, unlike bullets: 3 zoom items and a count of 5
            // make 8.
            if (auto type = TryParseEnum<HelpItemType>(help->prefName)) {
                if (*type == HelpItemType::Zoom)
                    zoomItemCount = AddClamped(zoomItemCount, help->count, INT32_MIN);
                if (*type == HelpItemType::DiableWind)
                    noWindItemCount = AddClamped(noWindItemCount, help->count, INT32_MIN);
            }
            item = help;
            break;
        }
        default:
            return;
    }
    // Gold whenever the item has a gold price; the equipment screen checked the balance.
    if (item->gold >= 1) {
        gold = AddClamped(gold, -static_cast<std::int64_t>(item->gold), INT32_MIN);
    } else if (item->dia >= 1) {
        cash = AddClamped(cash, -static_cast<std::int64_t>(item->dia), INT32_MIN);
    } else {
        return;
    }
    SaveData();
}

// Experience is a running total that a level-up does not reduce. At level 3 with 950 points,
// adding 100 reaches a level 4 threshold of 1000 and leaves 1050. At the maximum level nothing is
// added, and this method does not save.
bool UserInfo::SetUserExpIsLevelUp(int addExp) {
    GameDataBase* data = Data();
    if (data == nullptr || data->IsMaxLevel(level)) return false;
    bool levelUp = false;
    auto next = data->levelDatase.find(level + 1);
    // Compares the total as it will be after the grant, in 64 bits, since expValue itself is
    // updated only below.
    if (next != data->levelDatase.end() &&
        static_cast<std::int64_t>(expValue) + addExp >= static_cast<std::int64_t>(next->second->exp)) {
        level += 1;  // one level per call, however much experience came in
        levelUp = true;
    }
    expValue = AddClamped(expValue, addExp, INT32_MIN);
    return levelUp;
}

// The index is stored unchecked; the methods that use it test its range or look the item up and
// allow for null.
void UserInfo::SetEquipItem(MainMenuTab mainMenuTab, int itemIndex) {
    switch (mainMenuTab) {
        case MainMenuTab::Rifle:
            currentRiffleIndex = itemIndex;
            break;
        case MainMenuTab::Bullet:
            currentBulletIndex = itemIndex;
            break;
        case MainMenuTab::Gear:
            currentArmIndex = itemIndex;
            break;
        default:
            break;
    }
    SaveData();
}

// Charges one use of the equipped rifle and bullet. Both changes are made before saving, so a use
// writes the profile at most once.
void UserInfo::UpdateEquipItem() {
    bool changed = false;
    // Rifle 0 and bullet 0 never wear out or run out.
    if (currentRiffleIndex > 0 && InRange(riffleDurability, currentRiffleIndex) &&
        riffleDurability[currentRiffleIndex] >= 1) {
        if (const RifleData* rifle = GetEquipRifleData()) {
            int& durability = riffleDurability[currentRiffleIndex];
            // Wear stops at 0 and never reaches -1, which would turn a worn rifle into one not
            // owned: 3 less a wear of 5 gives 0.
            durability =
                std::max(0, AddClamped(durability, -static_cast<std::int64_t>(rifle->useDurability), 0));
            changed = true;
        }
    }
    if (currentBulletIndex > 0 && InRange(bulletCount, currentBulletIndex) &&
        bulletCount[currentBulletIndex] > 0) {
        bulletCount[currentBulletIndex] -= 1;
        SaveData();
        return;
    }
    if (changed) SaveData();
}

// Restores full durability and takes the price without checking the balance, which is up to the
// caller. A buy type other than Dia or Gold charges nothing.
void UserInfo::rifleRepair(const RifleData& rifleData, BuyType buyType, int price) {
    if (!InRange(riffleDurability, rifleData.index)) {
        engine::Log::Error("rifleRepair: rifle index out of range : " + std::to_string(rifleData.index));
        return;
    }
    // A rifle that never wears has nothing to repair; its -1 would read as "not owned".
    if (rifleData.durability < 0 || price < 0) {
        engine::Log::Warning("rifleRepair: rifle " + std::to_string(rifleData.index) + " is not repaired");
        return;
    }
    riffleDurability[rifleData.index] = rifleData.durability;
    if (buyType == BuyType::Dia)
        cash = AddClamped(cash, -static_cast<std::int64_t>(price), INT32_MIN);
    else if (buyType == BuyType::Gold)
        gold = AddClamped(gold, -static_cast<std::int64_t>(price), INT32_MIN);
    SaveData();
}

// Pays for a worn-out equipped rifle without asking, if the player has turned this on. True means
// that it was repaired, paid for and saved; on false nothing has changed.
bool UserInfo::autoRifleRepair() {
    if (!isAutoRepair || !InRange(riffleDurability, currentRiffleIndex)) return false;
    int durability = riffleDurability[currentRiffleIndex];
    if (durability >= 1) return false;
    const RifleData* rifle = GetEquipRifleData();
    if (rifle == nullptr || rifle->durability == -1) return false;
    // Both prices depend on the durability that is left, so they are fetched before it is restored
    // below. With a dia price of 5, a gold price of 200, 3 cash and 250 gold, the gold drops to 50
    // and the cash stays.
    int diaPrice = rifle->GetRepairPriceDia(durability);
    int goldPrice = rifle->GetRepairPriceGold(durability);
    // Dia first, gold when the dia balance does not reach.
    if (diaPrice > 0 && cash >= diaPrice)
        cash -= diaPrice;
    else if (goldPrice > 0 && gold >= goldPrice)
        gold -= goldPrice;
    else
        return false;
    riffleDurability[currentRiffleIndex] = rifle->durability;
    SaveData();
    return true;
}

// Falls back to bullet 0 when the equipped one has run out or its index is out of range. True
// tells the caller that the fallback was made.
bool UserInfo::ChangeDefaltBullet() {
    if (InRange(bulletCount, currentBulletIndex) && bulletCount[currentBulletIndex] > 0) return false;
    currentBulletIndex = 0;
    SaveData();
    return true;
}

// Changes only the object in memory; the new time reaches the store with the next SaveData.
void UserInfo::SetShowRewardVideoTime(DateTime time) {
    showRewardVideoTime = BinaryDate::ToBinary(time);
}
DateTime UserInfo::GetShowRewardVideoTime() const {
    return BinaryDate::FromBinary(showRewardVideoTime);
}
void UserInfo::SetSaveDateTime(DateTime time) {
    saveDate = BinaryDate::ToBinary(time);
}
DateTime UserInfo::GetSaveDateTime() const {
    return BinaryDate::FromBinary(saveDate);
}

// Summed in 64 bits and clamped only at the end, so scores that pass the int range midway do not
// distort the total.
int UserInfo::GetTotalSingleModeScore() const {
    std::int64_t total = 0;
    for (int score : singleModeBestScore)
        total += score;
    return static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Moves the old total into the 64-bit field and clears it, so a second call finds nothing to do
// and returns false. True tells the caller that there is something to save.
bool UserInfo::MigrateBattleStackPoint() {
    if (battleStackPoint < 0) {
        // An old value of -2147483648 becomes 2147483648, and -1 becomes 4294967295.
        battleStackPointTypeLong = kWrap32 + battleStackPoint;  // the old total wrapped past 2^31
        battleStackPoint = 0;
        return true;
    }
    // A positive old total is moved only while the new field is empty, so that it does not
    // overwrite points already counted there.
    if (battleStackPoint > 0 && battleStackPointTypeLong <= 0) {
        battleStackPointTypeLong = battleStackPoint;
        battleStackPoint = 0;
        return true;
    }
    return false;
}

void UserInfo::SetMultiScore(int score) {
    // Has to run before the addition. With 500 old points and a score of 20 the total becomes 520;
    // added first, the 20 would make the new field positive and the 500 would never be moved.
    MigrateBattleStackPoint();
    std::int64_t sum = 0;
    // The builtin returns true when the sum does not fit, and the total then stops at the limit on
    // the side of the score's sign.
    if (__builtin_add_overflow(battleStackPointTypeLong, static_cast<std::int64_t>(score), &sum))
        sum = score > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    battleStackPointTypeLong = sum;
    SaveData();
}

// Leaves out points still in the old field, so it is complete only after MigrateBattleStackPoint
// has run, as it does in LoadData and SetMultiScore.
std::int64_t UserInfo::GetMultiScore() const {
    return battleStackPointTypeLong;
}

}  // namespace rr
