#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/Engine.h"

namespace rr::platform {

// Runs the engine without a window: fixed frame steps and scripted input, for tests, benchmarks and the
// autoplay demo. Positions are screen pixels with the origin at the bottom left.
class HeadlessPlatform {
  public:
    explicit HeadlessPlatform(engine::Engine& engine, float frameSeconds = 1.0f / 60.0f);

    engine::Engine& engine() { return engine_; }
    float frameSeconds() const { return frameSeconds_; }
    void SetScreenSize(int width, int height) { engine_.input().SetScreenSize(width, height); }

    void Frame() { engine_.Step(frameSeconds_); }
    void Frames(int count);
    // Steps until the condition holds (checked after each frame); false if maxFrames pass first.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    // Steps frames covering the given seconds of real time.
    void RunSeconds(float seconds);

    // Scripted input; each takes effect at the start of the next frame.
    void TouchDown(glm::vec2 position, int finger = 0);
    void TouchMove(glm::vec2 position, int finger = 0);
    void TouchUp(glm::vec2 position, int finger = 0);
    // Down, a frame held, up: a tap on a point.
    void Tap(glm::vec2 position, int finger = 0);
    void PressBack();
    void PressKey(engine::Key key);

  private:
    engine::Engine& engine_;
    float frameSeconds_;
};

}  // namespace rr::platform
