/*
 * Advances a factor between 0 and 1, eases it and writes the blended value to the node. Update
 * turns the frame time into a step, wraps, bounces or ends the factor by style, then goes through
 * Sample to the OnUpdate of the concrete tween. The static Begin functions share BeginTween, which
 * takes the node's present value as the start. Factor, direction and remaining delay persist
 * between frames, so a reversed tween carries on from the same point.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/ColorTarget.h"
#include "engine/Engine.h"

namespace rr::engine {

std::optional<TweenStyle> EnumNames<TweenStyle>::Parse(std::string_view name) {
    // The index is cast straight to the enum, so the names must keep the order of TweenStyle's
    // values.
    static constexpr std::string_view kNames[3] = {"Once", "Loop", "PingPong"};
    int index = detail::FindName(name, kNames, 3);
    if (index < 0) return std::nullopt;
    return static_cast<TweenStyle>(index);
}

// ---------------------------------------------------------------------------------------------- tweener

template <class Fn>
void Tweener::ForEachColorTarget(Fn&& fn) {
    if (node() == nullptr) return;
    // The component list is walked live, so fn must not add or remove components.
    for (const auto& component : node()->components()) {
        if (auto* target = dynamic_cast<ColorTarget*>(component.get())) fn(*target);
    }
}

void Tweener::Update() {
    const TimeState& time = Engine::Current().time();
    float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    // The delay is loaded on the first Update after a reset and not by Play, so reversing midway
    // does not wait again.
    if (!started_) {
        started_ = true;
        delayLeft_ = std::max(0.0f, delay);
    }
    // With 0.1 s of delay left and a frame of 0.25 s, the tween itself advances by 0.15 s.
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        dt = -delayLeft_;  // the part of this frame after the delay
        delayLeft_ = 0.0f;
    }

    float step = duration > 0.0f ? dt / duration : 2.0f;  // a zero duration ends at once
    factor_ += step * direction_;

    switch (style) {
        case TweenStyle::Loop:
            // 1.25 wraps to 0.25 and, in reverse, -0.25 wraps to 0.75.
            if (factor_ > 1.0f || factor_ < 0.0f) factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1.0f) {
                // The overshoot is reflected: 1.25 becomes 0.75 and play turns back.
                factor_ = 1.0f - (factor_ - std::floor(factor_));
                direction_ = -direction_;
            } else if (factor_ < 0.0f) {
                // -0.25 becomes 0.25; taking off the floor keeps a long frame's overshoot below 1.
                factor_ = -factor_;
                factor_ -= std::floor(factor_);
                direction_ = -direction_;
            }
            break;
        case TweenStyle::Once:
            // The direction is part of the test so that a tween still at 0 playing forward, as
            // when dt is 0, does not count as ended.
            if (duration <= 0.0f || (direction_ > 0.0f && factor_ >= 1.0f) ||
                (direction_ < 0.0f && factor_ <= 0.0f)) {
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                Finish();
                return;
            }
            break;
    }
    Sample(factor_, false);
}

void Tweener::Finish() {
    Sample(factor_, true);
    // Disabled before the callback runs, so a callback that calls Play leaves the tween enabled.
    SetEnabled(false);
    // Copies: a callback may replace them (replaying the tween with a new listener).
    std::function<void()> callback = onFinished;
    Ref<Node> receiver = eventReceiver;
    std::string call = callWhenFinished;
    if (callback) callback();
    if (!call.empty()) SendMessage(receiver.get(), call);
}

void Tweener::Play(bool forward) {
    // The factor is kept: reversing at 0.4 runs from 0.4 down to 0.
    direction_ = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void Tweener::ResetToBeginning() {
    started_ = false;
    delayLeft_ = 0.0f;
    // Depends on direction_, so the direction must be chosen before the reset.
    factor_ = direction_ < 0.0f ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void Tweener::Toggle() {
    direction_ = -direction_;
    SetEnabled(true);
}

void Tweener::Sample(float factor, bool isFinished) {
    // The factor is clamped before easing, so a curve may overshoot but its input may not.
    OnUpdate(Ease(easeType, 0.0f, 1.0f, std::clamp(factor, 0.0f, 1.0f)), isFinished);
}

void Tweener::SetTweenFactor(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
}

namespace {
// Gets or adds a tween of that kind, set to run from the current value; a zero duration lands at once.
template <class T, class V, class Current>
T* BeginTween(Node* node, float duration, const V& target, Current&& current) {
    if (node == nullptr) return nullptr;
    T* tween = node->GetComponent<T>();
    if (tween == nullptr) tween = node->AddComponent<T>();
    // Read before ResetToBeginning, whose Sample writes the start value to the node.
    tween->from = current(*tween);
    tween->to = target;
    tween->duration = duration;
    tween->style = TweenStyle::Once;
    // PlayForward comes first because ResetToBeginning picks its start by direction, and a reused
    // tween may have been left in reverse.
    tween->PlayForward();
    tween->ResetToBeginning();
    // Lands within this call whatever the delay, and without Finish, so neither onFinished nor the
    // named call runs.
    if (duration <= 0.0f) {
        tween->SetTweenFactor(1.0f);
        tween->Sample(1.0f, true);
        tween->SetEnabled(false);
    }
    return tween;
}
}  // namespace

// ---------------------------------------------------------------------------------------------- kinds

void TweenPosition::Reflect(TypeBuilder<TweenPosition>& t) {
    ReflectTweener(t);
    t.Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
    t.Field("worldSpace", &TweenPosition::worldSpace);
}

void TweenPosition::OnUpdate(float value, bool) {
    if (node() == nullptr) return;
    glm::vec3 position = from + (to - from) * value;
    if (worldSpace)
        node()->SetPosition(position);
    else
        node()->SetLocalPosition(position);
}

TweenPosition* TweenPosition::Begin(Node* node, float duration, const glm::vec3& position) {
    // worldSpace is read from the tween itself, so a newly added one measures the local position.
    return BeginTween<TweenPosition>(node, duration, position, [node](const TweenPosition& t) {
        return t.worldSpace ? node->position() : node->localPosition();
    });
}

void TweenScale::Reflect(TypeBuilder<TweenScale>& t) {
    ReflectTweener(t);
    t.Field("from", &TweenScale::from).Field("to", &TweenScale::to);
}

void TweenScale::OnUpdate(float value, bool) {
    if (node() != nullptr) node()->SetLocalScale(from + (to - from) * value);
}

TweenScale* TweenScale::Begin(Node* node, float duration, const glm::vec3& scale) {
    return BeginTween<TweenScale>(node, duration, scale,
                                  [node](const TweenScale&) { return node->localScale(); });
}

void TweenRotation::Reflect(TypeBuilder<TweenRotation>& t) {
    ReflectTweener(t);
    t.Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
}

void TweenRotation::OnUpdate(float value, bool) {
    // Each angle is blended on its own: 350 to 10 turns back through 340 degrees, not forward
    // through 20.
    if (node() != nullptr) node()->SetLocalEulerAngles(from + (to - from) * value);
}

void TweenAlpha::Reflect(TypeBuilder<TweenAlpha>& t) {
    ReflectTweener(t);
    t.Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
}

void TweenAlpha::OnUpdate(float value, bool) {
    float alpha = from + (to - from) * value;
    ForEachColorTarget([alpha](ColorTarget& target) {
        glm::vec4 color = target.GetColor();
        color.a = alpha;
        target.SetColor(color);
    });
}

TweenAlpha* TweenAlpha::Begin(Node* node, float duration, float alpha) {
    return BeginTween<TweenAlpha>(node, duration, alpha, [](TweenAlpha& t) {
        float current = 1.0f;
        bool found = false;
        t.ForEachColorTarget([&](ColorTarget& target) {
            // The first colour target gives the start value, or 1 if there is none.
            if (!found) current = target.GetColor().a;
            found = true;
        });
        return current;
    });
}

void TweenColor::Reflect(TypeBuilder<TweenColor>& t) {
    ReflectTweener(t);
    t.Field("from", &TweenColor::from).Field("to", &TweenColor::to);
}

void TweenColor::OnUpdate(float value, bool) {
    glm::vec4 color = from + (to - from) * value;
    ForEachColorTarget([&color](ColorTarget& target) { target.SetColor(color); });
}

TweenColor* TweenColor::Begin(Node* node, float duration, const glm::vec4& color) {
    return BeginTween<TweenColor>(node, duration, color, [](TweenColor& t) {
        glm::vec4 current(1.0f);
        bool found = false;
        t.ForEachColorTarget([&](ColorTarget& target) {
            // The first target wins here too; without one the start is opaque white.
            if (!found) current = target.GetColor();
            found = true;
        });
        return current;
    });
}

}  // namespace rr::engine
