#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace rr {

// One object in the profile's byte format: its class name and every field's name and typed value, in the
// order they were written.
//
// Bytes (little-endian): "RRSR", format version u16, class name, field count u32, then per field its name,
// a type tag u8 and the value. Texts are u32 length + UTF-8 bytes; arrays are u32 length + elements.
struct SerialRecord {
    enum class Type : std::uint8_t {
        Bool = 1,
        Int32 = 2,
        Int64 = 3,
        Float64 = 4,
        String = 5,
        BoolArray = 0x11,
        Int32Array = 0x12,
        Int64Array = 0x13,
        Float64Array = 0x14,
        StringArray = 0x15,
    };
    using Value = std::variant<bool, std::int32_t, std::int64_t, double, std::string, std::vector<bool>,
                               std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<double>,
                               std::vector<std::string>>;
    struct Field {
        std::string name;
        Value value;
    };

    static constexpr std::uint16_t formatVersion = 1;
    // Larger records are refused before anything is allocated for them.
    static constexpr std::size_t maxBytes = 1 << 20;

    std::string className;
    std::vector<Field> fields;

    const Field* Find(std::string_view name) const;

    std::vector<std::uint8_t> Encode() const;
    // Nothing, with the reason in `error`, when the bytes are not one whole, well-formed record.
    static std::optional<SerialRecord> Decode(std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr);

    static Type TypeOf(const Value& value);
    static const char* TypeName(Type type);
};

}  // namespace rr
