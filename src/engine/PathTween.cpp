/*
 * Moves a node along a line of points, measured by distance so that uneven point spacing does not
 * change the speed. Start reuses the node's tween or adds one, and Restart measures the path and
 * resets the clock. Each Update then turns elapsed time into a fraction of the run, which Apply
 * eases, converts to a point through PointAt and writes to the node.
 */
#include "engine/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace rr::engine {

PathTween* PathTween::Of(const Node* target) {
    if (target == nullptr) return nullptr;
    // Passes over tweens already marked by Remove, so Start adds a new one instead of restarting
    // them.
    for (PathTween* tween : target->GetComponents<PathTween>())
        if (!tween->removed_) return tween;
    return nullptr;
}

PathTween* PathTween::Start(Node* target, PathTweenParams params) {
    if (target == nullptr) {
        Log::Warning("PathTween::Start: no target node");
        return nullptr;
    }
    PathTween* tween = Of(target);
    if (tween == nullptr) tween = target->AddComponent<PathTween>();
    tween->Restart(std::move(params));
    return tween;
}

void PathTween::Restart(PathTweenParams params) {
    params_ = std::move(params);
    // Entry i holds the distance from the first point to point i: segments of length 3 and 4 give
    // 0, 3, 7.
    cumulative_.assign(params_.points.size(), 0.0f);
    length_ = 0.0f;
    for (std::size_t i = 1; i < params_.points.size(); ++i) {
        length_ += glm::length(params_.points[i] - params_.points[i - 1]);
        cumulative_[i] = length_;
    }
    elapsed_ = 0.0f;
    delayLeft_ = std::max(0.0f, params_.delay);
    playing_ = !params_.points.empty();
    paused_ = false;
    if (!playing_)
        Log::Warning("PathTween on " + (node() ? node()->name() : std::string("?")) + ": empty path");
    SetEnabled(true);
}

void PathTween::Remove() {
    playing_ = false;
    paused_ = false;
    if (removed_) return;
    removed_ = true;
    Destroy(this);
}

glm::vec3 PathTween::PointAt(float fraction, glm::vec3* direction) const {
    const auto& points = params_.points;
    if (points.empty()) return glm::vec3(0.0f);
    if (points.size() == 1 || length_ <= 0.0f) {
        if (direction != nullptr) *direction = glm::vec3(0.0f);
        return points.front();
    }
    // Eases such as back or elastic overshoot: extend the first or last segment.
    float distance = fraction * length_;
    std::size_t segment = 1;
    // With distances 0, 3, 7 and fraction 0.5, distance 3.5 falls in the second segment at (3.5 -
    // 3) / 4 = 0.125. Fraction 1.1 stays in that segment with local 1.175, past its end.
    while (segment + 1 < points.size() && cumulative_[segment] < distance)
        ++segment;
    glm::vec3 a = points[segment - 1];
    glm::vec3 b = points[segment];
    float span = cumulative_[segment] - cumulative_[segment - 1];
    // Repeated points make a segment of no length, which must not be divided by.
    float local = span > 0.0f ? (distance - cumulative_[segment - 1]) / span : 0.0f;
    if (direction != nullptr) *direction = span > 0.0f ? (b - a) / span : glm::vec3(0.0f);
    return a + (b - a) * local;
}

void PathTween::Apply(float fraction, bool reverse) {
    Node* target = node();
    glm::vec3 direction;
    glm::vec3 point = PointAt(Ease(params_.easeType, 0.0f, 1.0f, fraction), &direction);
    if (params_.isLocal)
        target->SetLocalPosition(point);
    else
        target->SetPosition(point);
    if (!params_.orientToPath || glm::length(direction) < 1e-6f) return;
    // On a backward lap the node faces the way it travels.
    if (reverse) direction = -direction;
    glm::quat facing = LookRotation(direction);
    if (params_.isLocal)
        target->SetLocalRotation(facing);
    else
        target->SetRotation(facing);
}

void PathTween::Update() {
    if (!playing_ || paused_ || removed_) return;
    float dt = Engine::Current().time().deltaTime;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // Time beyond the delay counts as movement: 0.05 left and a frame of 0.08 moves the tween
        // by 0.03.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    elapsed_ += dt;
    float total = duration();

    // A run without duration finishes at once whatever its loop type, which also keeps the lap
    // division below from dividing by zero.
    if (params_.loopType == LoopType::none || total <= 0.0f) {
        float fraction = total > 0.0f ? std::min(elapsed_ / total, 1.0f) : 1.0f;
        Apply(fraction, false);
        if (fraction < 1.0f) return;
        // Cleared before the callback, so a Restart made there is not switched off again.
        playing_ = false;
        // Copies: the callback may start a new run on this node.
        std::function<void()> callback = params_.onComplete;
        Ref<Node> listener = params_.onCompleteTarget;
        std::string call = params_.onCompleteCall;
        if (callback) callback();
        if (!call.empty()) SendMessage(listener.get(), call);
        return;
    }

    float laps = elapsed_ / total;
    float lap = std::floor(laps);
    float fraction = laps - lap;
    if (params_.loopType == LoopType::loop) {
        Apply(fraction, false);
    } else {
        // Odd laps run backward: 1.25 laps leave fraction 0.25, applied as 0.75.
        bool back = static_cast<long long>(lap) % 2 == 1;
        Apply(back ? 1.0f - fraction : fraction, back);
    }
}

}  // namespace rr::engine
