#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Handle.h"

namespace rr::engine {

class Component;
class Engine;

// A named scene object: parent, ordered children, a local pose, tag, layer, active flag and components.
// Nodes are created and destroyed through the Engine; a Node owns its children and its components.
class Node {
  public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    std::uint64_t id() const { return id_; }
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    // Hierarchy.
    Node* parent() const { return parent_; }
    Node* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this node under another (nullptr: to the top of the scene it lives in).
    void SetParent(Node* parent, bool worldPositionStays = false);
    // Takes ownership of a detached node as the last child (building templates and files).
    Node* AddChild(std::unique_ptr<Node> child);
    // Walks a child path such as "Buttons/NextStageButton"; null when any step is missing.
    Node* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (this node excluded) for a node of that name.
    Node* FindDeep(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;
    std::string Path() const;

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool inScene() const { return inScene_; }
    bool destroying() const { return destroying_; }

    // Local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    const glm::mat4& localToWorld() const;
    // Changes whenever the world pose may have changed since localToWorld() was last read.
    std::uint32_t poseVersion() const { return poseVersion_; }
    glm::mat4 worldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    void Translate(const glm::vec3& offset, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::string_view typeName);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    int ComponentIndex(const Component* component) const;

  private:
    friend class Engine;
    friend class Component;
    explicit Node(std::string name);

    void MarkDirty();
    void RefreshActiveInHierarchy(bool notify);
    std::unique_ptr<Node> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint64_t id_ = 0;
    Lifetime lifetime_;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inScene_ = false;
    bool persistent_ = false;
    bool destroying_ = false;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    // The world rotation, kept like the matrix: reading it walks the parents only after a pose changed.
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool rotationDirty_ = true;
    std::uint32_t poseVersion_ = 0;
};

// Euler angles in degrees, applied z, then x, then y (the scene's convention).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace rr::engine

#include "engine/Component.h"

namespace rr::engine {

namespace detail {
// dynamic_cast from a component to T, remembered per dynamic type: libstdc++ compares type names with strcmp
// at every step of a failed cast, and component look-ups run on many per-frame paths. Within one complete
// object the offset of the T part is fixed by its dynamic type, so the answer can be reused.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        if (component == nullptr) return nullptr;
        struct Known {
            const std::type_info* type;
            std::ptrdiff_t offset;
            bool matches;
        };
        constexpr int kKnownTypes = 32;
        static thread_local Known known[kKnownTypes];
        static thread_local int knownCount = 0;
        const std::type_info* type = &typeid(*component);
        char* base = reinterpret_cast<char*>(component);
        for (int i = 0; i < knownCount; ++i) {
            if (known[i].type != type) continue;
            return known[i].matches ? reinterpret_cast<T*>(base + known[i].offset) : nullptr;
        }
        T* typed = dynamic_cast<T*>(component);
        if (knownCount < kKnownTypes) {
            known[knownCount++] = {type, typed != nullptr ? reinterpret_cast<char*>(typed) - base : 0,
                                   typed != nullptr};
        }
        return typed;
    }
}
}  // namespace detail

template <class T>
T* Node::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = detail::ComponentCast<T>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : components_) {
        if (auto* typed = detail::ComponentCast<T>(component.get())) result.push_back(typed);
    }
    return result;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy_ && inScene_) return result;
    for (T* own : GetComponents<T>())
        result.push_back(own);
    for (const auto& child : children_) {
        for (T* found : child->GetComponentsInChildren<T>(includeInactive))
            result.push_back(found);
    }
    return result;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (T* found = node->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return node_ != nullptr ? node_->GetComponent<T>() : nullptr;
}

}  // namespace rr::engine
