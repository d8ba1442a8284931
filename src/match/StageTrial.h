#pragma once
#include <cstdint>

#include "core/Enums.h"

namespace rr::platform {
class HeadlessPlatform;
}

namespace rr {

// One attempt at a numbered stage by the aim bot, as a player at that stage's frontier would play it with
// the default equipment: the balance report plays every stage this way, and the tests a few.
struct StageTrial {
    int index = 0;           // stage index (0 is the tutorial)
    std::uint32_t seed = 1;  // wind draws and aim error
    bool finished = false;   // the result was shown before the frame limit
    StageEndState endState = StageEndState::NotYet;
    int score = 0;
    MedalType medal = MedalType::Size;  // Size: no medal (not cleared)
    int shots = 0;                      // bullets that reached the range
    int bulletsLeft = 0;
    float secondsUsed = 0.0f;  // game time from the start signal to the end of the attempt
    float clockLeft = 0.0f;    // seconds left on the stage clock at the end (0 on a stage without one)
    bool timedOut = false;     // the stage clock ran out
};

// How the bot aims: by default as `--autoplay` plays (a 1 cm error, the wind read in full).
struct TrialAim {
    float error = 0.01f;         // world units around the aim point
    float errorPerUnit = 0.0f;   // more error per unit of distance to the piece
    float windLeadShare = 1.0f;  // share of the wind's drift allowed for
};

// Sets the session up for stage `index` on the platform's engine, loads its map scene and lets the aim bot
// play it to the result. Loads the data tables when the engine has none; replaces Common::mainUserInfo.
StageTrial PlayStageTrial(platform::HeadlessPlatform& platform, int index, std::uint32_t seed,
                          const TrialAim& aim = {}, int maxFrames = 60 * 60 * 10);

}  // namespace rr
