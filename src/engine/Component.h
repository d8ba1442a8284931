#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Value.h"

namespace rr::engine {

class Node;
class Engine;
struct TypeInfo;

// Behaviour attached to a node. Hooks run only while the component is enabled and its node is active in the
// hierarchy: Awake (first activation), OnEnable/OnDisable, Start (before its first frame), Update,
// FixedUpdate (each 0.02 s physics step), LateUpdate, OnDestroy, OnApplicationPause, OnApplicationFocus.
class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }
    // The registered type (null for a type that was never registered).
    const TypeInfo* type() const { return type_; }
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Routines: run at once up to their first wait, then resumed each frame after Update. They stop when
    // this component is destroyed or its node leaves the active hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls a registered operation of this node's components by name after a delay of scaled game time.
    void Invoke(std::string name, float delaySeconds);
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name = {}) const;

    // Hooks. Public so that tests and owners may drive a component directly.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

  private:
    friend class Node;
    friend class Engine;
    friend struct TypeRegistry;

    Node* node_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable was called and OnDisable not yet
    bool destroying_ = false;
    int hookSlots_[4] = {-1, -1, -1, -1};  // places in the engine's hook lists
};

// The per-frame hooks a type overrides. The engine keeps a component in a hook's frame list only when its
// type has that hook, so components without per-frame work cost nothing per frame.
enum FrameHook : unsigned {
    kUpdateHook = 1u,
    kFixedUpdateHook = 2u,
    kLateUpdateHook = 4u,
    kAllFrameHooks = 7u
};

template <class T>
constexpr unsigned FrameHooksOf() {
    using Hook = void (Component::*)();
    return (std::is_same_v<decltype(&T::Update), Hook> ? 0u : kUpdateHook) |
           (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0u : kFixedUpdateHook) |
           (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0u : kLateUpdateHook);
}

}  // namespace rr::engine

#include "engine/Node.h"
