/*
 * Reads keyed poses from JSON and plays them on a node and the nodes below it. Animation runs
 * clips started by name, each with its own time, while Animator keeps one current state and leaves
 * it on a trigger or at its end. Both advance their time in Update and pass it to
 * PoseTrack::Apply, which samples the keys and sets the node's transform. Applying a track can
 * switch nodes on or off and so run hooks that call back into the component, which is why the
 * posing loops check their position again at each step.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace rr::engine {

// The position in kNames is cast straight to WrapMode, so the names must stay in the order of the
// enumerators.
std::optional<WrapMode> EnumNames<WrapMode>::Parse(std::string_view name) {
    static constexpr std::string_view kNames[3] = {"once", "loop", "clamp"};
    int index = detail::FindName(name, kNames, 3);
    if (index < 0) return std::nullopt;
    return static_cast<WrapMode>(index);
}

namespace {

// Reads the members of a small record, naming the member that is wrong.
template <class V>
bool ReadMember(const Json& j, const char* key, V& out, LoadContext& ctx, std::string& error) {
    // An absent member counts as success and leaves the default in place. Codecs that require a
    // member test for it themselves.
    if (!j.contains(key)) return true;
    if (!FieldCodec<V>::Read(out, j[key], ctx, error)) {
        // Each level puts its own key in front, so a nested fault arrives as a path to the member
        // that caused it.
        error = std::string(key) + ": " + error;
        return false;
    }
    return true;
}

// Turns away unknown members, so that a misspelt optional key is reported instead of silently
// leaving its default.
bool CheckKeys(const Json& j, std::initializer_list<const char*> keys, std::string& error) {
    if (!j.is_object()) return error = "expected an object", false;
    for (const auto& item : j.items()) {
        const std::string& key =
            item.key();  // a named reference: clang 14 cannot capture structured bindings
        bool known = std::any_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; });
        if (!known) return error = "unknown member '" + QuoteText(key) + "'", false;
    }
    return true;
}

// Keys are searched from the start: tracks carry a handful of them.
glm::vec3 SampleKeys(const std::vector<PoseKey>& keys, float time, EaseType ease) {
    // Needs at least one key, in time order; Apply skips empty channels and ReadChannel checks the
    // order of loaded ones. Times before the first key or after the last hold that key's value.
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const PoseKey& to = keys[i];
        // The first key at or after the time closes the segment. With keys at 0 and 2, time 0.5
        // gives t = 0.25 before easing. Two keys that share a time make a jump: at that time the
        // earlier one holds, just after it the later one takes over.
        if (time > to.time) continue;
        const PoseKey& from = keys[i - 1];
        float span = to.time - from.time;
        float t = span > 0.0f ? (time - from.time) / span : 1.0f;
        return from.value + (to.value - from.value) * Ease(ease, 0.0f, 1.0f, t);
    }
    return keys.back().value;
}

bool ReadChannel(const Json& j, const char* key, std::vector<PoseKey>& out, LoadContext& ctx,
                 std::string& error) {
    if (!ReadMember(j, key, out, ctx, error)) return false;
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Equal times are allowed, as they make a jump; only a step backward would break the
        // search in SampleKeys.
        if (out[i].time < out[i - 1].time)
            return error = std::string(key) + ": [" + std::to_string(i) + "]: keys must not go back in time",
                   false;
    }
    return true;
}

// A track whose target path is wrong is reported once, not every frame.
void WarnMissingTarget(std::vector<std::string>& reported, const char* owner, const Node* node,
                       const std::string& state, const std::string& target) {
    // State and target together form the key, so the same bad path is still reported once for each
    // state that uses it. The list comes from the component, so each component reports for itself.
    std::string key = state + "\n" + target;
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
    reported.push_back(key);
    Log::Warning(std::string(owner) + ": '" + state + "' poses '" + target + "', which is not below " +
                 (node != nullptr ? node->Path() : std::string("?")));
}

}  // namespace

bool FieldCodec<PoseKey>::Read(PoseKey& out, const Json& j, LoadContext& ctx, std::string& error) {
    if (!CheckKeys(j, {"time", "value"}, error)) return false;
    if (!j.contains("time") || !j.contains("value"))
        return error = "a key needs a \"time\" and a \"value\"", false;
    if (!ReadMember(j, "time", out.time, ctx, error) || !ReadMember(j, "value", out.value, ctx, error))
        return false;
    // The finite test is needed besides the sign test: NaN compares false with everything and
    // would also slip through the order check in ReadChannel.
    if (!std::isfinite(out.time) || out.time < 0.0f)
        return error = "time: expected a time of 0 or more", false;
    return true;
}

bool FieldCodec<PoseTrack>::Read(PoseTrack& out, const Json& j, LoadContext& ctx, std::string& error) {
    if (!CheckKeys(j, {"target", "position", "rotation", "scale", "ease", "activeAtEnd"}, error))
        return false;
    if (!ReadMember(j, "target", out.target, ctx, error) ||
        !ReadChannel(j, "position", out.position, ctx, error) ||
        !ReadChannel(j, "rotation", out.rotation, ctx, error) ||
        !ReadChannel(j, "scale", out.scale, ctx, error) || !ReadMember(j, "ease", out.ease, ctx, error) ||
        !ReadMember(j, "activeAtEnd", out.activeAtEnd, ctx, error))
        return false;
    // Presence is kept apart from the value because an activeAtEnd of false is itself an
    // instruction, to switch the node off, and must differ from no instruction at all.
    out.setsActive = j.contains("activeAtEnd");
    if (out.empty()) return error = "a track needs keys or an \"activeAtEnd\"", false;
    return true;
}

// An empty target means the root itself. False is returned only when the target is not found,
// before anything has been changed.
bool PoseTrack::Apply(Node& root, float time, bool atEnd) const {
    Node* node = target.empty() ? &root : root.Find(target);
    if (node == nullptr) return false;
    if (!position.empty()) node->SetLocalPosition(SampleKeys(position, time, ease));
    if (!rotation.empty()) node->SetLocalEulerAngles(SampleKeys(rotation, time, ease));
    if (!scale.empty()) node->SetLocalScale(SampleKeys(scale, time, ease));
    // Switching comes after the transform is set, so hooks run by it see the node in its final
    // pose. The comparison keeps a clip held at its end from calling SetActive again every frame.
    if (atEnd && setsActive && node->activeSelf() != activeAtEnd) node->SetActive(activeAtEnd);
    return true;
}

bool FieldCodec<AnimationClipInfo>::Read(AnimationClipInfo& out, const Json& j, LoadContext& ctx,
                                         std::string& error) {
    if (!CheckKeys(j, {"name", "length", "speed", "wrap", "tracks"}, error)) return false;
    if (!j.contains("name")) return error = "a clip needs a \"name\"", false;
    return ReadMember(j, "name", out.name, ctx, error) && ReadMember(j, "length", out.length, ctx, error) &&
           ReadMember(j, "speed", out.speed, ctx, error) && ReadMember(j, "wrap", out.wrap, ctx, error) &&
           ReadMember(j, "tracks", out.tracks, ctx, error);
}

bool FieldCodec<AnimatorStateInfo>::Read(AnimatorStateInfo& out, const Json& j, LoadContext& ctx,
                                         std::string& error) {
    if (!CheckKeys(j, {"name", "length", "loop", "speed", "tracks"}, error)) return false;
    if (!j.contains("name")) return error = "a state needs a \"name\"", false;
    return ReadMember(j, "name", out.name, ctx, error) && ReadMember(j, "length", out.length, ctx, error) &&
           ReadMember(j, "loop", out.loop, ctx, error) && ReadMember(j, "speed", out.speed, ctx, error) &&
           ReadMember(j, "tracks", out.tracks, ctx, error);
}

bool FieldCodec<AnimatorTransition>::Read(AnimatorTransition& out, const Json& j, LoadContext& ctx,
                                          std::string& error) {
    if (!CheckKeys(j, {"from", "trigger", "to"}, error)) return false;
    if (!j.contains("to")) return error = "a transition needs a \"to\"", false;
    return ReadMember(j, "from", out.from, ctx, error) && ReadMember(j, "trigger", out.trigger, ctx, error) &&
           ReadMember(j, "to", out.to, ctx, error);
}

// ---------------------------------------------------------------------------------------------- animation

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips).Field("defaultClip", &Animation::defaultClip);
    t.Field("playAutomatically", &Animation::playAutomatically);
}

// Builds the runtime states from the clips on first use, so the accessors also work before Awake.
// states_ and tracks_ run in parallel: entry i of both belongs to the same clip. After the first
// build, changes made directly to clips are not picked up; AddClip updates all three lists.
void Animation::BuildStates() const {
    if (built_) return;
    built_ = true;
    states_.clear();
    tracks_.clear();
    for (const AnimationClipInfo& info : clips) {
        AnimationState state;
        state.name = info.name;
        state.length = std::max(0.0f, info.length);
        state.speed = info.speed;
        state.wrap = info.wrap;
        states_.push_back(std::move(state));
        tracks_.push_back(info.tracks);
    }
}

void Animation::Awake() {
    BuildStates();
}

void Animation::Start() {
    if (playAutomatically) Play();
}

void Animation::AddClip(const AnimationClipInfo& info) {
    // This has to come before the clip is appended. Building afterwards would already include the
    // new clip, and the lines below would then add it a second time.
    BuildStates();
    clips.push_back(info);
    AnimationState state;
    state.name = info.name;
    state.length = std::max(0.0f, info.length);
    state.speed = info.speed;
    state.wrap = info.wrap;
    states_.push_back(std::move(state));
    tracks_.push_back(info.tracks);
}

int Animation::clipCount() const {
    BuildStates();
    return static_cast<int>(states_.size());
}

AnimationState* Animation::clip(std::string_view name) {
    BuildStates();
    for (AnimationState& state : states_)
        if (state.name == name) return &state;
    return nullptr;
}

const AnimationState* Animation::clip(std::string_view name) const {
    BuildStates();
    for (const AnimationState& state : states_)
        if (state.name == name) return &state;
    return nullptr;
}

AnimationState* Animation::FindOrWarn(std::string_view name, const char* operation) {
    AnimationState* state = clip(name);
    if (state == nullptr) {
        Log::Warning(std::string("Animation.") + operation + ": no clip named '" + std::string(name) +
                     "' on " + (node() != nullptr ? node()->name() : std::string("?")));
    }
    return state;
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = FindOrWarn(name, "Play");
    if (state == nullptr) return false;
    for (AnimationState& other : states_)
        other.playing = false;
    state->playing = true;
    return true;
}

bool Animation::Play() {
    BuildStates();
    // A default clip that does not exist makes this fail with a warning; the first clip is used
    // only when no default is named.
    if (!defaultClip.empty()) return Play(defaultClip);
    if (states_.empty()) return false;
    return Play(states_.front().name);
}

// Resets the times but does not pose, so the nodes stay where the last Update left them.
void Animation::Stop() {
    BuildStates();
    for (AnimationState& state : states_) {
        state.playing = false;
        state.time = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = FindOrWarn(name, "Stop")) {
        state->playing = false;
        state->time = 0.0f;
    }
}

void Animation::Rewind(std::string_view name) {
    // Only the time changes: a playing clip carries on from its start.
    if (AnimationState* state = FindOrWarn(name, "Rewind")) state->time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = clip(name);
    return state != nullptr && state->playing;
}

bool Animation::isPlaying() const {
    BuildStates();
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

void Animation::Pose(std::size_t index, float time, bool atEnd) {
    // By index: switching a node on or off runs hooks that may add clips.
    for (std::size_t i = 0; index < tracks_.size() && i < tracks_[index].size() && node() != nullptr; ++i) {
        const PoseTrack& track = tracks_[index][i];
        if (!track.Apply(*node(), time, atEnd))
            WarnMissingTarget(missingTargets_, "Animation", node(), states_[index].name, track.target);
    }
}

void Animation::Update() {
    float dt = Engine::Current().time().deltaTime;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& state = states_[i];
        if (!state.playing) continue;
        state.time += dt * state.speed;
        float length = state.length;
        // The posed time is separate from the state's time because a finished Once clip rewinds to
        // 0 while its nodes must still be shown at the end it reached.
        float posed = state.time;
        switch (state.wrap) {
            case WrapMode::Once:
                // At either end the clip stops and rewinds (played backward, it stops at 0); the pose stays
                // at the end it reached.
                if ((state.speed > 0.0f && state.time >= length) ||
                    (state.speed < 0.0f && state.time <= 0.0f)) {
                    posed = state.speed > 0.0f ? length : 0.0f;
                    state.time = 0.0f;
                    state.playing = false;
                } else {
                    posed = std::clamp(state.time, 0.0f, length);
                }
                break;
            case WrapMode::Loop:
                if (length > 0.0f) {
                    // fmod keeps the sign of the time, so backward play needs the second step.
                    // With length 2, a time of 2.5 becomes 0.5, and -0.5 stays -0.5 and is then
                    // raised to 1.5.
                    state.time = std::fmod(state.time, length);
                    if (state.time < 0.0f) state.time += length;
                } else {
                    // fmod by a length of 0 would give NaN, which would then reach the nodes'
                    // transforms.
                    state.time = 0.0f;
                }
                posed = state.time;
                break;
            case WrapMode::Clamp:
                // A clamped clip stays marked as playing at its end, so isPlaying remains true and
                // the end pose is applied again each frame until something stops it.
                state.time = std::clamp(state.time, 0.0f, length);
                posed = state.time;
                break;
        }
        // A loop running forward wraps to below its length, so its activeAtEnd switches are not
        // applied; a clip of length 0 is at its end at once. Posing comes last because its hooks
        // may add clips, and `state` is not used after it.
        if (!tracks_[i].empty()) Pose(i, posed, posed >= length);
    }
}

// ---------------------------------------------------------------------------------------------- animator

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states).Field("transitions", &Animator::transitions);
    t.Field("defaultState", &Animator::defaultState).Field("speed", &Animator::speed);
    t.Call("SetTrigger", &Animator::SetTrigger).Call("ResetTrigger", &Animator::ResetTrigger);
}

const AnimatorStateInfo* Animator::FindState(std::string_view name) const {
    for (const AnimatorStateInfo& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

// Chooses the starting state once: the named default if it exists, otherwise the first state.
// Awake, Play and Update all call it, so whichever runs first settles it. Without the call in
// Play, a state played before Awake would be replaced by the default.
void Animator::EnterDefault() {
    if (entered_) return;
    entered_ = true;
    if (!defaultState.empty() && FindState(defaultState) != nullptr)
        current_ = defaultState;
    else if (!states.empty())
        current_ = states.front().name;
    time_ = 0.0f;
}

void Animator::Awake() {
    EnterDefault();
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    EnterDefault();
    const AnimatorStateInfo* info = FindState(state);
    if (info == nullptr) {
        Log::Warning("Animator.Play: no state named '" + std::string(state) + "' on " +
                     (node() != nullptr ? node()->name() : std::string("?")));
        return false;
    }
    current_ = info->name;
    // Half of a state 4 long starts at time 2. The pose is applied at once, so the change shows
    // without waiting for the next Update.
    time_ = normalizedTime * info->length;
    Pose();
    return true;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger is held at most once, however often it is set, and stays until a transition uses
    // it or ResetTrigger removes it.
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [name](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

float Animator::normalizedTime() const {
    const AnimatorStateInfo* info = FindState(current_);
    if (info == nullptr || info->length <= 0.0f) return 0.0f;
    // A looping state's time is not wrapped, so this goes past 1: at time 10 in a loop 4 long it
    // is 2.5, halfway through the third round.
    return time_ / info->length;
}

// A name with no value reads as false, and in the two getters below as 0. TakeTransitions looks at
// triggers alone, so these values do not cause a state change.
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it != ints_.end() ? it->second : 0;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

bool Animator::TakeTransitions() {
    const AnimatorStateInfo* info = FindState(current_);
    // Update clamps a non-looping time to the length, so the end is met exactly. A looping state
    // never counts as ended and can be left only by a trigger or by Play.
    bool ended = info != nullptr && !info->loop && time_ >= info->length;
    for (const AnimatorTransition& transition : transitions) {
        bool fromHere = transition.from.empty() || transition.from == "Any" || transition.from == current_;
        // The list order is the priority, as the first transition that fits is taken. One that
        // leads to an unknown state is passed over and leaves its trigger set.
        if (!fromHere || FindState(transition.to) == nullptr) continue;
        if (transition.trigger.empty()) {
            // Leaving at the end only from the state itself, never from "any state".
            if (!ended || transition.from != current_) continue;
        } else if (!IsTriggerSet(transition.trigger)) {
            continue;
        }
        // Only the trigger of the transition taken is used up; others that are set stay for later
        // frames.
        if (!transition.trigger.empty()) ResetTrigger(transition.trigger);
        current_ = transition.to;
        time_ = 0.0f;
        return true;
    }
    return false;
}

void Animator::Update() {
    EnterDefault();
    const AnimatorStateInfo* info = FindState(current_);
    if (info == nullptr) return;
    time_ += Engine::Current().time().deltaTime * speed * info->speed;
    // Only non-looping states are limited here. Loops are wrapped in Pose on a local copy, which
    // lets normalizedTime count the rounds.
    if (!info->loop) time_ = std::clamp(time_, 0.0f, info->length);
    // The state's end pose first, then at most one transition, as a frame shows one state change.
    Pose();
    // Posing again shows the new state's start in the same frame. The transition check reads
    // current_ afresh, so a state change made by a hook during the first pose is respected.
    if (TakeTransitions()) Pose();
}

void Animator::Pose() {
    const AnimatorStateInfo* info = FindState(current_);
    if (info == nullptr || info->tracks.empty() || node() == nullptr) return;
    float time = time_;
    // Loops have no end here, so their tracks never apply activeAtEnd.
    bool atEnd = !info->loop && time >= info->length;
    if (info->loop) {
        time = info->length > 0.0f ? std::fmod(time, info->length) : 0.0f;
        if (time < 0.0f) time += info->length;
    }
    // By index, looking the state up again: switching a node on or off runs hooks that may change it.
    std::string state = current_;
    for (std::size_t i = 0; node() != nullptr; ++i) {
        // The lookup uses the copied name, so the remaining tracks still come from the state this
        // pose began with, even if a hook has moved current_ on.
        info = FindState(state);
        if (info == nullptr || i >= info->tracks.size()) break;
        // Apply fails only before it touches a node, so no hook has run and info is still valid
        // for the warning.
        if (!info->tracks[i].Apply(*node(), time, atEnd))
            WarnMissingTarget(missingTargets_, "Animator", node(), state, info->tracks[i].target);
    }
}

}  // namespace rr::engine
