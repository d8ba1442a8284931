/*
 * Drives the engine by fixed steps and queues scripted touches and keys on its input. Queued input
 * needs a later Frame to be seen: Tap steps two frames itself, while the other input calls leave
 * stepping to the caller.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <cmath>

namespace rr::platform {

HeadlessPlatform::HeadlessPlatform(engine::Engine& engine, float frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {}

void HeadlessPlatform::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

bool HeadlessPlatform::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame();
        if (condition()) return true;
    }
    return false;
}

void HeadlessPlatform::RunSeconds(float seconds) {
    // Rounds up to whole frames: at 1/60 s, 0.02 s is 1.2 frames and runs 2. The small subtraction
    // keeps a float error just above 60 from giving 61.
    int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f));
    Frames(frames);
}

void HeadlessPlatform::TouchDown(glm::vec2 position, int finger) {
    engine_.input().QueueTouchDown(finger, position);
}
void HeadlessPlatform::TouchMove(glm::vec2 position, int finger) {
    engine_.input().QueueTouchMove(finger, position);
}
void HeadlessPlatform::TouchUp(glm::vec2 position, int finger) {
    engine_.input().QueueTouchUp(finger, position);
}

void HeadlessPlatform::Tap(glm::vec2 position, int finger) {
    TouchDown(position, finger);
    Frame();
    TouchUp(position, finger);
    Frame();
}

void HeadlessPlatform::PressBack() {
    PressKey(engine::Key::Back);
}

void HeadlessPlatform::PressKey(engine::Key key) {
    // Press and release are queued together, with no frame stepped between them.
    engine_.input().QueueKey(key, true);
    engine_.input().QueueKey(key, false);
}

}  // namespace rr::platform
