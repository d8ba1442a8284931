/*
 * Maps C++ objects to SerialRecord and back through a list of named member bindings. A class fills
 * a SerialSchema once in its Describe function; writing runs each binding to collect values, and
 * reading looks each binding up by name in the record. Values are widened to the record's few
 * types on the way out, then checked and narrowed to the member's type on the way in. Serializer
 * adds the byte and Base64 layers around this and logs the reason when reading fails.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/EnumNames.h"
#include "profile/SerialRecord.h"

namespace rr {

// The fields of a serialisable class, in declaration order. A class T provides
// `static constexpr std::string_view serialName` and `static void Describe(SerialSchema<T>&)`.
template <class T>
class SerialSchema {
  public:
    // Arrays shorter than minLength are padded with fill on reading; longer ones are kept whole.
    template <class E>
    struct ArrayRule {
        // A minLength of 0 pads nothing.
        std::size_t minLength = 0;
        E fill{};
    };

    // One member reduced to two type-erased functions. On failure, read puts into its string the
    // end of a sentence that FromRecord starts with the field's name, as in: field "gold" has type
    // string.
    struct Binding {
        std::string name;
        std::function<SerialRecord::Value(const T&)> write;
        std::function<bool(T&, const SerialRecord::Value&, std::string&)> read;
    };

    // The lambdas capture the pointer to member, not an object, so one binding serves all
    // instances of T.
    template <class M>
    void Field(std::string_view name, M T::*member) {
        bindings_.push_back({std::string(name), [member](const T& object) { return ToValue(object.*member); },
                             [member](T& object, const SerialRecord::Value& value, std::string& error) {
                                 return FromValue(value, object.*member, error);
                             }});
    }

    // Padding happens only after a successful read: 3 saved elements with minLength 5 and fill -1
    // end in two entries of -1. A field absent from the record never gets here, so its length is
    // whatever T's constructor gave it.
    template <class E>
    void Field(std::string_view name, std::vector<E> T::*member, ArrayRule<E> rule) {
        bindings_.push_back({std::string(name), [member](const T& object) { return ToValue(object.*member); },
                             [member, rule](T& object, const SerialRecord::Value& value, std::string& error) {
                                 auto& target = object.*member;
                                 if (!FromValue(value, target, error)) return false;
                                 if (target.size() < rule.minLength) target.resize(rule.minLength, rule.fill);
                                 return true;
                             }});
    }

    const std::vector<Binding>& bindings() const { return bindings_; }

  private:
    // Chooses the stored type from the member's type: enums and integers of up to 4 bytes become
    // int32, wider integers int64, and float becomes double, which holds every float exactly. The
    // last branch takes whatever is left to be a container with a value_type.
    template <class M>
    static SerialRecord::Value ToValue(const M& v) {
        if constexpr (std::is_same_v<M, bool>)
            return v;
        else if constexpr (std::is_enum_v<M>)
            return static_cast<std::int32_t>(v);
        else if constexpr (std::is_same_v<M, std::string>)
            return v;
        else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>)
            return static_cast<double>(v);
        else if constexpr (std::is_integral_v<M> && sizeof(M) <= 4)
            return static_cast<std::int32_t>(v);
        else if constexpr (std::is_integral_v<M>)
            return static_cast<std::int64_t>(v);
        else {
            using E = typename M::value_type;
            using Stored = std::vector<decltype(Element(std::declval<E>()))>;
            // The array type follows from what Element returns, so a std::vector<float> is stored
            // as std::vector<double>.
            Stored out;
            out.reserve(v.size());
            for (const auto& e : v)
                out.push_back(Element(static_cast<E>(e)));
            return out;
        }
    }

    // Unwraps the value ToValue made for one element. The branches have to mirror those of
    // ToValue, since std::get throws when the variant holds another alternative.
    template <class E>
    static auto Element(const E& e) {
        SerialRecord::Value v = ToValue(e);
        if constexpr (std::is_same_v<E, bool>)
            return std::get<bool>(v);
        else if constexpr (std::is_same_v<E, std::string>)
            return std::get<std::string>(v);
        else if constexpr (std::is_floating_point_v<E>)
            return std::get<double>(v);
        else if constexpr (std::is_enum_v<E> || sizeof(E) <= 4)
            return std::get<std::int32_t>(v);
        else
            return std::get<std::int64_t>(v);
    }

    // One element read into its declared type; integers convert between widths when the value fits.
    template <class M>
    static bool Scalar(const SerialRecord::Value& value, M& out, std::string& error) {
        // These two must match exactly; a stored int32 of 1 is not taken as a bool.
        if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, std::string>) {
            if (auto* v = std::get_if<M>(&value)) return out = *v, true;
        } else if constexpr (std::is_floating_point_v<M>) {
            if (auto* v = std::get_if<double>(&value)) return out = static_cast<M>(*v), true;
        } else {
            // Either stored width will do, so a member can change between int and a 64-bit integer
            // and still read older records.
            std::optional<std::int64_t> number;
            if (auto* v32 = std::get_if<std::int32_t>(&value)) number = *v32;
            if (auto* v64 = std::get_if<std::int64_t>(&value)) number = *v64;
            if (number) {
                using Int = std::conditional_t<std::is_enum_v<M>, std::int32_t, M>;
                // Checked before the cast, which would otherwise change the number: a stored
                // 3000000000 is refused for a 32-bit int member. Enums are checked against int32,
                // the type they were written as.
                if (*number < std::numeric_limits<Int>::min() || *number > std::numeric_limits<Int>::max())
                    return error = "value " + std::to_string(*number) + " out of range", false;
                // An enum with a name table accepts only the values listed there, so a number
                // without a name never reaches the object.
                if constexpr (NamedEnum<M>) {
                    bool known = false;
                    for (const auto& entry : EnumTraits<M>::entries)
                        known = known || static_cast<std::int64_t>(entry.value) == *number;
                    if (!known)
                        return error = "value " + std::to_string(*number) + " is no " +
                                       std::string(EnumTraits<M>::typeName),
                               false;
                }
                out = static_cast<M>(*number);
                return true;
            }
        }
        // Reached when no branch found a stored type it could use; out has not been touched.
        error = std::string("has type ") + SerialRecord::TypeName(SerialRecord::TypeOf(value));
        return false;
    }

    template <class M>
    static bool FromValue(const SerialRecord::Value& value, M& out, std::string& error) {
        // std::string has a value_type as well and must be kept out of the array branch.
        if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, std::string>) {
            using E = typename M::value_type;
            bool ok = std::visit(
                [&](const auto& stored) {
                    using S = std::decay_t<decltype(stored)>;
                    if constexpr (requires { typename S::value_type; } && !std::is_same_v<S, std::string>) {
                        // Elements are collected in a separate container, so the target keeps its
                        // old contents when one of them fails.
                        M result;
                        result.reserve(stored.size());
                        for (std::size_t i = 0; i < stored.size(); ++i) {
                            E e{};
                            // Each element is wrapped as a Value again so that Scalar's
                            // conversions and checks apply to arrays too; a stored int64 array can
                            // fill a std::vector<int> if each number fits.
                            if (!Scalar(SerialRecord::Value(static_cast<typename S::value_type>(stored[i])),
                                        e, error)) {
                                error = "element " + std::to_string(i) + ": " + error;
                                return false;
                            }
                            result.push_back(e);
                        }
                        out = std::move(result);
                        return true;
                    } else {
                        error = std::string("has type ") +
                                SerialRecord::TypeName(SerialRecord::TypeOf(value)) + ", expected an array";
                        return false;
                    }
                },
                value);
            return ok;
        } else {
            return Scalar(value, out, error);
        }
    }

    std::vector<Binding> bindings_;
};

// The profile's serializer: objects to a self-describing, versioned byte record and back. Unknown fields
// are skipped, missing ones keep the fresh object's value, and arrays may be shorter or longer than now.
class Serializer {
  public:
    template <class T>
    static SerialRecord ToRecord(const T& object) {
        SerialRecord record;
        record.className = std::string(T::serialName);
        for (const auto& binding : Schema<T>().bindings())
            record.fields.push_back({binding.name, binding.write(object)});
        return record;
    }

    // Nothing, with the reason, when the record is of another class or a known field has an unusable value.
    template <class T>
    static std::optional<T> FromRecord(const SerialRecord& record, std::string* error = nullptr) {
        // The class name is compared first, because two classes may share field names and would
        // otherwise read each other's records.
        if (record.className != T::serialName) {
            if (error)
                *error =
                    "record of class \"" + record.className + "\", expected " + std::string(T::serialName);
            return std::nullopt;
        }
        // Starting from a fresh object is what gives missing fields their values; the constructor
        // of T decides them.
        T object{};
        for (const auto& binding : Schema<T>().bindings()) {
            const SerialRecord::Field* field = record.Find(binding.name);
            if (field == nullptr) continue;
            std::string why;
            // The first unusable field drops the whole object, so callers never see one that is
            // half filled.
            if (!binding.read(object, field->value, why)) {
                if (error) *error = "field \"" + binding.name + "\" " + why;
                return std::nullopt;
            }
        }
        return object;
    }

    template <class T>
    static std::vector<std::uint8_t> ObjectToByteArraySerialize(const T& object) {
        return ToRecord(object).Encode();
    }
    template <class T>
    static std::string ObjectToStringSerialize(const T& object) {
        return ToBase64(ObjectToByteArraySerialize(object));
    }

    // Both stages write to the same error string, and whichever one failed is logged here. The
    // caller only learns that there is no object.
    template <class T>
    static std::optional<T> Deserialize(std::span<const std::uint8_t> byteData) {
        std::string error;
        std::optional<T> object;
        if (auto record = SerialRecord::Decode(byteData, &error)) object = FromRecord<T>(*record, &error);
        if (!object) Report(T::serialName, error);
        return object;
    }
    // Only the Base64 failure is reported here. Later failures are reported by the byte overload,
    // so each failed read is logged once.
    template <class T>
    static std::optional<T> Deserialize(std::string_view text) {
        auto bytes = FromBase64(text);
        if (!bytes) {
            Report(T::serialName, "text is not Base64");
            return std::nullopt;
        }
        return Deserialize<T>(std::span<const std::uint8_t>(*bytes));
    }

  private:
    // Built on first use, once for each T, and shared from then on. Whatever Describe reads, such
    // as minimum lengths, is frozen at that moment.
    template <class T>
    static const SerialSchema<T>& Schema() {
        static const SerialSchema<T> schema = [] {
            SerialSchema<T> s;
            T::Describe(s);
            return s;
        }();
        return schema;
    }

    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
    static void Report(std::string_view className, const std::string& error);
};

}  // namespace rr
