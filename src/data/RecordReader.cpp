/*
 * Reads single members of a JSON object into typed fields, counting and logging what is wrong. The
 * flag and scaled readers go through Int, and Int and Text go through Member, which checks
 * presence and kind. Each failure ends in Fail, which raises a counter owned by the caller, so one
 * count can run over several records.
 */
#include "data/RecordReader.h"

#include <limits>

#include "engine/JsonGuard.h"

namespace rr {

void RecordReader::Fail(std::string_view key, std::string_view problem) {
    ++errors_;
    engine::Log::Error(where_ + " \"" + std::string(key) + "\": " + std::string(problem));
}

const nlohmann::json* RecordReader::Member(const char* key, bool (nlohmann::json::*test)() const noexcept,
                                           std::string_view expected) {
    auto it = object_.find(key);
    if (it == object_.end()) {
        Fail(key, "missing");
        return nullptr;
    }
    if (!((*it).*test)()) {
        Fail(key, "expected " + std::string(expected) + ", found " + engine::QuoteJson(*it));
        return nullptr;
    }
    return &*it;
}

bool RecordReader::Int(const char* key, int& out) {
    const nlohmann::json* value = Member(key, &nlohmann::json::is_number_integer, "an integer");
    if (value == nullptr) return false;
    // Non-negative numbers are normally held as unsigned, so they are compared unsigned: a value
    // above the signed 64-bit range would otherwise turn negative and miss the upper check.
    // 3000000000 is reported here instead of being cut down to an int.
    if (value->is_number_unsigned() ? value->get<unsigned long long>() > std::numeric_limits<int>::max()
                                    : (value->get<long long>() > std::numeric_limits<int>::max() ||
                                       value->get<long long>() < std::numeric_limits<int>::min())) {
        Fail(key, "out of range: " + engine::QuoteJson(*value));
        return false;
    }
    out = value->get<int>();
    return true;
}

bool RecordReader::Text(const char* key, std::string& out) {
    const nlohmann::json* value = Member(key, &nlohmann::json::is_string, "a text");
    if (value == nullptr) return false;
    out = value->get<std::string>();
    return true;
}

bool RecordReader::IdText(const char* key, std::string& out) {
    auto it = object_.find(key);
    // The integer 1042 becomes "1042". Anything else, a missing key included, goes on to Text,
    // which accepts a string or reports the fault.
    if (it != object_.end() && it->is_number_integer()) {
        out = it->dump();
        return true;
    }
    return Text(key, out);
}

bool RecordReader::Scaled(const char* key, float divisor, float& out) {
    int raw = 0;
    if (!Int(key, raw)) return false;
    out = static_cast<float>(raw) / divisor;
    return true;
}

bool RecordReader::NonZero(const char* key, bool& out) {
    int raw = 0;
    if (!Int(key, raw)) return false;
    out = raw != 0;
    return true;
}

bool RecordReader::ExactlyOne(const char* key, bool& out) {
    int raw = 0;
    if (!Int(key, raw)) return false;
    out = raw == 1;
    return true;
}

}  // namespace rr
