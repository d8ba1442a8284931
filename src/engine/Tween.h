#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

class ColorTarget;

// How a widget tween carries on at its end: stop there, start over, or run back and forth.
enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

template <>
struct EnumNames<TweenStyle> {
    static constexpr bool defined = true;
    static std::optional<TweenStyle> Parse(std::string_view name);
};

// A widget-style tween: runs a factor from 0 to 1 (or back) over `duration` after `delay`, eases it and hands
// the value to the subclass. It plays while it is enabled; a Once tween disables itself at its end and then
// calls onFinished and the named call `callWhenFinished` on `eventReceiver`.
class Tweener : public Component {
  public:
    float duration = 1.0f;
    float delay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    EaseType easeType = EaseType::linear;
    // Widget tweens run on real time by default, so dialogs still animate while the game is frozen.
    bool ignoreTimeScale = true;
    int tweenGroup = 0;
    Ref<Node> eventReceiver;
    std::string callWhenFinished;
    std::function<void()> onFinished;

    void Update() override;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the current direction (0 playing forward, 1 in reverse); the delay applies again.
    void ResetToBeginning();
    // Reverses the direction of play and plays on.
    void Toggle();
    // Applies the tween at a factor without changing its play state.
    void Sample(float factor, bool isFinished = false);

    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float factor);
    bool playingForward() const { return direction_ > 0.0f; }

  protected:
    template <class T>
    static void ReflectTweener(TypeBuilder<T>& t) {
        t.template Field<float>("duration", &Tweener::duration);
        t.template Field<float>("delay", &Tweener::delay);
        t.template Field<TweenStyle>("style", &Tweener::style);
        t.template Field<EaseType>("easeType", &Tweener::easeType);
        t.template Field<bool>("ignoreTimeScale", &Tweener::ignoreTimeScale);
        t.template Field<int>("tweenGroup", &Tweener::tweenGroup);
        t.template Field<Ref<Node>>("eventReceiver", &Tweener::eventReceiver);
        t.template Field<std::string>("callWhenFinished", &Tweener::callWhenFinished);
        t.Call("PlayForward", &Tweener::PlayForward).Call("PlayReverse", &Tweener::PlayReverse);
        t.Call("ResetToBeginning", &Tweener::ResetToBeginning);
    }

    // value is the eased factor: 0 at `from`, 1 at `to` (back and elastic curves go beyond).
    virtual void OnUpdate(float value, bool isFinished) = 0;

    // Every colour target on this node.
    template <class Fn>
    void ForEachColorTarget(Fn&& fn);

  private:
    void Finish();

    float factor_ = 0.0f;
    float direction_ = 1.0f;
    bool started_ = false;
    float delayLeft_ = 0.0f;
};

// Moves the node between two positions (local to its parent unless worldSpace).
class TweenPosition : public Tweener {
  public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool worldSpace = false;

    static void Reflect(TypeBuilder<TweenPosition>& t);
    // Tweens the node from where it is to a position (added if missing); a zero duration jumps there.
    static TweenPosition* Begin(Node* node, float duration, const glm::vec3& position);

  protected:
    void OnUpdate(float value, bool isFinished) override;
};

class TweenScale : public Tweener {
  public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

    static void Reflect(TypeBuilder<TweenScale>& t);
    static TweenScale* Begin(Node* node, float duration, const glm::vec3& scale);

  protected:
    void OnUpdate(float value, bool isFinished) override;
};

// Turns the node between two local Euler rotations (degrees), interpolating the angles.
class TweenRotation : public Tweener {
  public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    static void Reflect(TypeBuilder<TweenRotation>& t);

  protected:
    void OnUpdate(float value, bool isFinished) override;
};

// Fades the alpha of every colour target on the node.
class TweenAlpha : public Tweener {
  public:
    float from = 1.0f;
    float to = 1.0f;

    static void Reflect(TypeBuilder<TweenAlpha>& t);
    static TweenAlpha* Begin(Node* node, float duration, float alpha);

  protected:
    void OnUpdate(float value, bool isFinished) override;
};

// Blends the colour (alpha included) of every colour target on the node.
class TweenColor : public Tweener {
  public:
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};

    static void Reflect(TypeBuilder<TweenColor>& t);
    static TweenColor* Begin(Node* node, float duration, const glm::vec4& color);

  protected:
    void OnUpdate(float value, bool isFinished) override;
};

}  // namespace rr::engine
