/*
 * Turns a SerialRecord into its byte form and back. Encode walks the fields through a Writer that
 * only appends, while Decode pulls the same sequence through a Reader whose first failure sticks:
 * later reads yield zeros or empty values and the error text stays as it was. Decode can therefore
 * test for failure at a few points instead of after each read, and it hands out a record only when
 * the input was used up to its last byte.
 */
#include "profile/SerialRecord.h"

#include <bit>
#include <cstring>
#include <set>
#include <string_view>

namespace rr {
namespace {

constexpr char kMagic[4] = {'R', 'R', 'S', 'R'};

class Writer {
  public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) { Little(v, 2); }
    void U32(std::uint32_t v) { Little(v, 4); }
    void U64(std::uint64_t v) { Little(v, 8); }
    // The length goes first as a byte count, with no terminator: "gold" becomes 04 00 00 00 67 6F
    // 6C 64.
    void Text(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // There is one overload for each alternative of SerialRecord::Value, so std::visit in Encode
    // picks the layout from the static type.
    void Put(bool v) { U8(v ? 1 : 0); }
    void Put(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Put(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    // The bit pattern is stored, so negative zero and NaN survive the round trip.
    void Put(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Put(const std::string& v) { Text(v); }
    template <class T>
    void Put(const std::vector<T>& v) {
        U32(static_cast<std::uint32_t>(v.size()));
        // The cast to T turns a possible vector<bool> proxy into a plain bool before the overload
        // is chosen.
        for (const auto& e : v)
            Put(static_cast<T>(e));
    }

  private:
    // Shifting puts the lowest byte first whatever the host's byte order: 0x1234 with n = 2 gives
    // 34 12.
    void Little(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}

    // This cannot wrap, because at_ moves only after Raw has checked that the bytes are there.
    std::size_t left() const { return bytes_.size() - at_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Keeps the first reason, since later failures only follow from it. The position is where
    // reading stands: a short read reports the start of the value, a bad boolean the byte after
    // it.
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(at_);
    }

    bool Raw(void* out, std::size_t n) {
        if (failed() || left() < n) {
            Fail("record cut short");
            return false;
        }
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    // n must not exceed 8, the size of the buffer. A failed read gives 0, so a caller has to ask
    // failed() before trusting a zero.
    std::uint64_t Little(int n) {
        std::uint8_t b[8] = {};
        if (!Raw(b, static_cast<std::size_t>(n))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
        return v;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    // A length whose elements (each at least minSize bytes) must still fit in what is left.
    std::uint32_t Count(std::size_t minSize) {
        // The product is taken in 64 bits so that a huge length cannot wrap past the check: 3
        // elements of 8 bytes need 24 and fail when 20 are left. Callers size their buffers from
        // the result, so the check has to come before they allocate.
        std::uint32_t n = U32();
        if (!failed() && static_cast<std::uint64_t>(n) * minSize > left()) {
            Fail("length " + std::to_string(n) + " runs past the end");
            return 0;
        }
        return n;
    }
    std::string Text() {
        std::uint32_t n = Count(1);
        std::string s(n, '\0');
        if (n > 0) Raw(s.data(), n);
        return s;
    }

    void Get(bool& v) {
        std::uint8_t b = U8();
        if (b > 1) Fail("boolean value " + std::to_string(b));
        v = b == 1;
    }
    void Get(std::int32_t& v) { v = static_cast<std::int32_t>(U32()); }
    void Get(std::int64_t& v) { v = static_cast<std::int64_t>(Little(8)); }
    void Get(double& v) { v = std::bit_cast<double>(Little(8)); }
    void Get(std::string& v) { v = Text(); }
    template <class T>
    void Get(std::vector<T>& v) {
        // A string element takes at least its own 4-byte length. sizeof(std::string) is its size
        // in memory and would refuse well-formed arrays of short strings.
        std::uint32_t n = Count(std::is_same_v<T, std::string> ? 4 : std::is_same_v<T, bool> ? 1 : sizeof(T));
        v.clear();
        v.reserve(n);
        for (std::uint32_t i = 0; i < n && !failed(); ++i) {
            T e{};
            Get(e);
            v.push_back(e);
        }
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

// T has to be exactly one of Value's alternatives, so that TypeOf later gives the same tag that
// was read.
template <class T>
SerialRecord::Value ReadValue(Reader& in) {
    T v{};
    in.Get(v);
    return v;
}

}  // namespace

// The pointer leads into fields and goes stale once that vector is changed.
const SerialRecord::Field* SerialRecord::Find(std::string_view name) const {
    for (const auto& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

SerialRecord::Type SerialRecord::TypeOf(const Value& value) {
    // Indexed by the variant's position, so the order must match the alternatives of Value. The
    // tags themselves are not contiguous: std::vector<bool> sits at index 5 but is written as
    // 0x11.
    static constexpr Type kTypes[] = {
        Type::Bool,      Type::Int32,      Type::Int64,      Type::Float64,      Type::String,
        Type::BoolArray, Type::Int32Array, Type::Int64Array, Type::Float64Array, Type::StringArray};
    return kTypes[value.index()];
}

const char* SerialRecord::TypeName(Type type) {
    switch (type) {
        case Type::Bool:
            return "bool";
        case Type::Int32:
            return "int32";
        case Type::Int64:
            return "int64";
        case Type::Float64:
            return "float64";
        case Type::String:
            return "string";
        case Type::BoolArray:
            return "bool[]";
        case Type::Int32Array:
            return "int32[]";
        case Type::Int64Array:
            return "int64[]";
        case Type::Float64Array:
            return "float64[]";
        case Type::StringArray:
            return "string[]";
    }
    return "unknown";
}

// Field names must be unique and the result no longer than maxBytes, because Decode refuses
// anything else. An int32 field named "gold" takes 13 bytes: 4 + 4 for the name, 1 for the tag and
// 4 for the value.
std::vector<std::uint8_t> SerialRecord::Encode() const {
    Writer out;
    for (char c : kMagic)
        out.U8(static_cast<std::uint8_t>(c));
    out.U16(formatVersion);
    out.Text(className);
    out.U32(static_cast<std::uint32_t>(fields.size()));
    for (const auto& field : fields) {
        out.Text(field.name);
        out.U8(static_cast<std::uint8_t>(TypeOf(field.value)));
        std::visit([&](const auto& v) { out.Put(v); }, field.value);
    }
    // The bytes are a member of a local, which a plain return would copy.
    return std::move(out.bytes);
}

std::optional<SerialRecord> SerialRecord::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SerialRecord> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() > maxBytes)
        return fail("record of " + std::to_string(bytes.size()) + " bytes is too large");
    Reader in(bytes);
    char magic[4] = {};
    in.Raw(magic, sizeof magic);
    if (in.failed() || std::memcmp(magic, kMagic, sizeof magic) != 0) return fail("not a serialised record");
    // If the version itself is cut short, the test below is skipped, the reads after it do
    // nothing, and the cut is reported after the loop.
    std::uint16_t version = in.U16();
    // A later format may add type tags; version 1 readers know only these.
    if (!in.failed() && (version == 0 || version > formatVersion))
        return fail("record format version " + std::to_string(version) + " is not supported");

    SerialRecord record;
    record.className = in.Text();
    std::uint32_t count = in.Count(5);  // a field is at least a name length and a type tag
    std::set<std::string, std::less<>> seen;
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        Field field;
        field.name = in.Text();
        // Any byte can be cast to the enum; the default branch below refuses the ones that are no
        // tag.
        auto tag = static_cast<Type>(in.U8());
        if (in.failed()) break;
        switch (tag) {
            case Type::Bool:
                field.value = ReadValue<bool>(in);
                break;
            case Type::Int32:
                field.value = ReadValue<std::int32_t>(in);
                break;
            case Type::Int64:
                field.value = ReadValue<std::int64_t>(in);
                break;
            case Type::Float64:
                field.value = ReadValue<double>(in);
                break;
            case Type::String:
                field.value = ReadValue<std::string>(in);
                break;
            case Type::BoolArray:
                field.value = ReadValue<std::vector<bool>>(in);
                break;
            case Type::Int32Array:
                field.value = ReadValue<std::vector<std::int32_t>>(in);
                break;
            case Type::Int64Array:
                field.value = ReadValue<std::vector<std::int64_t>>(in);
                break;
            case Type::Float64Array:
                field.value = ReadValue<std::vector<double>>(in);
                break;
            case Type::StringArray:
                field.value = ReadValue<std::vector<std::string>>(in);
                break;
            default:
                in.Fail("field \"" + field.name + "\" has unknown type tag " + std::to_string(int(tag)));
        }
        if (in.failed()) break;
        // Find returns the first match, so a second field of the same name would otherwise be
        // ignored silently.
        if (!seen.insert(field.name).second) return fail("field \"" + field.name + "\" appears twice");
        record.fields.push_back(std::move(field));
    }
    if (in.failed()) return fail(in.error());
    if (in.left() != 0) return fail(std::to_string(in.left()) + " bytes after the end of the record");
    return record;
}

}  // namespace rr
