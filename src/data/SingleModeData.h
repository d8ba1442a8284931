#pragma once
#include <string>

namespace rr {

// A time-race run (the mini game uses the same record).
struct SingleModeData {
    int index = 0;
    std::string stagePrefName;  // stem of the stage layout name
    int distStart = 0;
    int distEnd = 0;
    std::string mapSceneName;
    int limitBullet = 0;
    int limitTime = 0;
    float windMin = 0.0f;
    float windMax = 0.0f;
    int limitStage = 0;  // stage progress needed to open the run
};

}  // namespace rr
