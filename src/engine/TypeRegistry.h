/*
 * Maps C++ component types to names, fields and calls that files and messages can use.
 * RegisterComponent enters a type in the registry and lets its Reflect function fill the TypeInfo
 * through a TypeBuilder, which wraps member pointers in type-erased functions. A field is then
 * read or copied through the FieldCodec chosen at compile time for its type. References take two
 * steps: reading queues a fixup in LoadContext, to be run once the nodes exist, and copying asks
 * CopyContext for the new nodes. Base types must be registered before the types that take over
 * their members.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/JsonGuard.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace rr::engine {

using Json = nlohmann::json;

// The few questions the field codecs below ask of a JSON value, answered in TypeRegistry.cpp. Nearly every
// source sees this header, so it needs only the JSON forward declarations, not the whole JSON library.
namespace jsonread {
bool IsNull(const Json& j);
bool IsBoolean(const Json& j);
// True for signed and unsigned integers, but not for 3.0.
bool IsInteger(const Json& j);
bool IsNumber(const Json& j);
bool IsString(const Json& j);
bool IsArray(const Json& j);
std::size_t Size(const Json& j);                   // of an array
const Json& At(const Json& j, std::size_t index);  // an array's element
// This and the readers below need the matching test first: the JSON library throws on a value of
// another kind.
bool Boolean(const Json& j);
// An unsigned value comes back as the same bits, so a cast to the field's type gives what get<V>() would.
std::int64_t Integer(const Json& j);
float Float(const Json& j);
double Double(const Json& j);
const std::string& Text(const Json& j);
}  // namespace jsonread

// Reading a scene or prefab file: where we are (for error messages) and the node references to fix up once
// every node of the file exists.
struct LoadContext {
    std::string file;
    std::vector<Node*> roots;  // "@A/B" starts at the root named A; a prefab has one root and "@" is it
    bool singleRoot = false;
    // Each returns false with error set when its reference cannot be resolved. They hold the
    // address of this context, so it must neither move nor die before they have run.
    std::vector<std::function<bool(std::string& error)>> fixups;

    Node* Resolve(std::string_view reference) const;  // reference without the leading '@'
};

// Instantiating a template: the originals mapped to their copies, so references inside the copy follow it.
struct CopyContext {
    std::unordered_map<const Node*, Node*> map;
    Node* Map(Node* original) const {
        // Nodes outside the template, and null, come back unchanged.
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

// An enumeration may declare its names so that files can spell them; otherwise it is read as an integer.
template <class E>
struct EnumNames {
    // A specialisation sets this to true and adds Parse; it must be visible wherever the codec for
    // E is used.
    static constexpr bool defined = false;
};

// The second parameter lets the specialisations below select types by enable_if. There is no
// general definition, so a field of an unsupported type fails to compile.
template <class V, class = void>
struct FieldCodec;

// Plain values need no context to copy; codecs for types that may hold references supply their own
// Copy.
template <class V>
struct FieldCodecBase {
    static void Copy(V& dst, const V& src, const CopyContext&) { dst = src; }
};

// Files may write 1 and 0 for true and false, but not 1.0.
template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
    static bool Read(bool& out, const Json& j, LoadContext&, std::string& error) {
        if (jsonread::IsBoolean(j))
            out = jsonread::Boolean(j);
        else if (jsonread::IsInteger(j))
            out = static_cast<int>(jsonread::Integer(j)) != 0;
        else
            return error = "expected a boolean", false;
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>>
    : FieldCodecBase<V> {
    static bool Read(V& out, const Json& j, LoadContext&, std::string& error) {
        if (!jsonread::IsInteger(j)) return error = "expected an integer", false;
        // Narrowing wraps: 300 in an unsigned 8-bit field becomes 44.
        out = static_cast<V>(jsonread::Integer(j));
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : FieldCodecBase<V> {
    static bool Read(V& out, const Json& j, LoadContext&, std::string& error) {
        // Integers pass too, so 2 and 2.0 read alike.
        if (!jsonread::IsNumber(j)) return error = "expected a number", false;
        if constexpr (std::is_same_v<V, float>)
            out = jsonread::Float(j);
        else
            out = static_cast<V>(jsonread::Double(j));
        return true;
    }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
    static bool Read(std::string& out, const Json& j, LoadContext&, std::string& error) {
        if (!jsonread::IsString(j)) return error = "expected a text", false;
        out = jsonread::Text(j);
        return true;
    }
};

// Values are stored as they are checked, so [1, 2, "x"] fails with the first two already in out. A
// caller that needs all or nothing reads into a temporary, as the glm::quat codec does.
template <int N>
bool ReadFloats(float* out, const Json& j, std::string& error) {
    if (!jsonread::IsArray(j) || jsonread::Size(j) != N)
        return error = "expected an array of " + std::to_string(N) + " numbers", false;
    for (int i = 0; i < N; ++i) {
        const Json& element = jsonread::At(j, static_cast<std::size_t>(i));
        if (!jsonread::IsNumber(element))
            return error = "expected an array of " + std::to_string(N) + " numbers", false;
        out[i] = jsonread::Float(element);
    }
    return true;
}

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : FieldCodecBase<glm::vec<N, float, glm::defaultp>> {
    static bool Read(glm::vec<N, float, glm::defaultp>& out, const Json& j, LoadContext&,
                     std::string& error) {
        return ReadFloats<N>(&out[0], j, error);
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> : FieldCodecBase<glm::quat> {
    static bool Read(glm::quat& out, const Json& j, LoadContext& ctx, std::string& error);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : FieldCodecBase<E> {
    static bool Read(E& out, const Json& j, LoadContext&, std::string& error) {
        if (jsonread::IsInteger(j)) {
            out = static_cast<E>(static_cast<int>(jsonread::Integer(j)));
            return true;
        }
        // Keeps Parse from being compiled for enums without names; for them a text falls through
        // to the last error.
        if constexpr (EnumNames<E>::defined) {
            if (jsonread::IsString(j)) {
                if (auto parsed = EnumNames<E>::Parse(jsonread::Text(j))) {
                    out = *parsed;
                    return true;
                }
                return error = "unknown enumerator '" + QuoteText(jsonread::Text(j)) + "'", false;
            }
        }
        return error = "expected an enumerator", false;
    }
};

// Elements go through their own codec both ways, so a vector of references is fixed up and
// remapped one by one.
template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(std::vector<V>& out, const Json& j, LoadContext& ctx, std::string& error) {
        if (!jsonread::IsArray(j)) return error = "expected an array", false;
        out.clear();
        // Sized once before any element is read: a Ref element's fixup keeps its address, which
        // later growth would invalidate.
        out.resize(jsonread::Size(j));
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!FieldCodec<V>::Read(out[i], jsonread::At(j, i), ctx, error)) {
                // The index goes in front and nests: a bad number in a vector of vectors reads
                // "[1]: [2]: expected a number".
                std::string where(1, '[');
                where.append(std::to_string(i)).append("]: ").append(error);
                error = std::move(where);
                return false;
            }
        }
        return true;
    }
    static void Copy(std::vector<V>& dst, const std::vector<V>& src, const CopyContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            FieldCodec<V>::Copy(dst[i], src[i], ctx);
    }
};

Node* ResolveNodeReference(const Json& j, LoadContext& ctx, std::string& error, bool& isNull);

// "@path" names a node of the same file; a component reference takes that node's component of the type.
template <class T>
struct FieldCodec<Ref<T>> {
    // Checks only the form of the text and leaves the lookup to a fixup, since the named node may
    // come later in the file. Until that runs, a non-null reference leaves out at its old value.
    static bool Read(Ref<T>& out, const Json& j, LoadContext& ctx, std::string& error) {
        if (jsonread::IsNull(j)) {
            out.reset();
            return true;
        }
        if (!jsonread::IsString(j) || jsonread::Text(j).empty() || jsonread::Text(j)[0] != '@')
            return error = "expected a reference \"@path\" or null", false;
        std::string text = jsonread::Text(j);
        Ref<T>* target = &out;
        // Captures the address of the field but a copy of the text, so the component, and any
        // vector holding the Ref, must stay put until the fixups run.
        ctx.fixups.push_back([target, text, &ctx](std::string& err) {
            Node* node = ctx.Resolve(std::string_view(text).substr(1));
            if (node == nullptr) return err = "reference " + QuoteText(text) + " names no node", false;
            if constexpr (std::is_same_v<T, Node>) {
                *target = node;
            } else {
                T* component = node->GetComponent<T>();
                if (component == nullptr)
                    return err = "reference " + QuoteText(text) + " has no component of that type", false;
                *target = component;
            }
            return true;
        });
        return true;
    }
    // A component is found in the copy by position: index 2 on the original node leads to index 2
    // on the copied node. The copy must therefore have its components, in the same order, before
    // references are copied.
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& ctx) {
        if constexpr (std::is_same_v<T, Node>) {
            dst = ctx.Map(src.get());
        } else {
            T* original = src.get();
            if (original == nullptr) return dst.reset();
            Node* mapped = ctx.Map(original->node());
            // The node was not copied, so the reference points outside the template and stays as
            // it is.
            if (mapped == original->node()) return void(dst = original);
            int index = original->node()->ComponentIndex(original);
            // The cast gives null if the component at that index is of another type.
            dst = index >= 0 && index < static_cast<int>(mapped->components().size())
                      ? dynamic_cast<T*>(mapped->components()[static_cast<std::size_t>(index)].get())
                      : nullptr;
        }
    }
};

// Both functions cast the Component to the registering type unchecked, so pass only components of
// that type or derived from it.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read;
    std::function<void(Component&, const Component&, const CopyContext&)> copy;
};

struct CallInfo {
    std::function<void(Component&, const CallArg&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // The default asks for every hook; RegisterComponent replaces it with the result for the type.
    unsigned frameHooks = kAllFrameHooks;  // which of Update, FixedUpdate, LateUpdate the type overrides
    std::vector<FieldInfo> fields;
    std::map<std::string, CallInfo, std::less<>> calls;

    const FieldInfo* FindField(std::string_view field) const;
    const CallInfo* FindCall(std::string_view call) const;
};

namespace detail {
// Turns a message argument into the parameter's type, or nullopt if the kinds do not fit.
// References decay, so a const std::string& parameter gets a std::string.
template <class A>
std::optional<std::decay_t<A>> ConvertArg(const CallArg& arg) {
    using D = std::decay_t<A>;
    // A message without an argument passes a default: 0, false, an empty text or null.
    if (std::holds_alternative<std::monostate>(arg)) return D{};
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    } else if constexpr (std::is_same_v<D, int>) {
        if (auto* i = std::get_if<int>(&arg)) return *i;
        // Drops the fraction: 2.7 gives 2 and -2.7 gives -2.
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* f = std::get_if<float>(&arg)) return *f;
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<D, Node*>) {
        if (auto* n = std::get_if<Node*>(&arg)) return *n;
    }
    return std::nullopt;
}
}  // namespace detail

// Declares what a component type exposes to files (fields) and to named calls (operations).
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // V cannot be deduced from a pointer to a base class's member, so Tweener names V explicitly;
    // the pointer then converts to one of T.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const Json& j, LoadContext& ctx, std::string& error) {
                return FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx, error);
            },
            [member](Component& dst, const Component& src, const CopyContext& ctx) {
                FieldCodec<V>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
            }});
        return *this;
    }

    // C is deduced apart from T, so functions inherited from a base are accepted. A later call of
    // the same name replaces the earlier one.
    template <class C>
    TypeBuilder& Call(std::string name, void (C::*fn)()) {
        info_.calls[std::move(name)] =
            CallInfo{[fn](Component& c, const CallArg&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }

    // The converted argument lives only for the invocation, so a function taking a reference must
    // not keep it.
    template <class C, class A>
    TypeBuilder& Call(std::string name, void (C::*fn)(A)) {
        std::string label = name;
        info_.calls[std::move(name)] = CallInfo{[fn, label](Component& c, const CallArg& arg) {
            auto converted = detail::ConvertArg<A>(arg);
            if (!converted) {
                Log::Warning("Named call " + label + ": argument of the wrong kind; not called");
                return;
            }
            (static_cast<T&>(c).*fn)(*converted);
        }};
        return *this;
    }

    // Takes over the fields and calls of a registered base type.
    template <class B>
    TypeBuilder& Base();

  private:
    TypeInfo& info_;
};

struct TypeRegistry {
    static TypeRegistry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    TypeInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
    std::unique_ptr<Component> Create(std::string_view name) const;
    // Gives a type to a component that Create did not build; SendMessage skips components without
    // one.
    static void Attach(Component& component, const TypeInfo* info) { component.type_ = info; }

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

// Registers a component type under its file name; idempotent. A type with `static void
// Reflect(TypeBuilder<T>&)` declares its fields and calls there.
template <class T>
const TypeInfo& RegisterComponent(std::string name) {
    auto& registry = TypeRegistry::Get();
    // The early return keeps the first name and stops Reflect from adding every field twice.
    if (const TypeInfo* existing = registry.Find(std::type_index(typeid(T)))) return *existing;
    TypeInfo& info =
        registry.Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    info.frameHooks = FrameHooksOf<T>();
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
    return info;
}

// The copied functions cast to B, which works because T derives from it. Frame hooks are not taken
// over; RegisterComponent works them out for T.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    const TypeInfo* base = TypeRegistry::Get().Find(std::type_index(typeid(B)));
    if (base == nullptr) {
        Log::Error("Base type must be registered before " + info_.name);
        return *this;
    }
    // Appended after the fields already declared, and FindField takes the first match, so a field
    // that replaces a base one must be declared before Base.
    for (const FieldInfo& field : base->fields)
        info_.fields.push_back(field);
    // emplace leaves an existing call alone, so T's own version wins whether it is declared before
    // or after Base.
    for (const auto& [name, call] : base->calls)
        info_.calls.emplace(name, call);
    return *this;
}

// Calls the named operation on every component of the listener that registered it. An empty name, a missing
// listener or an unknown name does nothing. Returns whether anything was called.
bool SendMessage(Node* listener, std::string_view name, const CallArg& arg = {});

}  // namespace rr::engine
