/*
 * Checks the binary record format that carries objects such as profiles. A type lists its fields
 * in Describe, the serializer turns them into a SerialRecord of named, typed values, and Encode
 * and Decode move that record to and from bytes, with base64 as the text form. Some tests send a
 * filled Sample there and back; others build a SerialRecord by hand or alter encoded bytes, to
 * present data Sample itself would not write. Missing, unknown or short fields are absorbed, while
 * a wrong type or a broken layout refuses the whole record.
 */
#include "profile/Serializer.h"

#include <gtest/gtest.h>

#include "core/Enums.h"
#include "engine/Log.h"

namespace rr::test {
namespace {

// A small record with one field of every kind the profile uses.
struct Sample {
    static constexpr std::string_view serialName = "Sample";
    // These starting values double as the result for a field the record lacks, so tests compare
    // against a fresh Sample.
    int level = 1;
    std::int64_t total = 0;
    bool flag = false;
    std::string code = "UN";
    std::vector<int> counts = std::vector<int>(4, -1);
    std::vector<bool> owned = std::vector<bool>(4, false);
    std::vector<MedalType> medals;

    static void Describe(SerialSchema<Sample>& s) {
        s.Field("level", &Sample::level);
        s.Field("total", &Sample::total);
        s.Field("flag", &Sample::flag);
        s.Field("code", &Sample::code);
        // The rule gives a minimum length and a fill value: reading {5, 6} yields {5, 6, -1, -1}.
        // It repeats the length and fill of the member's initializer, so change both together.
        s.Field("counts", &Sample::counts, SerialSchema<Sample>::ArrayRule<int>{4, -1});
        s.Field("owned", &Sample::owned, SerialSchema<Sample>::ArrayRule<bool>{4, false});
        s.Field("medals", &Sample::medals);
    }
};

// Differs from the defaults in every field, so a field lost on the way shows up. The total exceeds
// the 32-bit limit of 2,147,483,647, and the code holds bytes outside ASCII.
Sample Filled() {
    Sample s;
    s.level = 17;
    s.total = 4'000'000'000LL;
    s.flag = true;
    s.code = "KR \xed\x95\x9c";
    s.counts = {100, 0, -1, 7};
    s.owned = {true, false, true, false};
    s.medals = {MedalType::GoldMedal, MedalType::Size, MedalType::BronzeMedal};
    return s;
}

void ExpectSame(const Sample& a, const Sample& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.total, b.total);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.owned, b.owned);
    EXPECT_EQ(a.medals, b.medals);
}

TEST(Serializer, RoundTripsBytesAndBase64Text) {
    Sample original = Filled();
    auto fromBytes = Serializer::Deserialize<Sample>(Serializer::ObjectToByteArraySerialize(original));
    ASSERT_TRUE(fromBytes);
    ExpectSame(*fromBytes, original);

    std::string text = Serializer::ObjectToStringSerialize(original);
    // Finds the first character outside the base64 alphabet; npos means there is none.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto fromText = Serializer::Deserialize<Sample>(std::string_view(text));
    ASSERT_TRUE(fromText);
    ExpectSame(*fromText, original);
}

TEST(Serializer, RecordNamesClassAndEveryFieldWithItsTypeInDeclarationOrder) {
    auto record = SerialRecord::Decode(Serializer::ObjectToByteArraySerialize(Filled()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className, "Sample");
    std::vector<std::pair<std::string, SerialRecord::Type>> expected = {
        {"level", SerialRecord::Type::Int32},       {"total", SerialRecord::Type::Int64},
        {"flag", SerialRecord::Type::Bool},         {"code", SerialRecord::Type::String},
        {"counts", SerialRecord::Type::Int32Array}, {"owned", SerialRecord::Type::BoolArray},
        {"medals", SerialRecord::Type::Int32Array},
    };
    ASSERT_EQ(record->fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(record->fields[i].name, expected[i].first);
        EXPECT_EQ(SerialRecord::TypeOf(record->fields[i].value), expected[i].second) << expected[i].first;
    }
    // Index 6 is medals. Enums are stored as their numbers, so renumbering MedalType would change
    // the meaning of saved data.
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(record->fields[6].value),
              (std::vector<std::int32_t>{2, 3, 0}));
}

TEST(Serializer, MissingFieldsKeepFreshValuesAndUnknownFieldsAreSkipped) {
    SerialRecord record;
    record.className = "Sample";
    // Unknown fields stand on both sides of a known one, so the reader must step over each by its
    // type and still find level.
    record.fields.push_back({"fromALaterVersion", std::string("ignored")});
    record.fields.push_back({"level", std::int32_t{9}});
    record.fields.push_back({"alsoUnknown", std::vector<double>{1.0, 2.0}});
    auto sample = Serializer::Deserialize<Sample>(record.Encode());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->level, 9);
    Sample fresh;
    EXPECT_EQ(sample->code, fresh.code);
    EXPECT_EQ(sample->counts, fresh.counts);
    EXPECT_EQ(sample->total, fresh.total);
}

TEST(Serializer, ShorterArraysArePaddedAndLongerOnesKeptWhole) {
    SerialRecord record;
    record.className = "Sample";
    record.fields.push_back({"counts", std::vector<std::int32_t>{5, 6}});
    // Six entries against a minimum of four: the rule pads but does not cut.
    record.fields.push_back({"owned", std::vector<bool>{true, true, true, true, true, true}});
    record.fields.push_back({"medals", std::vector<std::int32_t>{1}});
    auto sample = Serializer::Deserialize<Sample>(record.Encode());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->counts, (std::vector<int>{5, 6, -1, -1}));
    EXPECT_EQ(sample->owned, std::vector<bool>(6, true));
    EXPECT_EQ(sample->medals, std::vector<MedalType>{MedalType::SilverMedal});  // no minimum: as stored
}

TEST(Serializer, IntegersWidenAndNarrowOnlyWhenTheValueFits) {
    SerialRecord record;
    record.className = "Sample";
    // The width in the record may differ from the member's: 12 stored as 64 bits fits an int, and
    // -5 stored as 32 bits keeps its sign when widened.
    record.fields.push_back({"level", std::int64_t{12}});
    record.fields.push_back({"total", std::int32_t{-5}});
    auto sample = Serializer::Deserialize<Sample>(record.Encode());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->level, 12);
    EXPECT_EQ(sample->total, -5);
}

TEST(Serializer, UnusableRecordsAreRefusedWhole) {
    engine::LogCapture log;
    struct Case {
        const char* what;
        SerialRecord::Field field;
        std::string className = "Sample";
    } cases[] = {
        {"wrong class", {"level", std::int32_t{3}}, "Other"},
        {"string for an int", {"level", std::string("3")}},
        {"int too large for int32", {"level", std::int64_t{1} << 40}},
        {"scalar for an array", {"counts", std::int32_t{3}}},
        {"array of strings for an int array", {"counts", std::vector<std::string>{"1"}}},
        {"no such medal", {"medals", std::vector<std::int32_t>{0, 4}}},
    };
    for (const auto& c : cases) {
        SerialRecord record;
        record.className = c.className;
        record.fields.push_back(c.field);
        EXPECT_FALSE(Serializer::Deserialize<Sample>(record.Encode())) << c.what;
    }
    // Each refusal must log exactly one line, so the count equals the number of rows.
    EXPECT_EQ(log.Count("could not read a Sample"), static_cast<int>(std::size(cases)));
}

TEST(Serializer, EveryTruncationAndTrailingGarbageIsRefused) {
    auto bytes = Serializer::ObjectToByteArraySerialize(Filled());
    engine::LogCapture log;
    // Runs from the empty input to one byte short of the full record, so a cut inside any length,
    // name or value is covered.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(SerialRecord::Decode(std::span(bytes.data(), length))) << length;
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(SerialRecord::Decode(longer));
}

TEST(Serializer, MalformedHeadersAndLengthsAreRefused) {
    auto good = Serializer::ObjectToByteArraySerialize(Filled());
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } cases[] = {
        {"magic", 0, 'X'},
        {"version 0", 4, 0},
        {"later version", 4, 2},
        {"class name length past the end", 9, 0x7f},
        {"first field's type tag", 6 + 4 + 6 + 4 + 4 + 5, 0x99},
    };
    for (const auto& c : cases) {
        // Starts from an intact copy each time, so one changed byte is the sole reason for the
        // refusal.
        auto bytes = good;
        ASSERT_LT(c.at, bytes.size());
        bytes[c.at] = c.value;
        std::string error;
        EXPECT_FALSE(SerialRecord::Decode(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    SerialRecord twice;
    twice.className = "Sample";
    // Encode writes the repeated name without complaint; Decode is where duplicates are refused.
    twice.fields = {{"level", std::int32_t{1}}, {"level", std::int32_t{2}}};
    EXPECT_FALSE(SerialRecord::Decode(twice.Encode()));
    EXPECT_FALSE(Serializer::Deserialize<Sample>(std::string_view("not base64!")));
}

}  // namespace
}  // namespace rr::test
