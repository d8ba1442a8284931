/*
 * Keeps the scene tree: ownership of children and components, cached world poses, and whether each
 * node is active given its ancestors. Pose setters store local values and mark the subtree dirty;
 * the world matrix and rotation are rebuilt through the parents when next read. Moving a node
 * transfers its unique_ptr between a parent's child list and the engine's root list, then updates
 * the in-scene flags before the active state, which depends on them. The free functions at the end
 * convert between Euler angles, directions and quaternions for the rotation methods.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace rr::engine {

// Without a current engine the node keeps id 0.
Node::Node(std::string name) : name_(std::move(name)) {
    if (Engine::HasCurrent()) id_ = Engine::Current().NextNodeId();
}

Node::~Node() {
    // Expired before the teardown below, so destructors of children and components already find
    // this node's lifetime ended.
    lifetime_.Expire();
    // Children first, then own components, so no component outlives the node it points at.
    children_.clear();
    // Every component expires before the first is deleted, so none finds a sibling still marked
    // alive while they are destroyed one by one.
    for (auto& component : components_)
        component->lifetime_.Expire();
    components_.clear();
}

Node* Node::root() {
    Node* node = this;
    while (node->parent_ != nullptr)
        node = node->parent_;
    return node;
}

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Returns 0 also for a node found in no list, so 0 alone does not prove that it comes first.
int Node::siblingIndex() const {
    if (parent_ == nullptr) {
        if (!Engine::HasCurrent()) return 0;
        const auto& roots = Engine::Current().roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_ != nullptr)
        list = &parent_->children_;
    else if (inScene_ && Engine::HasCurrent())
        list = &Engine::Current().MutableRoots();
    if (list == nullptr) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& n) { return n.get() == this; });
    if (it == list->end()) return;
    std::unique_ptr<Node> self = std::move(*it);
    list->erase(it);
    // Clamped after the removal, so the index is the final place: moving A in A, B, C to 2 gives
    // B, C, A, and 5 gives the same.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

// Hands ownership to the caller, or returns null when neither a parent nor the scene's root list
// holds the node. Only parent_ is reset; the in-scene flag, cached pose and active state are left
// for SetParent to bring up to date.
std::unique_ptr<Node> Node::DetachFromParent() {
    std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_ != nullptr)
        list = &parent_->children_;
    else if (inScene_ && Engine::HasCurrent())
        list = &Engine::Current().MutableRoots();
    if (list == nullptr) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& n) { return n.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // Moving a node under itself or its own descendant would make a cycle in which the nodes own
    // each other.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsChildOf(this))) return;
    // Read before detaching, because these values are computed through the old parent.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasInScene = inScene_;
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) {
        Log::Error("SetParent: node " + name_ + " is not owned by a scene or a parent");
        return;
    }
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        if (!Engine::HasCurrent()) return;
        Engine::Current().MutableRoots().push_back(std::move(self));
    }
    // Runs after parent_ has changed, since the world setters convert through the new parent.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides by the size of the parent's scale, kept off zero by the 1e-6 floor, then
        // restores its sign: world 6 under parent -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6
        // again.
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                      glm::sign(parentScale));
    }
    // Needed when the local pose is kept: no setter has run then, yet the new parent changes the
    // world pose.
    MarkDirty();
    bool nowInScene = parent_ != nullptr ? parent_->inScene_ : true;
    if (wasInScene != nowInScene) {
        // Moving between a detached tree and the scene: every node below follows.
        std::function<void(Node*)> mark = [&](Node* n) {
            n->inScene_ = nowInScene;
            for (auto& c : n->children_)
                mark(c.get());
        };
        mark(this);
    }
    // Comes after the in-scene flags are set, because the active state is computed from them.
    RefreshActiveInHierarchy(true);
}

// Accepts only a node without a parent. The caller gives up ownership either way; the returned
// pointer is just for access.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child || child->parent_ != nullptr) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // Visits the whole subtree without MarkDirty's early stop, because inScene_ must reach nodes
    // whose pose is already dirty.
    std::function<void(Node*)> mark = [&](Node* n) {
        n->inScene_ = inScene_;
        n->worldDirty_ = true;
        n->rotationDirty_ = true;
        ++n->poseVersion_;
        for (auto& c : n->children_)
            mark(c.get());
    };
    mark(raw);
    raw->RefreshActiveInHierarchy(true);
    return raw;
}

// Empty steps are skipped, so "/A//B" equals "A/B" and an empty path returns this node. The first
// live child with a matching name is taken without backtracking: if two children are called A and
// only the second has B, "A/B" returns null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

// Goes through each child's subtree before the next child, so a deep match under the first child
// wins over the second child itself.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name && !c->destroying_) return c.get();
        if (Node* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n != nullptr; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Starts with the topmost node's own name, whereas Find expects a path that begins at a child.
std::string Node::Path() const {
    return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(true);
}

// Combines the node's own flags with the parent's stored result, so parents must be refreshed
// before children. When the state changes, the node's own components are notified before its
// descendants are visited.
void Node::RefreshActiveInHierarchy(bool notify) {
    bool now = inScene_ && !destroying_ && activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        // Children may still differ after a move between parents.
        for (auto& c : children_)
            c->RefreshActiveInHierarchy(notify);
        return;
    }
    activeInHierarchy_ = now;
    if (notify && Engine::HasCurrent()) {
        Engine& engine = Engine::Current();
        if (now) {
            engine.OnNodeActivated(this);
        } else {
            for (auto& component : components_)
                engine.NotifyDisable(component.get());
        }
    }
    // Indexing with a fresh size check keeps the loop valid if a notification appends children and
    // the vector reallocates.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActiveInHierarchy(notify);
}

// May stop at a node with both flags set: reading a child's cached pose also refreshes its
// parent's, so below a fully dirty node everything is dirty too. One flag is not enough, as the
// matrix and the rotation are read separately.
void Node::MarkDirty() {
    if (worldDirty_ && rotationDirty_) return;
    worldDirty_ = true;
    rotationDirty_ = true;
    ++poseVersion_;
    for (auto& c : children_)
        c->MarkDirty();
}

void Node::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    // Gets past the early return in MarkDirty, so poseVersion_ advances on every set even if
    // nobody read the pose in between. The other two local setters do the same.
    worldDirty_ = false;
    MarkDirty();
}
void Node::SetLocalRotation(const glm::quat& rotation) {
    // Normalizing keeps rounding errors from repeated Rotate calls from building up and distorting
    // the matrix.
    localRotation_ = glm::normalize(rotation);
    worldDirty_ = false;
    MarkDirty();
}
void Node::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    worldDirty_ = false;
    MarkDirty();
}
glm::vec3 Node::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Node::localToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0,
        // 0), an unrotated root maps point (1, 0, 0) to (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ != nullptr ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Node::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Node::position() const {
    return glm::vec3(localToWorld()[3]);
}

// Multiplies quaternions up the parents instead of extracting the rotation from the matrix, where
// scale is mixed in.
glm::quat Node::rotation() const {
    if (rotationDirty_) {
        worldRotation_ =
            parent_ != nullptr ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

glm::vec3 Node::eulerAngles() const {
    return QuatToEuler(rotation());
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// node sits under an unevenly scaled parent.
glm::vec3 Node::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

void Node::SetPosition(const glm::vec3& position) {
    if (parent_ == nullptr) return SetLocalPosition(position);
    SetLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(position, 1.0f)));
}

void Node::SetRotation(const glm::quat& rotation) {
    if (parent_ == nullptr) return SetLocalRotation(rotation);
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(glm::inverse(parent_->rotation()) * rotation);
}

void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Node::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Node::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Node::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorld() * glm::vec4(point, 1.0f));
}
glm::vec3 Node::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocal() * glm::vec4(point, 1.0f));
}
// Applies rotation only, so length is kept; TransformPoint also applies scale and position.
glm::vec3 Node::TransformDirection(const glm::vec3& direction) const {
    return rotation() * direction;
}
glm::vec3 Node::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}

// A local offset is turned by the node's rotation but not scaled: (0, 0, 1) moves one world unit
// along forward().
void Node::Translate(const glm::vec3& offset, bool worldSpace) {
    if (worldSpace)
        SetPosition(position() + offset);
    else
        SetPosition(position() + TransformDirection(offset));
}

void Node::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat delta = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about world axes, on the right about the node's own axes.
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(localRotation_ * delta);
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    // A target at the node's own position gives no direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

Component* Node::AddComponent(std::string_view typeName) {
    std::unique_ptr<Component> component = TypeRegistry::Get().Create(typeName);
    if (!component) {
        Log::Error("AddComponent: unknown component type " + std::string(typeName));
        return nullptr;
    }
    return AddComponent(std::move(component));
}

// Needs a non-null component. The owner and type are filled in before the engine is told, and
// type_ is looked up by dynamic type only if it was not already set.
Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    if (raw->type_ == nullptr) raw->type_ = TypeRegistry::Get().Find(std::type_index(typeid(*raw)));
    components_.push_back(std::move(component));
    if (Engine::HasCurrent()) Engine::Current().AttachComponent(this, raw);
    return raw;
}

Component* Node::GetComponent(std::string_view typeName) const {
    for (const auto& component : components_)
        if (component->TypeName() == typeName) return component.get();
    return nullptr;
}

int Node::ComponentIndex(const Component* component) const {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == component) return static_cast<int>(i);
    return -1;
}

// The rightmost factor acts first. A positive x tilts forward down: (90, 0, 0) turns +Z to -Y.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Inverse of EulerToQuat (R = Ry * Rx * Rz); angles come back in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[col][row]; R = Ry Rx Rz gives R(1,2) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the value just past 1, for which asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.7 degrees of x, cos(x) nears zero and both atan2 calls would work on noise.
    // There y and z turn about the same axis: x = 90, y = 30, z = 10 comes back as y = 20, z = 0.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Maps -90 to 270. A rounding error such as -0.00001 would land just under 360, so that last
    // sliver becomes 0.
    auto wrap = [](float degrees) {
        float w = std::fmod(degrees, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 360.0f - 1e-4f) w = 0.0f;
        return w;
    };
    return glm::vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

// Builds perpendicular axes with z along forward; up only picks the roll and need not be
// perpendicular. Forward must not be zero, which LookAt checks before calling.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // With forward parallel to up the cross product vanishes, so another reference axis is used:
    // looking straight up with the default up gives x = (1, 0, 0) × (0, 1, 0) = (0, 0, 1).
    if (glm::length(x) < 1e-6f)
        x = glm::cross(glm::vec3(0, 0, 1) == z ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace rr::engine
