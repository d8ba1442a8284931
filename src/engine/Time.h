#pragma once
#include <cstdint>

namespace rr::engine {

// The engine's clocks. Scaled time follows timeScale (0 freezes waits, physics steps and scaled clocks).
struct TimeState {
    float deltaTime = 0.0f;          // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float fixedDeltaTime = 0.02f;    // physics step
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is cut to this, so a stall never floods physics
    double time = 0.0;                     // scaled seconds since start
    double unscaledTime = 0.0;             // real seconds since start
    double fixedTime = 0.0;                // scaled time of the last physics step
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    // What the game asks of the window: frames a second to aim for (-1: as the display allows) and whether
    // to wait for the display's refresh (0: no).
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

// Shorthand for the current engine's clocks.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
double time();
double unscaledTime();
std::int64_t frameCount();
}  // namespace Time

}  // namespace rr::engine
