#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

// What a clip does at its end: stop and rewind, start over, or hold the last pose while still playing.
enum class WrapMode { Once = 0, Loop = 1, Clamp = 2 };

template <>
struct EnumNames<WrapMode> {
    static constexpr bool defined = true;
    static std::optional<WrapMode> Parse(std::string_view name);
};

class Node;

// One key of a pose track: seconds into the clip or state, and the value there.
struct PoseKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

// Moves one node's local pose over a clip's or state's time: {"target": "Pivot/Board",
// "rotation": [{"time": 0, "value": [90, 0, 0]}, {"time": 0.4, "value": [0, 0, 0]}], "ease": "easeOutBack"}.
// Only the channels that have keys are written; between keys the value is interpolated with the ease,
// before the first and after the last it holds. Rotation keys are local Euler angles in degrees.
struct PoseTrack {
    std::string target;  // child path from the animated node; empty: the node itself
    std::vector<PoseKey> position;
    std::vector<PoseKey> rotation;
    std::vector<PoseKey> scale;
    EaseType ease = EaseType::linear;
    bool setsActive = false;  // "activeAtEnd" given: the target is switched to it once the end is reached
    bool activeAtEnd = true;

    bool empty() const { return position.empty() && rotation.empty() && scale.empty() && !setsActive; }
    // Poses the target below root at a time; atEnd says the clip or state has reached its end.
    // False when the target path names no node.
    bool Apply(Node& root, float time, bool atEnd) const;
};

template <>
struct FieldCodec<PoseKey> : FieldCodecBase<PoseKey> {
    static bool Read(PoseKey& out, const Json& j, LoadContext& ctx, std::string& error);
};

template <>
struct FieldCodec<PoseTrack> : FieldCodecBase<PoseTrack> {
    static bool Read(PoseTrack& out, const Json& j, LoadContext& ctx, std::string& error);
};

// A clip as files declare it: {"name": "Reload", "length": 1.2, "speed": 1, "wrap": "once", "tracks": [...]}.
struct AnimationClipInfo {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    float speed = 1.0f;
    WrapMode wrap = WrapMode::Once;
    std::vector<PoseTrack> tracks;
};

template <>
struct FieldCodec<AnimationClipInfo> : FieldCodecBase<AnimationClipInfo> {
    static bool Read(AnimationClipInfo& out, const Json& j, LoadContext& ctx, std::string& error);
};

// The playing state of one clip. A negative speed plays it backward toward time 0.
struct AnimationState {
    std::string name;
    float length = 1.0f;
    float speed = 1.0f;
    float time = 0.0f;
    WrapMode wrap = WrapMode::Once;
    bool playing = false;

    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length; }
};

// Named clips played on a timeline with scaled time. A playing clip poses its tracks' nodes each frame; a
// clip that stops at either end leaves them in that end's pose.
class Animation : public Component {
  public:
    std::vector<AnimationClipInfo> clips;
    std::string defaultClip;  // empty: the first clip
    bool playAutomatically = false;

    static void Reflect(TypeBuilder<Animation>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Plays a clip from its current time, stopping the others; false (and a log line) for an unknown name.
    bool Play(std::string_view name);
    bool Play();
    void Stop();  // stops and rewinds every clip
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Per-clip state (time, speed, normalized time); null for an unknown name.
    AnimationState* clip(std::string_view name);
    const AnimationState* clip(std::string_view name) const;
    void AddClip(const AnimationClipInfo& info);
    int clipCount() const;

  private:
    void BuildStates() const;
    AnimationState* FindOrWarn(std::string_view name, const char* operation);
    void Pose(std::size_t index, float time, bool atEnd);

    mutable std::vector<AnimationState> states_;
    mutable std::vector<std::vector<PoseTrack>> tracks_;  // per state, in the same order
    mutable bool built_ = false;
    std::vector<std::string> missingTargets_;  // reported once each
};

// A state of an animation state machine as files declare it.
struct AnimatorStateInfo {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<PoseTrack> tracks;  // posed from the state's time while it is current; its end pose holds
};

// From a state (empty or "Any": from every state) to another, on a trigger. An empty trigger means the
// transition is taken when a non-looping state has played to its end.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

template <>
struct FieldCodec<AnimatorStateInfo> : FieldCodecBase<AnimatorStateInfo> {
    static bool Read(AnimatorStateInfo& out, const Json& j, LoadContext& ctx, std::string& error);
};

template <>
struct FieldCodec<AnimatorTransition> : FieldCodecBase<AnimatorTransition> {
    static bool Read(AnimatorTransition& out, const Json& j, LoadContext& ctx, std::string& error);
};

// An animation state machine: named states, trigger transitions, parameters and a speed (0 freezes it).
// Play switches (and poses the state's tracks) at once; a trigger is taken on the next update and stays set
// until a transition uses it. Each update poses the current state's tracks from its time.
class Animator : public Component {
  public:
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;

    static void Reflect(TypeBuilder<Animator>& t);

    void Awake() override;
    void Update() override;

    // Switches to a state at a normalized time; false (and a log line) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    const std::string& currentStateName() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    // Time in the current state over its length; grows past 1 for a looping state (1.5 = halfway, 2nd lap).
    float normalizedTime() const;
    float stateTime() const { return time_; }
    bool HasState(std::string_view name) const { return FindState(name) != nullptr; }

    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;

  private:
    const AnimatorStateInfo* FindState(std::string_view name) const;
    void EnterDefault();
    bool TakeTransitions();
    void Pose();

    std::string current_;
    float time_ = 0.0f;
    bool entered_ = false;
    std::vector<std::string> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::vector<std::string> missingTargets_;  // reported once each
};

}  // namespace rr::engine
