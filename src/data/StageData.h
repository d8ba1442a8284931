#pragma once
#include <string>

namespace rr {

// One stage: a numbered stage of the map, or a stage the lobby builds for a time race or a match.
struct StageData {
    int index = 0;
    std::string stageName;
    std::string stagePrefName;  // the stage layout in the map scene; picks the stage controller
    int distStart = 0;
    int distEnd = 0;
    int cradleIndex = 0;       // look of the stage's node on the lobby map
    std::string mapSceneName;  // the map scene to load
    int rewardGold0 = 0;       // bronze
    int rewardGold1 = 0;       // silver
    int rewardGold2 = 0;       // gold
    int rewardExp = 0;
    int score0 = 0;  // pass mark and bronze threshold
    int score1 = 0;
    int score2 = 0;
    int limitBullet = 0;
    bool isRushMode = false;  // when the clock runs out the attempt simply ends
    int limitTime = 0;        // seconds
    float windMin = 0.0f;
    float windMax = 0.0f;
};

}  // namespace rr
