/*
 * Declares the achievement records and the component that owns them, keyed by id. Each record
 * pairs a type, which selects the profile figure to read, with the threshold that figure must
 * reach.
 */
#pragma once
#include <map>
#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

enum class SocialAchievementType : int {
    Level = 0,
    StageClear = 1,
    BronzeMedal = 2,
    SilverMedal = 3,
    GoldMedal = 4,
    FirstStagePoint = 5,
    FirstMissShot = 6,
};

struct SocialAchievementData {
    SocialAchievementType achievementType = SocialAchievementType::Level;
    std::string achievementId;
    std::string iOSId;
    std::string androidId;
    // Reached when the profile's figure is equal or greater; FirstMissShot does not use it.
    int completeValue = 0;
    // Goes from false to true once; only rebuilding the table resets it.
    bool isComplete = false;
};

// Tracks the achievements against the profile and reports the leaderboard values.
class SocialManager : public engine::Component {
  public:
    // The three leaderboards: stage experience, time-race total, duel winnings.
    static constexpr const char* stageBoard = "stage_experience";
    static constexpr const char* timeRaceBoard = "time_race_total";
    static constexpr const char* multiBoard = "duel_winnings";

    // The key equals the record's achievementId.
    std::map<std::string, SocialAchievementData> achievements;

    static SocialManager* Instance();

    void Initialize();
    void UpdateAchievementDatas();
    void UpdateLeaderBoard(GamePlayMode mode);

    static void Reflect(engine::TypeBuilder<SocialManager>& t);

  private:
    void UpdateDataValue(SocialAchievementData& data);
};

}  // namespace rr
