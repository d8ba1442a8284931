#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

struct PathTweenParams {
    std::vector<glm::vec3> points;         // straight segments from the first point to the last
    float speed = 1.0f;                    // units per second of game time; the run lasts path length / speed
    EaseType easeType = EaseType::linear;  // applied to the travelled fraction of the whole path
    LoopType loopType = LoopType::none;
    bool isLocal = false;       // points in the parent's space instead of world space
    float delay = 0.0f;         // seconds before the motion starts (once, not per loop)
    bool orientToPath = false;  // the node faces its direction of travel
    // Called once when a run without looping reaches its end.
    std::function<void()> onComplete;
    Ref<Node> onCompleteTarget;  // and/or a named call on a listener
    std::string onCompleteCall;
};

// Moves its node along a list of points at constant speed. One per node: Start replaces any running one.
// Advances with scaled game time, so a time scale of 0 freezes it.
class PathTween : public Component {
  public:
    static PathTween* Start(Node* target, PathTweenParams params);
    // The live path tween on a node (null when none or removed).
    static PathTween* Of(const Node* target);

    void Update() override;

    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    // Stops for good and takes the component off its node at the end of the frame.
    void Remove();

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    const PathTweenParams& params() const { return params_; }
    float pathLength() const { return length_; }
    float duration() const { return params_.speed > 0.0f ? length_ / params_.speed : 0.0f; }
    // Seconds of motion so far (the delay not counted).
    float elapsed() const { return elapsed_; }
    // The point at a fraction (0-1) of the path length, and the direction of the segment there.
    glm::vec3 PointAt(float fraction, glm::vec3* direction = nullptr) const;

  private:
    void Restart(PathTweenParams params);
    void Apply(float fraction, bool reverse);

    PathTweenParams params_;
    std::vector<float> cumulative_;  // path length up to each point
    float length_ = 0.0f;
    float elapsed_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool removed_ = false;
};

}  // namespace rr::engine
