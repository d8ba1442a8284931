#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

class Preferences;
class Resources;
class AudioBackend;

// A scene loading in the background: progress stops at 0.9 until activation is allowed.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }
    bool failed() const { return failed_; }

  private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    int framesLoading_ = 0;
    std::shared_ptr<const Json> document_;
};

// Our scene engine: owns the scene's nodes, runs the frame, routines, delayed calls and deferred destroys.
// One engine is current at a time; tests make a fresh one each.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame of dt real seconds: pending Starts, physics steps for the scaled time accumulated, Update,
    // routines and delayed calls, LateUpdate, deferred destroys.
    void Step(float dt);

    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    RandomSource& random() { return random_; }
    Resources& resources();
    Preferences& preferences();
    AudioBackend& audio();
    void SetAudioBackend(std::unique_ptr<AudioBackend> backend);

    // Nodes.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Deep-copies a template (or any node) under a parent; references inside the copy point into the copy.
    Node* Instantiate(const Node& original, Node* parent = nullptr);
    Node* Instantiate(const Node& original, Node* parent, const glm::vec3& position,
                      const glm::quat& rotation);
    // Deferred to the end of the frame, or until the delay (scaled seconds) has passed.
    void Destroy(Node* node, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void DontDestroyOnLoad(Node* node);
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    // A root-level path such as "Canvas/Panel"; active nodes only.
    Node* FindNode(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // A detached node tree (a template) that lives outside any scene and never runs.
    static std::unique_ptr<Node> CreateDetachedNode(std::string name);
    // The deep copy behind Instantiate, left detached.
    static std::unique_ptr<Node> CloneDetached(const Node& original);

    // Scenes: files under assets/Scenes/<name>.json.
    bool LoadScene(std::string_view name);
    AsyncOperation* LoadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return sceneName_; }
    // Builds the nodes of a scene document as the current scene (used by LoadScene and by tests).
    bool LoadSceneFromJson(const Json& document, std::string_view name);

    // Process-wide services: found among the loaded nodes, or created on a persistent node named after the
    // class.
    template <class T>
    T* Singleton(std::string_view nodeName);

    // Delayed named calls (Component::Invoke).
    void Invoke(Component* target, std::string name, float delaySeconds);
    void CancelInvoke(Component* target, std::string_view name);
    bool IsInvoking(const Component* target, std::string_view name) const;

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    int runningRoutineCount() const;

    // Engine-wide subsystems owned by this engine (physics world, tween runner, ...), made on first use and
    // destroyed after every node.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    bool inFrame() const { return inFrame_; }

    // Application events from the platform.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Lifecycle bookkeeping used by Node and Component.
    void OnNodeActivated(Node* node);
    void NotifyEnable(Component* component);
    void NotifyDisable(Component* component);
    void AttachComponent(Node* node, Component* component);
    std::uint64_t NextNodeId() { return ++lastNodeId_; }
    std::vector<std::unique_ptr<Node>>& MutableRoots() { return roots_; }

  private:
    struct RoutineEntry {
        std::uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerRaw = nullptr;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct PendingInvoke {
        Ref<Component> target;
        const Component* targetRaw = nullptr;
        std::string name;
        double at = 0.0;
        std::int64_t frame = 0;
    };
    struct PendingDestroy {
        Ref<Node> node;
        double at = 0.0;
    };

    void RunStarts();
    void RunFixedSteps();
    // The hook lists: every enabled component (for pause and focus), then those with Update, FixedUpdate
    // and LateUpdate, each in the order the components were enabled.
    enum HookListIndex { kEnabledList = 0, kUpdateList, kFixedUpdateList, kLateUpdateList, kHookLists };
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    void RunBehaviours(void (Component::*hook)(), HookListIndex list);
    void RunRoutines();
    void RunInvokes();
    void RunDestroys();
    void ResumeRoutine(RoutineEntry& entry);
    bool RoutineReady(const RoutineEntry& entry) const;
    void DestroyRoutine(RoutineEntry& entry);
    void CompactBehaviours(HookListIndex list);
    void FinishDestroy(Node* node);
    void CallOnDestroy(Node* node);
    void UnloadSceneNodes();
    bool ActivateScene(const Json& document, std::string_view name, AsyncOperation* operation);
    void AwakenTree(Node* node);

    TimeState time_;
    InputState input_;
    RandomSource random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<AudioBackend> audio_;
    std::vector<std::unique_ptr<Node>> roots_;
    HookList hookLists_[kHookLists];
    std::vector<Ref<Component>> startQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t lastRoutineId_ = 0;
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::unique_ptr<AsyncOperation>> loads_;
    std::string sceneName_;
    double fixedAccumulator_ = 0.0;
    std::uint64_t lastNodeId_ = 0;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool inFrame_ = false;
    std::string pendingScene_;
    std::shared_ptr<const Json> pendingSceneDocument_;
    std::vector<Ref<Component>> componentDestroys_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : roots_) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
T& Engine::Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) {
        auto service = std::make_shared<T>();
        services_[std::type_index(typeid(T))] = service;
        return *service;
    }
    return *static_cast<T*>(it->second.get());
}

template <class T>
T* Engine::FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T* Engine::Singleton(std::string_view nodeName) {
    if (T* found = FindObjectOfType<T>(true)) return found;
    Node* node = CreateNode(std::string(nodeName));
    DontDestroyOnLoad(node);
    return node->AddComponent<T>();
}

// Shorthands for the current engine.
Node* CreateNode(std::string name, Node* parent = nullptr);
Node* Instantiate(const Node& original, Node* parent = nullptr);
void Destroy(Node* node, float delaySeconds = 0.0f);
void Destroy(Component* component);

}  // namespace rr::engine
