/*
 * Keeps the table of component types, found by name or by C++ type, and wraps the JSON library's
 * calls for the header. Registration adds a TypeInfo, Create builds a component from it and tags
 * it with that type, and SendMessage later uses the tag to find named calls. Node references from
 * files are turned into nodes by LoadContext::Resolve.
 */
#include "engine/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace rr::engine {

namespace jsonread {
bool IsNull(const Json& j) {
    return j.is_null();
}
bool IsBoolean(const Json& j) {
    return j.is_boolean();
}
bool IsInteger(const Json& j) {
    return j.is_number_integer();
}
bool IsNumber(const Json& j) {
    return j.is_number();
}
bool IsString(const Json& j) {
    return j.is_string();
}
bool IsArray(const Json& j) {
    return j.is_array();
}
std::size_t Size(const Json& j) {
    return j.size();
}
const Json& At(const Json& j, std::size_t index) {
    // The index must be below Size: operator[] on a const array does no bounds check.
    return j[index];
}
bool Boolean(const Json& j) {
    return j.get<bool>();
}
std::int64_t Integer(const Json& j) {
    return j.get<std::int64_t>();
}
float Float(const Json& j) {
    return j.get<float>();
}
double Double(const Json& j) {
    return j.get<double>();
}
const std::string& Text(const Json& j) {
    // A reference into j, good only while j lives unchanged.
    return j.get_ref<const std::string&>();
}
}  // namespace jsonread

Node* LoadContext::Resolve(std::string_view reference) const {
    if (singleRoot) {
        if (roots.empty()) return nullptr;
        if (reference.empty() || reference == ".") return roots.front();
        return roots.front()->Find(reference);
    }
    // "A/B/C" splits into the root name A and the path B/C for Find.
    std::size_t slash = reference.find('/');
    std::string_view first = reference.substr(0, slash);
    for (Node* root : roots) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // If this root lacks the path the search goes on, as another root may share the name.
        if (Node* found = root->Find(reference.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool FieldCodec<glm::quat>::Read(glm::quat& out, const Json& j, LoadContext&, std::string& error) {
    glm::vec3 euler;
    // Read into a temporary, so a bad array leaves out untouched.
    if (!ReadFloats<3>(&euler[0], j, error)) return false;
    out = EulerToQuat(euler);
    return true;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& info : fields)
        if (info.name == field) return &info;
    return nullptr;
}

const CallInfo* TypeInfo::FindCall(std::string_view call) const {
    auto it = calls.find(call);
    return it == calls.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    auto info = std::make_unique<TypeInfo>();
    // Copied, since name is moved into the map key below.
    info->name = name;
    info->type = type;
    info->create = std::move(create);
    TypeInfo* raw = info.get();
    // byName_ owns the record and byType_ borrows it; the heap object keeps its address while the
    // maps grow.
    byName_[std::move(name)] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    if (info == nullptr) return nullptr;
    std::unique_ptr<Component> component = info->create();
    // Set after construction, so the component's constructor cannot rely on its type yet.
    component->type_ = info;
    return component;
}

bool SendMessage(Node* listener, std::string_view name, const CallArg& arg) {
    if (listener == nullptr || name.empty() || listener->destroying()) return false;
    bool called = false;
    // Copy first: the call may add or remove components of the listener.
    std::vector<Ref<Component>> targets;
    for (const auto& component : listener->components())
        targets.emplace_back(component.get());
    for (auto& target : targets) {
        Component* component = target.get();
        // An earlier call in this loop may have removed the component, and one without a TypeInfo
        // has no calls to look up.
        if (component == nullptr || component->type() == nullptr) continue;
        if (const CallInfo* call = component->type()->FindCall(name)) {
            call->invoke(*component, arg);
            // Set for each component that registered the name, even if its wrapper turned the
            // argument down.
            called = true;
        }
    }
    return called;
}

}  // namespace rr::engine
