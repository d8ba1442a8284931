/*
 * Checks how single JSON values are turned into typed fields, and the exact error text when a
 * value is refused. Most tests go through the Read helper, which parses a text, passes it to the
 * codec for the field's type and returns the error, with an empty string meaning success.
 * ExpectRefused runs it over a list of bad values. References are tested apart, because they are
 * completed in a second step through the load context.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/TypeRegistry.h"
#include "support/EngineTest.h"

namespace rr::engine {

// Two enumerations, one with declared names and one without, to test both ways of reading them.
enum class Side { Left = 0, Right = 1 };
enum class Plain { Zero = 0, One = 1 };

// Has to stand in the engine namespace and ahead of the first use of the codec for Side, since a
// template cannot be specialised after it has been instantiated.
template <>
struct EnumNames<Side> {
    static constexpr bool defined = true;
    // Matches the exact spelling: "Right" is found, "right" is not. An empty result makes the
    // codec report an unknown enumerator.
    static std::optional<Side> Parse(std::string_view name) {
        if (name == "Left") return Side::Left;
        if (name == "Right") return Side::Right;
        return std::nullopt;
    }
};

namespace {

// Reads one field value the way a scene file does; the error text, or empty when the value was taken.
template <class V>
std::string Read(const char* text, V& out) {
    // Lives only for this call, so any fix-up the codec leaves in it is dropped. A reference that
    // is to be resolved needs a context kept by the test itself.
    LoadContext ctx;
    std::string error;
    if (FieldCodec<V>::Read(out, Json::parse(text), ctx, error)) return {};
    // A refusal without a text would otherwise look like success to the caller, so it gets a text
    // of its own.
    return error.empty() ? "(refused without a reason)" : error;
}

struct Refused {
    const char* json;
    const char* message;
};

// The field type must be spelled out at the call, as the list of cases says nothing about it.
// Messages are compared in full, not as substrings.
template <class V>
void ExpectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        V out{};
        EXPECT_EQ(Read(c.json, out), c.message) << c.json;
    }
}

// Any non-zero integer counts as true, even -3. Fractions and quoted words are refused rather than
// converted.
TEST(FieldCodec, BooleansTakeTrueFalseOrAnIntegerAndRefuseTheRest) {
    const struct {
        const char* json;
        bool value;
    } taken[] = {{"true", true}, {"false", false}, {"0", false}, {"1", true}, {"-3", true}};
    for (const auto& c : taken) {
        // Starts as the opposite of the expected value, so a read that reports success without
        // storing anything is caught.
        bool out = !c.value;
        EXPECT_EQ(Read(c.json, out), "") << c.json;
        EXPECT_EQ(out, c.value) << c.json;
    }
    ExpectRefused<bool>({{"1.5", "expected a boolean"},
                         {"\"true\"", "expected a boolean"},
                         {"null", "expected a boolean"},
                         {"[true]", "expected a boolean"}});
}

// The values sit at the limits: the smallest signed 64-bit number, the largest unsigned one, and
// 4000000000, which fits an unsigned 32-bit field but not a signed one. Going through a narrower
// type or a double would spoil them.
TEST(FieldCodec, IntegersKeepTheirValueOverTheWholeRangeOfTheField) {
    int small = 0;
    EXPECT_EQ(Read("-7", small), "");
    EXPECT_EQ(small, -7);
    std::int64_t wide = 0;
    EXPECT_EQ(Read("-9223372036854775808", wide), "");
    EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::min());
    std::uint64_t unsignedWide = 0;  // held by the parser as an unsigned number
    EXPECT_EQ(Read("18446744073709551615", unsignedWide), "");
    EXPECT_EQ(unsignedWide, std::numeric_limits<std::uint64_t>::max());
    unsigned int count = 0;
    EXPECT_EQ(Read("4000000000", count), "");
    EXPECT_EQ(count, 4000000000u);

    // 2.5 is refused, not cut down to 2.
    ExpectRefused<int>({{"2.5", "expected an integer"},
                        {"\"7\"", "expected an integer"},
                        {"true", "expected an integer"},
                        {"{}", "expected an integer"}});
}

TEST(FieldCodec, NumbersTakeIntegersAndFractionsAtTheFieldsPrecision) {
    float single = 0;
    EXPECT_EQ(Read("2.5", single), "");
    EXPECT_EQ(single, 2.5f);
    EXPECT_EQ(Read("-3", single), "");
    EXPECT_EQ(single, -3.0f);
    double precise = 0;
    EXPECT_EQ(Read("0.1", precise), "");
    EXPECT_EQ(precise, 0.1);  // not rounded through single precision
    // One more than 2 to the power 53, which a double cannot hold; it rounds to the even neighbour
    // 9007199254740992. An integer too precise for the field is accepted and rounded.
    EXPECT_EQ(Read("9007199254740993", precise), "");
    EXPECT_EQ(precise, 9007199254740992.0);

    ExpectRefused<float>(
        {{"true", "expected a number"}, {"\"2.5\"", "expected a number"}, {"[2]", "expected a number"}});
}

TEST(FieldCodec, TextsAndVectors) {
    std::string text;
    // The raw string leaves the escape for the JSON parser, which turns it into the two UTF-8
    // bytes checked below.
    EXPECT_EQ(Read(R"("Fire \u00e9")", text), "");
    EXPECT_EQ(text, "Fire \xc3\xa9");
    ExpectRefused<std::string>({{"5", "expected a text"}, {"null", "expected a text"}});

    glm::vec3 v{};
    EXPECT_EQ(Read("[1, 2.5, -3]", v), "");
    EXPECT_EQ(v, glm::vec3(1.0f, 2.5f, -3.0f));
    ExpectRefused<glm::vec3>({{"[1, 2]", "expected an array of 3 numbers"},
                              {"[1, 2, 3, 4]", "expected an array of 3 numbers"},
                              {"[1, \"2\", 3]", "expected an array of 3 numbers"},
                              {"3", "expected an array of 3 numbers"}});
    ExpectRefused<glm::vec2>({{"[1, 2, 3]", "expected an array of 2 numbers"}});
    // A rotation is written as three numbers, although a quaternion has four components.
    ExpectRefused<glm::quat>({{"[0, 90]", "expected an array of 3 numbers"}});
}

// Numbers must be JSON integers, so 1.0 is refused although it equals 1.
TEST(FieldCodec, EnumerationsTakeTheirNumberOrADeclaredName) {
    const struct {
        const char* json;
        Side value;
    } taken[] = {{"\"Right\"", Side::Right}, {"\"Left\"", Side::Left}, {"1", Side::Right}, {"0", Side::Left}};
    for (const auto& c : taken) {
        Side out = c.value == Side::Left ? Side::Right : Side::Left;
        EXPECT_EQ(Read(c.json, out), "") << c.json;
        EXPECT_EQ(out, c.value) << c.json;
    }
    ExpectRefused<Side>({{"\"Up\"", "unknown enumerator 'Up'"},
                         {"\"right\"", "unknown enumerator 'right'"},
                         {"1.0", "expected an enumerator"},
                         {"true", "expected an enumerator"}});

    Plain plain = Plain::Zero;
    EXPECT_EQ(Read("1", plain), "");
    EXPECT_EQ(plain, Plain::One);
    ExpectRefused<Plain>({{"\"One\"", "expected an enumerator"}});  // no names declared: numbers only
}

TEST(FieldCodec, ArraysReadEveryElementAndNameTheFirstBadOne) {
    // Holds an element beforehand to show that reading replaces the contents instead of appending.
    std::vector<float> numbers{9.0f};
    EXPECT_EQ(Read("[1, 2.5, 3]", numbers), "");
    EXPECT_EQ(numbers, (std::vector<float>{1.0f, 2.5f, 3.0f}));
    EXPECT_EQ(Read("[]", numbers), "");
    EXPECT_TRUE(numbers.empty());

    ExpectRefused<std::vector<float>>({{"[1, \"x\", 3]", "[1]: expected a number"},
                                       {"{\"a\": 1}", "expected an array"},
                                       {"1", "expected an array"}});
    // Each level puts its index in front, outermost first: 3.5 is element 1 of the inner array,
    // which is element 1 of the outer one.
    ExpectRefused<std::vector<std::vector<int>>>({{"[[1], [2, 3.5]]", "[1]: [1]: expected an integer"}});
    ExpectRefused<std::vector<Side>>({{"[\"Left\", \"Down\"]", "[1]: unknown enumerator 'Down'"}});
}

// A suite of its own, because gtest does not allow TEST and TEST_F under the same suite name and
// this test needs an engine to create nodes in.
class FieldCodecReference : public test::EngineTest {};

TEST_F(FieldCodecReference, TakesAnAtPathOrNullAndResolvesOnceTheFileIsRead) {
    Node* root = engine.CreateNode("Range");
    LoadContext ctx;
    // The fix-up looks up the path among these roots, so the node must be listed before the fix-up
    // runs.
    ctx.roots.push_back(root);
    Ref<Node> target;
    std::string error;
    ASSERT_TRUE(FieldCodec<Ref<Node>>::Read(target, Json::parse("\"@Range\""), ctx, error)) << error;
    EXPECT_FALSE(target);  // set by the fix-up, after every node of the file exists
    ASSERT_EQ(ctx.fixups.size(), 1u);
    // Writes the found node into target, so the field has to stay at the same address until the
    // fix-ups have run.
    ASSERT_TRUE(ctx.fixups[0](error)) << error;
    EXPECT_EQ(target.get(), root);

    // target still points at the node here, so this shows that null clears a reference, and does
    // so at once, without waiting for a fix-up.
    ASSERT_TRUE(FieldCodec<Ref<Node>>::Read(target, Json::parse("null"), ctx, error)) << error;
    EXPECT_FALSE(target);

    ExpectRefused<Ref<Node>>({{"\"Range\"", "expected a reference \"@path\" or null"},
                              {"\"\"", "expected a reference \"@path\" or null"},
                              {"3", "expected a reference \"@path\" or null"}});
}

}  // namespace
}  // namespace rr::engine
