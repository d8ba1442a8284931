/*
 * Runs the world of nodes and components one frame at a time. Step advances the clock, then calls
 * starts, fixed steps, updates, routines, delayed calls and late updates, and frees what was
 * marked for destruction before scene loads go ahead. Components enter the hook lists through
 * NotifyEnable and leave them through NotifyDisable, whichever of activation, enabling or
 * destruction caused it. Hooks may change the lists and queues being walked, so much of the code
 * blanks entries, walks by index or moves work out first. The free functions at the end forward to
 * the current engine.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"

namespace rr::engine {
namespace {
// Engines stack: each remembers the one before it and puts it back when it dies, so they must be
// destroyed in the reverse order of their creation.
Engine* g_current = nullptr;
// Slack for clock comparisons, so that a time summed from float steps still counts as reached when
// rounding leaves it a hair short.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() : previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Set before anything else, so that hooks run during teardown can neither enable components
    // nor start routines.
    tearingDown_ = true;
    // Coroutine frames go while their owners still exist, because destroying a frame runs the
    // destructors of its locals, which may refer to them.
    for (auto& entry : routines_) {
        if (entry->handle) entry->handle.destroy();
        entry->handle = {};
    }
    routines_.clear();
    // OnDestroy runs over all trees before the first root is freed, so a hook can still reach
    // nodes under other roots.
    for (auto& root : roots_)
        CallOnDestroy(root.get());
    roots_.clear();
    loads_.clear();
    // Nodes are already gone here, so component destructors ran with resources, services and audio
    // still in place. g_current is restored last, which keeps Engine::Current() on this engine
    // until then.
    if (resources_) resources_->UnloadAll();
    resources_.reset();
    services_.clear();
    audio_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        // A process-wide engine for code paths that run before any was made (tools, early start-up).
        static Engine* fallback = new Engine();
        // On the first pass the constructor has already done this; the line matters when the
        // static exists and g_current is null again.
        g_current = fallback;
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

Resources& Engine::resources() {
    if (!resources_) resources_ = std::make_unique<Resources>(Paths::AssetsDir());
    return *resources_;
}

Preferences& Engine::preferences() {
    if (!preferences_) {
        preferences_ = std::make_unique<Preferences>(Paths::DataDir() / "prefs.json");
        preferences_->Load();
    }
    return *preferences_;
}

AudioBackend& Engine::audio() {
    // Used when no backend was set, or when SetAudioBackend was given null. Replacing the backend
    // destroys the old one, so do not keep this reference across such a call.
    if (!audio_) audio_ = std::make_unique<RecordingAudioBackend>();
    return *audio_;
}

void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    audio_ = std::move(backend);
}

// ---------------------------------------------------------------------------------------------- frame

void Engine::Step(float dt) {
    // While this is set, LoadScene only records its request, since replacing the scene would free
    // nodes whose hooks are still on the stack.
    inFrame_ = true;
    // A negative dt becomes 0 and a long stall is cut to the maximum: with a limit of 0.1, a 2 s
    // pause counts as 0.1 s.
    time_.unscaledDeltaTime = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;

    input_.BeginFrame();
    // Starts come before both kinds of update, because RunBehaviours passes over components that
    // have not started.
    RunStarts();
    RunFixedSteps();
    RunBehaviours(&Component::Update, kUpdateList);
    RunRoutines();
    RunInvokes();
    RunBehaviours(&Component::LateUpdate, kLateUpdateList);
    if (audio_) audio_->Update(time_.unscaledDeltaTime);
    // Queued destruction waits until the frame's hooks are through, so a node passed to Destroy
    // stays usable for the rest of the frame.
    RunDestroys();
    inFrame_ = false;

    // Background loads advance one step a frame; a finished one replaces the scene after the frame.
    for (auto& op : loads_) {
        if (op->done_) continue;
        // Progress goes from 0 to 0.3, 0.6 and 0.9 over three frames; the fourth activates the
        // scene, or waits at 0.9 for as long as allowSceneActivation is false.
        if (op->progress_ < 0.9f) {
            op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
            ++op->framesLoading_;
        } else if (op->allowSceneActivation) {
            ActivateScene(*op->document_, op->scene_, op.get());
        }
    }
    if (pendingSceneDocument_) {
        // The request is moved into locals and cleared first, so it cannot be carried out again
        // next frame and the document outlives the activation.
        auto document = std::move(pendingSceneDocument_);
        std::string name = std::move(pendingScene_);
        pendingSceneDocument_.reset();
        ActivateScene(*document, name, nullptr);
    }
}

void Engine::RunStarts() {
    // Starts queued while running Starts run in the same pass (a Start may create nodes).
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* component = startQueue_[i].get();
        if (component == nullptr) continue;
        // Cleared even when the component is skipped below: one that was disabled before its Start
        // is queued again by its next NotifyEnable.
        component->startQueued_ = false;
        if (component->started_ || !component->enableNotified_ || component->destroying_) continue;
        component->started_ = true;
        component->Start();
    }
    startQueue_.clear();
}

void Engine::RunFixedSteps() {
    // Unused time carries over. With a 0.02 s step, a 0.05 s frame runs two steps and leaves 0.01
    // s for the next one.
    fixedAccumulator_ += time_.deltaTime;
    float frameDelta = time_.deltaTime;
    // The test for a positive step also prevents an endless loop, since a step of 0 would never
    // use up the accumulator.
    while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // FixedUpdate code that reads deltaTime sees the step length; the frame's own value is put
        // back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        RunBehaviours(&Component::FixedUpdate, kFixedUpdateList);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // A step taken thanks to the epsilon can leave the sum slightly below zero.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

void Engine::RunBehaviours(void (Component::*hook)(), HookListIndex list) {
    std::vector<Component*>& items = hookLists_[list].items;
    // The count is fixed up front, so components enabled by a hook wait for the next pass.
    // Indexing is needed because their push_back may reallocate the list.
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = items[i];
        // Null marks a component disabled since the last compaction. One enabled after RunStarts
        // is listed but waits here until its Start has run.
        if (component == nullptr || !component->started_ || component->destroying_) continue;
        (component->*hook)();
    }
    CompactBehaviours(list);
}

// Closes the gaps NotifyDisable left, keeping the order and correcting each slot: A, null, C
// becomes A, C, and C's slot goes from 2 to 1.
void Engine::CompactBehaviours(HookListIndex list) {
    HookList& hooks = hookLists_[list];
    if (!hooks.dirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < hooks.items.size(); ++i) {
        if (hooks.items[i] == nullptr) continue;
        hooks.items[out] = hooks.items[i];
        hooks.items[out]->hookSlots_[list] = static_cast<int>(out);
        ++out;
    }
    hooks.items.resize(out);
    hooks.dirty = false;
}

// ---------------------------------------------------------------------------------------------- lifecycle

void Engine::AttachComponent(Node* node, Component* component) {
    if (!node->activeInHierarchy()) return;
    if (!component->awoken_) {
        // Set before the call, so that an Awake which toggles its own enabled state does not run a
        // second time.
        component->awoken_ = true;
        component->Awake();
    }
    // Both conditions are read again, because Awake may have disabled the component or deactivated
    // the node.
    if (component->enabled_ && node->activeInHierarchy()) NotifyEnable(component);
}

void Engine::OnNodeActivated(Node* node) {
    // Index loop: an Awake may add components to its own node.
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
        Component* component = node->components_[i].get();
        if (!component->awoken_) {
            component->awoken_ = true;
            component->Awake();
        }
        if (component->enabled_ && node->activeInHierarchy() && !component->destroying_)
            NotifyEnable(component);
    }
}

void Engine::NotifyEnable(Component* component) {
    // Keeps OnEnable and OnDisable strictly paired. If Awake itself switched the component off and
    // on, the nested call has done the work and the outer one stops here.
    if (component->enableNotified_ || tearingDown_) return;
    component->enableNotified_ = true;
    // An unregistered type has no hook mask, so it joins all lists and its empty hooks are simply
    // called.
    const unsigned frameHooks = component->type_ != nullptr ? component->type_->frameHooks : kAllFrameHooks;
    for (int list = kEnabledList; list < kHookLists; ++list) {
        // List numbers and FrameHook bits must stay in step: list 3 tests 1 << 2 = 4, which is
        // kLateUpdateHook. The enabled list takes everybody.
        if (list != kEnabledList && (frameHooks & (1u << (list - 1))) == 0) continue;
        component->hookSlots_[list] = static_cast<int>(hookLists_[list].items.size());
        hookLists_[list].items.push_back(component);
    }
    if (!component->started_ && !component->startQueued_) {
        component->startQueued_ = true;
        startQueue_.push_back(component);
    }
    // Called last, so a component that disables itself in OnEnable already has slots for
    // NotifyDisable to clear.
    component->OnEnable();
}

void Engine::NotifyDisable(Component* component) {
    if (!component->enableNotified_) return;
    component->enableNotified_ = false;
    for (int list = kEnabledList; list < kHookLists; ++list) {
        int& slot = component->hookSlots_[list];
        std::vector<Component*>& items = hookLists_[list].items;
        if (slot >= 0 && slot < static_cast<int>(items.size()) &&
            items[static_cast<std::size_t>(slot)] == component) {
            // Blanked rather than erased, because a pass may be walking this list and other
            // components' slots would shift.
            items[static_cast<std::size_t>(slot)] = nullptr;
            hookLists_[list].dirty = true;
        }
        slot = -1;
    }
    // Leaving the active hierarchy stops a component's routines; disabling the component alone does not.
    if (component->node_ == nullptr || !component->node_->activeInHierarchy()) StopRoutinesOf(component);
    // By now the flag, the slots and, where needed, the routines are dealt with, so the hook sees
    // the component already switched off.
    component->OnDisable();
}

// ---------------------------------------------------------------------------------------------- nodes

Node* Engine::CreateNode(std::string name, Node* parent) {
    std::unique_ptr<Node> node(new Node(std::move(name)));
    Node* raw = node.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        // A child of a detached parent stays out of the scene as well.
        raw->inScene_ = parent->inScene_;
        parent->children_.push_back(std::move(node));
    } else {
        raw->inScene_ = true;
        roots_.push_back(std::move(node));
    }
    // Comes after linking, because activity depends on the parent chain and activation hooks may
    // look at the node's place in the tree.
    raw->RefreshActiveInHierarchy(true);
    return raw;
}

// The caller owns the result; it is in no scene and no root list until somebody attaches it.
std::unique_ptr<Node> Engine::CreateDetachedNode(std::string name) {
    return std::unique_ptr<Node>(new Node(std::move(name)));
}

std::unique_ptr<Node> Engine::CloneDetached(const Node& original) {
    // Pass 1: nodes. Pass 2: components and their fields, once every copy exists to remap references.
    CopyContext context;
    std::function<std::unique_ptr<Node>(const Node&)> copyTree = [&](const Node& source) {
        std::unique_ptr<Node> copy(new Node(source.name()));
        copy->tag_ = source.tag_;
        copy->layer_ = source.layer_;
        copy->localPosition_ = source.localPosition_;
        copy->localRotation_ = source.localRotation_;
        copy->localScale_ = source.localScale_;
        copy->activeSelf_ = source.activeSelf_;
        // Records which copy stands for which original, so that field copies can redirect
        // references inside the tree to the new nodes.
        context.map[&source] = copy.get();
        for (const auto& child : source.children_) {
            std::unique_ptr<Node> childCopy = copyTree(*child);
            childCopy->parent_ = copy.get();
            copy->children_.push_back(std::move(childCopy));
        }
        return copy;
    };
    std::unique_ptr<Node> copy = copyTree(original);

    for (const auto& [source, target] : context.map) {
        for (const auto& component : source->components_) {
            const TypeInfo* info = component->type_;
            if (info == nullptr) {
                Log::Error("Instantiate: component of node " + source->name_ +
                           " has no registered type; skipped");
                continue;
            }
            std::unique_ptr<Component> clone = info->create();
            clone->type_ = info;
            clone->enabled_ = component->enabled_;
            clone->node_ = target;
            // Added directly to the list, without AttachComponent, so no hook runs on a detached
            // copy.
            target->components_.push_back(std::move(clone));
        }
    }
    for (const auto& [source, target] : context.map) {
        for (std::size_t i = 0; i < source->components_.size() && i < target->components_.size(); ++i) {
            const TypeInfo* info = source->components_[i]->type_;
            if (info == nullptr) continue;
            for (const FieldInfo& field : info->fields)
                field.copy(*target->components_[i], *source->components_[i], context);
        }
    }

    return copy;
}

Node* Engine::Instantiate(const Node& original, Node* parent) {
    std::unique_ptr<Node> copy = CloneDetached(original);
    Node* raw = copy.get();
    // A copy placed under a detached parent is itself not part of the scene.
    bool live = parent == nullptr || parent->inScene_;
    std::function<void(Node*)> mark = [&](Node* n) {
        n->inScene_ = live;
        // The new parent changes the world pose of the whole subtree, so cached positions and
        // rotations are invalidated at each node.
        n->worldDirty_ = true;
        n->rotationDirty_ = true;
        ++n->poseVersion_;
        for (auto& c : n->children_)
            mark(c.get());
    };
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    // Marking precedes activation, so that an Awake reading a world position does not get a stale
    // one.
    mark(raw);
    raw->RefreshActiveInHierarchy(true);
    return raw;
}

Node* Engine::Instantiate(const Node& original, Node* parent, const glm::vec3& position,
                          const glm::quat& rotation) {
    Node* node = Instantiate(original, parent);
    // The pose is set once Instantiate has returned, so hooks that run during activation see the
    // copy at the original's local pose, not at this position.
    node->SetPosition(position);
    node->SetRotation(rotation);
    return node;
}

void Engine::Destroy(Node* node, float delaySeconds) {
    if (node == nullptr || node->destroying_) return;
    // The delay runs on scaled time: Destroy(node, 2) at time 10 is due at the end of the first
    // frame whose clock reaches 12. A negative delay counts as 0.
    destroys_.push_back({node, time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroying_) return;
    componentDestroys_.push_back(component);
}

// Runs the hooks and frees the subtree before returning, so the caller's pointer is dead
// afterwards.
void Engine::DestroyImmediate(Node* node) {
    if (node == nullptr) return;
    FinishDestroy(node);
}

void Engine::DontDestroyOnLoad(Node* node) {
    if (node == nullptr) return;
    // Scene unloading looks at the persistent flag of roots only, so a child has to become a root
    // to survive.
    if (node->parent_ != nullptr) node->SetParent(nullptr, true);
    node->persistent_ = true;
}

Node* Engine::FindNode(std::string_view path) const {
    // "UI/Panel/Title" looks for a root named "UI" and asks it for "Panel/Title". If several roots
    // share the name, the search goes on to the next when one lacks the path.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name_ != first || !root->activeInHierarchy_) continue;
        if (slash == std::string_view::npos) return root.get();
        Node* found = root->Find(path.substr(slash + 1));
        if (found != nullptr && found->activeInHierarchy_) return found;
    }
    return nullptr;
}

// Visits children before the node's own components. Each component gets OnDisable, loses its
// routines and delayed calls, and then gets OnDestroy. Nothing is freed here.
void Engine::CallOnDestroy(Node* node) {
    node->destroying_ = true;
    for (auto& child : node->children_)
        CallOnDestroy(child.get());
    for (auto& component : node->components_) {
        NotifyDisable(component.get());
        StopRoutinesOf(component.get());
        CancelInvoke(component.get(), {});
        // A component that never woke gets no OnDestroy, and setting destroying_ before the call
        // keeps the hook from running twice.
        if (component->awoken_ && !component->destroying_) {
            component->destroying_ = true;
            component->OnDestroy();
        }
        component->destroying_ = true;
    }
}

void Engine::FinishDestroy(Node* node) {
    bool wasActive = node->activeInHierarchy_;
    node->destroying_ = true;
    if (wasActive) node->RefreshActiveInHierarchy(true);  // OnDisable through the subtree
    CallOnDestroy(node);
    // Ownership leaves the tree only after all hooks have run, so they saw the node with its
    // parent and children in place.
    std::unique_ptr<Node> owned = node->DetachFromParent();
    owned.reset();
}

void Engine::RunDestroys() {
    // The size is read afresh each round, so a component whose destruction is requested by an
    // OnDestroy goes in this same pass.
    for (std::size_t i = 0; i < componentDestroys_.size(); ++i) {
        Component* component = componentDestroys_[i].get();
        // Null when the component was queued twice or its node has already been freed.
        if (component == nullptr) continue;
        Node* owner = component->node_;
        NotifyDisable(component);
        StopRoutinesOf(component);
        CancelInvoke(component, {});
        if (component->awoken_) component->OnDestroy();
        component->destroying_ = true;
        auto& list = owner->components_;
        // Searched only after the hooks, since OnDestroy may have changed the node's component
        // list.
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
        if (it != list.end()) {
            (*it)->lifetime_.Expire();
            list.erase(it);
        }
    }
    componentDestroys_.clear();

    // Due entries are moved out before they run, because hooks may call Destroy and grow
    // destroys_; such new requests wait for the next frame. Entries whose node is already gone
    // also land here and are dropped.
    std::vector<PendingDestroy> due;
    auto keep = std::stable_partition(destroys_.begin(), destroys_.end(), [&](const PendingDestroy& d) {
        return d.at > time_.time + kTimeEpsilon && d.node;
    });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(destroys_.end()));
    destroys_.erase(keep, destroys_.end());
    for (auto& d : due) {
        // Checked again, because an earlier entry may have freed this one, as when a parent and
        // its child are both due.
        if (Node* node = d.node.get()) FinishDestroy(node);
    }
}

// ---------------------------------------------------------------------------------------------- scenes

bool Engine::LoadScene(std::string_view name) {
    std::string label = "Scenes/" + std::string(name);
    auto path = resources().Locate(label, {".json"});
    if (!path) {
        Log::Error("LoadScene: no scene named " + std::string(name));
        return false;
    }
    std::shared_ptr<const Json> document = resources().LoadDocument(*path, label + ".json");
    if (!document) return false;
    // There is a single pending slot, so the last request in a frame wins. True here means only
    // that the document was loaded; reading the scene can still fail after the frame.
    if (inFrame_) {
        pendingScene_ = std::string(name);
        pendingSceneDocument_ = std::move(document);
        return true;
    }
    return ActivateScene(*document, name, nullptr);
}

// Does not return null: a scene that cannot be loaded gives an operation already marked failed and
// done.
AsyncOperation* Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_unique<AsyncOperation>();
    op->scene_ = std::string(name);
    std::string label = "Scenes/" + std::string(name);
    auto path = resources().Locate(label, {".json"});
    std::shared_ptr<const Json> document;
    if (path) document = resources().LoadDocument(*path, label + ".json");
    if (!document) {
        Log::Error("LoadSceneAsync: cannot load scene " + std::string(name));
        op->failed_ = true;
        op->done_ = true;
        op->progress_ = 0.0f;
    } else {
        op->document_ = std::move(document);
    }
    // The engine owns the operation and keeps it after it finishes, because the caller holds a raw
    // pointer to it.
    loads_.push_back(std::move(op));
    return loads_.back().get();
}

// Replaces the scene at once, even inside a frame, so call it from where no hook of a scene node
// is running.
bool Engine::LoadSceneFromJson(const Json& document, std::string_view name) {
    return ActivateScene(document, name, nullptr);
}

void Engine::UnloadSceneNodes() {
    // Collected first, because FinishDestroy takes each node out of roots_.
    std::vector<Node*> doomed;
    for (auto& root : roots_)
        if (!root->persistent_) doomed.push_back(root.get());
    for (Node* node : doomed)
        FinishDestroy(node);
    destroys_.erase(
        std::remove_if(destroys_.begin(), destroys_.end(), [](const PendingDestroy& d) { return !d.node; }),
        destroys_.end());
}

bool Engine::ActivateScene(const Json& document, std::string_view name, AsyncOperation* operation) {
    // The new scene is built completely before the old one is touched, so a document that cannot
    // be read leaves the current scene running.
    std::vector<std::unique_ptr<Node>> built;
    std::string label = "Scenes/" + std::string(name) + ".json";
    if (!SceneFormat::ReadScene(document, label, built)) {
        if (operation != nullptr) {
            operation->failed_ = true;
            operation->done_ = true;
        }
        return false;
    }
    UnloadSceneNodes();
    sceneName_ = std::string(name);
    // Plain pointers are kept because an Awake below may add roots and reallocate roots_. All new
    // roots are linked and marked before the first is activated.
    std::vector<Node*> added;
    for (auto& root : built) {
        added.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    std::function<void(Node*)> mark = [&](Node* n) {
        n->inScene_ = true;
        for (auto& c : n->children_)
            mark(c.get());
    };
    for (Node* root : added)
        mark(root);
    for (Node* root : added)
        root->RefreshActiveInHierarchy(true);
    // Reported after activation, so whoever waits for the operation finds the scene's nodes in
    // place.
    if (operation != nullptr) {
        operation->progress_ = 1.0f;
        operation->done_ = true;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------- invokes

void Engine::Invoke(Component* target, std::string name, float delaySeconds) {
    if (target == nullptr || name.empty()) return;
    // The frame number makes even a delay of 0 wait for a later frame. The name is not checked
    // until the call falls due.
    invokes_.push_back(
        {target, target, std::move(name), time_.time + std::max(0.0f, delaySeconds), time_.frameCount});
}

void Engine::CancelInvoke(Component* target, std::string_view name) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const PendingInvoke& p) {
                                      // An empty name matches all pending calls of this component.
                                      // The raw pointer is compared, never followed.
                                      return p.targetRaw == target && (name.empty() || p.name == name);
                                  }),
                   invokes_.end());
}

bool Engine::IsInvoking(const Component* target, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
        return p.targetRaw == target && (name.empty() || p.name == name);
    });
}

void Engine::RunInvokes() {
    // Moved out before the first call, because an operation may add or cancel invokes. Calls due
    // together run in the order they were requested, not by due time.
    std::vector<PendingInvoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->frame < time_.frameCount && it->at <= time_.time + kTimeEpsilon) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due) {
        Component* target = call.target.get();
        if (target == nullptr || target->destroying_ || target->type_ == nullptr) continue;
        // The name is looked up on the target's own registered type.
        if (const CallInfo* info = target->type_->FindCall(call.name))
            info->invoke(*target, CallArg{});
        else
            Log::Warning("Invoke: " + std::string(target->TypeName()) + " has no operation " + call.name);
    }
}

// ---------------------------------------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (owner == nullptr || !routine.valid()) return {};
    // Routines are gone before the last components hear they are switched off: nothing would run or free it.
    if (tearingDown_) return {};
    if (owner->node_ == nullptr || !owner->node_->activeInHierarchy() || owner->destroying_) {
        Log::Warning("StartRoutine: " + std::string(owner->TypeName()) +
                     " is not active; routine not started");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++lastRoutineId_;
    entry->owner = owner;
    entry->ownerRaw = owner;
    // From here the entry owns the coroutine frame, and DestroyRoutine or the engine's destructor
    // must free it.
    entry->handle = routine.release();
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    RoutineHandle handle{raw->id};
    // Runs up to the first wait before returning. The entry sits on the heap, so raw stays valid
    // if the routine starts others and routines_ grows. A routine that ends at once yields a
    // handle that no longer counts as running.
    ResumeRoutine(*raw);
    return handle;
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
    Routine::Handle leaf = entry.handle;
    // A routine waiting on a nested one has a child; only the innermost can be resumed.
    while (leaf.promise().child)
        leaf = leaf.promise().child;
    // Destroying a coroutine while it executes is undefined, so a routine that stops itself is
    // only marked during resume and freed on the line after.
    entry.running = true;
    leaf.resume();
    entry.running = false;
    if (entry.handle && (entry.stopped || entry.handle.promise().done)) DestroyRoutine(entry);
}

bool Engine::RoutineReady(const RoutineEntry& entry) const {
    Routine::Handle leaf = entry.handle;
    while (leaf.promise().child)
        leaf = leaf.promise().child;
    const RoutineWait& wait = leaf.promise().wait;
    // A wait that began in this frame is not ready yet, whatever its kind, so a routine advances
    // at most one wait a frame here.
    if (wait.frame >= time_.frameCount) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::ScaledSeconds:
            // Stands still while the time scale is 0; RealSeconds keeps counting.
            return time_.time + kTimeEpsilon >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return time_.unscaledTime + kTimeEpsilon >= wait.until;
        case RoutineWait::Kind::Until:
            return !wait.predicate || wait.predicate();
        default:
            return true;
    }
}

void Engine::DestroyRoutine(RoutineEntry& entry) {
    entry.stopped = true;
    if (entry.running || !entry.handle) return;
    Routine::Handle handle = entry.handle;
    // Cleared before destroy, because destructors of the routine's locals may stop routines and
    // come back to this entry.
    entry.handle = {};
    handle.destroy();
}

void Engine::RunRoutines() {
    // Routines started during the pass have already had their first run and wait for the next
    // frame.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* entry = routines_[i].get();
        if (entry->stopped || !entry->handle) continue;
        Component* owner = entry->owner.get();
        if (owner == nullptr || owner->destroying_) {
            DestroyRoutine(*entry);
            continue;
        }
        if (RoutineReady(*entry)) ResumeRoutine(*entry);
    }
    // Entries are erased only after the pass, so stopping a routine in the middle of it does not
    // shift the indexes.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return !e->running && (e->stopped || !e->handle); }),
                    routines_.end());
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& entry : routines_)
        if (entry->id == handle.id && !entry->stopped) DestroyRoutine(*entry);
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& entry : routines_)
        if (entry->ownerRaw == owner && !entry->stopped) DestroyRoutine(*entry);
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped && e->handle; });
}

// Stopped entries stay in routines_ until the next sweep, so its size would count too many.
int Engine::runningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                          [](const auto& e) { return !e->stopped && e->handle; }));
}

// ---------------------------------------------------------------------------------------------- app events

void Engine::SetApplicationPaused(bool paused) {
    std::vector<Component*>& items = hookLists_[kEnabledList].items;
    // Blanked slots are skipped. The size is read each time, so a component enabled by one of
    // these hooks is told too.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (Component* c = items[i]) c->OnApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    std::vector<Component*>& items = hookLists_[kEnabledList].items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (Component* c = items[i]) c->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------------------------------------- shorthands

Node* CreateNode(std::string name, Node* parent) {
    return Engine::Current().CreateNode(std::move(name), parent);
}
Node* Instantiate(const Node& original, Node* parent) {
    return Engine::Current().Instantiate(original, parent);
}
void Destroy(Node* node, float delaySeconds) {
    Engine::Current().Destroy(node, delaySeconds);
}
void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}

namespace Time {
// Inside FixedUpdate this is the fixed step, because RunFixedSteps swaps the value.
float deltaTime() {
    return Engine::Current().time().deltaTime;
}
float unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
float timeScale() {
    return Engine::Current().time().timeScale;
}
void SetTimeScale(float scale) {
    // A negative scale would make game time run backwards, so it becomes 0, which halts scaled
    // time while unscaled time goes on.
    Engine::Current().time().timeScale = std::max(0.0f, scale);
}
double time() {
    return Engine::Current().time().time;
}
double unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
std::int64_t frameCount() {
    return Engine::Current().time().frameCount;
}
}  // namespace Time

}  // namespace rr::engine
