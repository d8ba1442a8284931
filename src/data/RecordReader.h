#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "engine/JsonGuard.h"
#include "engine/Log.h"

namespace rr {

// Reads the members of one JSON object of the data file, checking each one. A missing member or one of the
// wrong kind is logged with the file, the record and the key, and leaves the field as it was.
class RecordReader {
  public:
    RecordReader(const nlohmann::json& object, std::string where, int& errors)
        : object_(object), where_(std::move(where)), errors_(errors) {}

    bool Int(const char* key, int& out);
    bool Text(const char* key, std::string& out);
    // A text that the file may also hold as an integer (identifiers), kept as its decimal text.
    bool IdText(const char* key, std::string& out);
    // An integer in the file, divided in single precision ("wind_max" 25 ÷ 10 gives 2.5).
    bool Scaled(const char* key, float divisor, float& out);
    // An integer standing for a flag: true when it is not 0.
    bool NonZero(const char* key, bool& out);
    // An integer standing for a flag: true only when it is exactly 1.
    bool ExactlyOne(const char* key, bool& out);
    template <NamedEnum E>
    bool Enum(const char* key, E& out);

    void Fail(std::string_view key, std::string_view problem);
    const std::string& where() const { return where_; }

  private:
    const nlohmann::json* Member(const char* key, bool (nlohmann::json::*test)() const noexcept,
                                 std::string_view expected);

    const nlohmann::json& object_;
    std::string where_;
    int& errors_;
};

template <NamedEnum E>
bool RecordReader::Enum(const char* key, E& out) {
    std::string text;
    if (!Text(key, text)) return false;
    auto value = ParseEnum<E>(text);
    if (!value) {
        Fail(key, "\"" + engine::QuoteText(text) + "\" is not a " + std::string(EnumTraits<E>::typeName));
        return false;
    }
    out = *value;
    return true;
}

}  // namespace rr
