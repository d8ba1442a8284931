/*
 * Sets up the common starting point of the profile tests: a small game database filled through the
 * Add helpers, and a default-constructed profile published as Common::mainUserInfo. Tests change
 * the profile through user(), add records of their own through data, and use Saved() to compare
 * memory with what was stored. The profile pointers are global, so the destructor clears them
 * between tests.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Log.h"
#include "profile/SecurityPlayerPrefs.h"
#include "profile/Serializer.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"

namespace rr::test {

// A fresh engine with a small data set (five stages, five levels, a few items) and an empty profile in use.
class ProfileTest : public EngineTest {
  protected:
    ProfileTest() {
        data = GameDataBase::GetInstance();
        for (int i = 0; i < 5; ++i)
            AddStage(i);
        // Indexed by level - 1: level 1 has 0 and level 5 has 500.
        int exp[] = {0, 100, 200, 300, 500};
        for (int level = 1; level <= 5; ++level) {
            auto row = std::make_shared<LevelData>();
            row->level = level;
            row->exp = exp[level - 1];
            data->levelDatase[level] = row;
        }
        AddRifle(0, 100, 0, 0, 0);
        AddRifle(1, 50, 5, 200, 5, 0.3f, 0.2f);          // priced in gold and dia
        AddRifle(2, -1, 5, 0, 0);                        // never repaired automatically
        // 100 durability at 25 per step makes four steps: 4 x 225 = 900 gold, or 4 x 3 = 12 dia.
        AddRifle(4, 100, 25, 0, 0, 0.0f, 0.0f, 225, 3);  // repair from 0: 900 gold or 12 dia
        AddBullet(0, 0, 0, 0, 0.1f, 0.0f);
        AddBullet(3, 100, 0, 10, 0.5f, 0.4f);
        auto gear = std::make_shared<ArmData>();
        gear->index = 1;
        gear->gold = 300;
        data->armDatase[1] = gear;
        AddHelpItem(0, "DiableWind", 3, 100, 0);
        AddHelpItem(1, "Zoom", 2, 0, 4);
        // Records 1 and 3 share the type "Zoom", so a type alone doesn't identify a record.
        AddHelpItem(2, "Unknown", 5, 50, 0);
        AddHelpItem(3, "Zoom", 5, 0, 0);  // not for sale
        data->noWindItemInit = 2;
        data->zoomItemInit = 1;
        Common::mainUserInfo = std::make_shared<UserInfo>();
    }
    ~ProfileTest() override {
        Common::mainUserInfo.reset();
        Common::rivalUserInfo.reset();
    }

    // Looks up the global pointer on each call, so a test may replace mainUserInfo and go on
    // calling user(). A reference kept from before the swap may dangle, and the pointer must not
    // be null.
    UserInfo& user() { return *Common::mainUserInfo; }

    void AddStage(int index) {
        auto stage = std::make_shared<StageData>();
        stage->index = index;
        data->stageDatase[index] = stage;
    }
    // The record is filed under its own index, so adding the same index again replaces the earlier
    // rifle. The arguments left out stand for no bonus and no repair price.
    void AddRifle(int index, int durability, int useDurability, int gold, int dia, float power = 0.0f,
                  float reloadSpeed = 0.0f, int repairGold = 0, int repairDia = 0) {
        auto rifle = std::make_shared<RifleData>();
        rifle->index = index;
        rifle->durability = durability;
        rifle->useDurability = useDurability;
        rifle->gold = gold;
        rifle->dia = dia;
        rifle->power = power;
        rifle->reloadSpeed = reloadSpeed;
        rifle->repairDurabilityGold = repairGold;
        rifle->repairDurabilityDia = repairDia;
        data->rifleDatase[index] = rifle;
    }
    void AddBullet(int index, int count, int gold, int dia, float power, float decreaseWind) {
        auto bullet = std::make_shared<BulletData>();
        bullet->index = index;
        bullet->count = count;
        bullet->gold = gold;
        bullet->dia = dia;
        bullet->power = power;
        bullet->decreaseWind = decreaseWind;
        data->bulletDatase[index] = bullet;
    }
    void AddHelpItem(int index, const char* type, int count, int gold, int dia) {
        auto help = std::make_shared<HelpItemData>();
        help->index = index;
        help->prefName = type;
        help->count = count;
        help->gold = gold;
        help->dia = dia;
        data->helpItemDatase[index] = help;
    }

    // The profile as it lies in the encrypted store.
    std::optional<UserInfo> Saved() {
        // A missing, damaged or empty entry comes back as the "" default, so all three give
        // nullopt.
        std::string text = SecurityPlayerPrefs::GetString(UserInfo::saveKey, "");
        if (text.empty()) return std::nullopt;
        return Serializer::Deserialize<UserInfo>(std::string_view(text));
    }
    // Matches the text of the log line, so rewording that message would turn this count into 0.
    static int Saves(const engine::LogCapture& log) { return log.Count("Save complete. (userinfo)"); }

    GameDataBase* data = nullptr;
};

}  // namespace rr::test
