/*
 * Keeps a table of achievements with their thresholds, compares it with the player's profile and
 * sends unlock and leaderboard messages through Adapter. Initialize has to fill the table before
 * UpdateAchievementDatas can find anything to check, while UpdateLeaderBoard reads only the
 * profile. Completion is remembered only in the table, so running Initialize again makes reached
 * achievements be sent once more. Without a sign-in or a profile, nothing is sent.
 */
#include "online/SocialManager.h"

#include <array>

#include "core/Common.h"
#include "engine/Engine.h"
#include "online/Adapter.h"
#include "profile/UserInfo.h"

namespace rr {

// Null while no engine is current, so callers have to check the result.
SocialManager* SocialManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().Singleton<SocialManager>("SocialManager");
}

void SocialManager::Initialize() {
    achievements.clear();
    auto add = [this](SocialAchievementType type, const std::string& prefix, int value) {
        SocialAchievementData data;
        data.achievementType = type;
        // The prefix and value form the map key: "level" and 10 give "level_10". A repeated pair
        // would replace the earlier entry.
        data.achievementId = prefix + "_" + std::to_string(value);
        data.iOSId = data.achievementId;
        data.androidId = data.achievementId;
        data.completeValue = value;
        achievements[data.achievementId] = data;
    };
    for (int level : {10, 20, 30, 40, 50, 60, 70, 80})
        add(SocialAchievementType::Level, "level", level);
    for (int stages : {100, 200, 300})
        add(SocialAchievementType::StageClear, "stage_clear", stages);
    // Ten counts for three medal types make 30 entries, each with its own id.
    constexpr std::array<int, 10> medals{1, 10, 20, 50, 80, 100, 150, 200, 250, 300};
    for (int count : medals) {
        add(SocialAchievementType::BronzeMedal, "bronze_medal", count);
        add(SocialAchievementType::SilverMedal, "silver_medal", count);
        add(SocialAchievementType::GoldMedal, "gold_medal", count);
    }
    add(SocialAchievementType::FirstStagePoint, "first_stage_point", 10);
    // The 0 only completes the id "first_miss_shot_0"; the check for this type reads a flag and
    // ignores the threshold.
    add(SocialAchievementType::FirstMissShot, "first_miss_shot", 0);
}

void SocialManager::UpdateAchievementDatas() {
    if (!Adapter::isSign()) return;
    // Taken by reference so that the completion flag set below stays in the map.
    for (auto& [id, data] : achievements)
        UpdateDataValue(data);
}

void SocialManager::UpdateDataValue(SocialAchievementData& data) {
    const UserInfo* profile = Common::mainUserInfo.get();
    // A completed entry stops here, which keeps repeated updates from sending its unlock again.
    if (data.isComplete || profile == nullptr) return;
    // Counts entries ranked at or above the given medal by enum value, so a higher medal also
    // counts towards the lower ones. Size is skipped because its number would otherwise be
    // compared like a medal's.
    auto medals = [profile](MedalType best) {
        int count = 0;
        for (MedalType medal : profile->currentMedalTypes)
            if (medal != MedalType::Size && static_cast<int>(medal) >= static_cast<int>(best)) ++count;
        return count;
    };
    bool reached = false;
    switch (data.achievementType) {
        case SocialAchievementType::Level:
            reached = profile->level >= data.completeValue;
            break;
        case SocialAchievementType::StageClear:
            reached = profile->currentStageIndex >= data.completeValue;
            break;
        case SocialAchievementType::BronzeMedal:
            reached = medals(MedalType::BronzeMedal) >= data.completeValue;
            break;
        case SocialAchievementType::SilverMedal:
            reached = medals(MedalType::SilverMedal) >= data.completeValue;
            break;
        case SocialAchievementType::GoldMedal:
            reached = medals(MedalType::GoldMedal) >= data.completeValue;
            break;
        case SocialAchievementType::FirstStagePoint:
            reached = profile->firstStagePoint >= data.completeValue;
            break;
        case SocialAchievementType::FirstMissShot:
            reached = profile->firstMissShot;
            break;
    }
    if (!reached) return;
    data.isComplete = true;
    Adapter::send(MESSAGE::ACHIEVEMENTS_UNLOCK, data.androidId);
}

void SocialManager::UpdateLeaderBoard(GamePlayMode mode) {
    const UserInfo* profile = Common::mainUserInfo.get();
    if (!Adapter::isSign() || profile == nullptr) return;
    switch (mode) {
        case GamePlayMode::Single_Stage:
            Adapter::send(MESSAGE::LEADERBOARDS_UPLOAD, stageBoard, profile->expValue);
            break;
        case GamePlayMode::Single_Mode:
            Adapter::send(MESSAGE::LEADERBOARDS_UPLOAD, timeRaceBoard, profile->GetTotalSingleModeScore());
            break;
        // The five multi modes share one board and upload the same total.
        case GamePlayMode::Multi_1:
        case GamePlayMode::Multi_2:
        case GamePlayMode::Multi_3:
        case GamePlayMode::Multi_4:
        case GamePlayMode::Multi_5:
            Adapter::send(MESSAGE::LEADERBOARDS_UPLOAD, multiBoard, profile->GetMultiScore());
            break;
        // Other modes have no board and upload nothing.
        default:
            break;
    }
}

// UpdateLeaderBoard is not registered here, so it has to be called directly from C++.
void SocialManager::Reflect(engine::TypeBuilder<SocialManager>& t) {
    t.Call("Initialize", &SocialManager::Initialize);
    t.Call("UpdateAchievementDatas", &SocialManager::UpdateAchievementDatas);
}

}  // namespace rr
