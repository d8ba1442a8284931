/*
 * Checks the easing curves and the names and numbers that content files use for them. One table of
 * 33 names in numeric order drives the parsing and end-point tests, and two further tests sample
 * the curves in between. The last test loads tween components from scene JSON, to show that a
 * curve can be given by name or by number and that a wrong name is reported.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>

#include "engine/Ease.h"
#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Ease;
using engine::EaseType;

// The order content files number them in.
constexpr std::array<const char*, 33> kOrder = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};

// Each name must parse to its position in the table and turn back into the same name. Files may
// store the number alone, so inserting or moving an enumerator would change the curve they get.
TEST(Ease, NamesParseToTheirNumbersInOrder) {
    for (int i = 0; i < 33; ++i) {
        auto parsed = engine::ParseEaseType(kOrder[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(parsed) << kOrder[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(*parsed), i) << kOrder[static_cast<std::size_t>(i)];
        EXPECT_EQ(engine::EaseTypeName(*parsed), kOrder[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(static_cast<int>(EaseType::punch), 32);
    EXPECT_FALSE(engine::ParseEaseType("easeInOutWobble"));
    EXPECT_EQ(engine::ParseLoopType("pingPong"), engine::LoopType::pingPong);
    EXPECT_EQ(static_cast<int>(engine::LoopType::loop), 1);
}

// Start and end are 2 and 7 rather than 0 and 1, so a curve that ignores its offset or its range
// fails here.
TEST(Ease, EveryCurveStartsAtStartAndEndsAtEndButPunchComesBack) {
    const float start = 2.0f, end = 7.0f;
    for (int i = 0; i < 33; ++i) {
        auto type = static_cast<EaseType>(i);
        const char* name = kOrder[static_cast<std::size_t>(i)];
        EXPECT_NEAR(Ease(type, start, end, 0.0f), start, 1e-4f) << name;
        // punch swings away and returns, so it ends at 2, not at 7.
        float expectedEnd = type == EaseType::punch ? start : end;
        EXPECT_NEAR(Ease(type, start, end, 1.0f), expectedEnd, 1e-4f) << name;
        // Outside [0, 1] the curve holds its ends.
        EXPECT_NEAR(Ease(type, start, end, 1.5f), expectedEnd, 1e-4f) << name;
        EXPECT_NEAR(Ease(type, start, end, -0.5f), start, 1e-4f) << name;
    }
}

TEST(Ease, MidpointsFollowTheirCurves) {
    struct Case {
        EaseType type;
        float t;
        float fraction;
    } cases[] = {
        {EaseType::linear, 0.3f, 0.3f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeOutQuad, 0.5f, 0.75f},
        {EaseType::easeInOutQuad, 0.25f, 0.125f},
        {EaseType::easeInCubic, 0.5f, 0.125f},
        {EaseType::easeOutCubic, 0.5f, 0.875f},
        {EaseType::easeInQuart, 0.5f, 0.0625f},
        {EaseType::easeInQuint, 0.5f, 0.03125f},
        {EaseType::easeInSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {EaseType::easeOutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {EaseType::easeInOutSine, 0.5f, 0.5f},
        {EaseType::easeInExpo, 0.5f, 0.03125f},
        {EaseType::easeOutExpo, 0.5f, 1.0f - 0.03125f},
        {EaseType::easeInOutExpo, 0.5f, 0.5f},
        {EaseType::easeInCirc, 0.6f, 0.2f},
        {EaseType::easeOutCirc, 0.4f, 0.8f},
        {EaseType::easeOutBounce, 0.5f, 0.765625f},
        {EaseType::easeInBounce, 0.5f, 0.234375f},
        {EaseType::easeInOutBounce, 0.5f, 0.5f},
        {EaseType::easeInBack, 0.5f, 0.125f * (2.70158f - 3.40316f)},  // dips behind the start
        {EaseType::easeInOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // Scaled to the range 10 to 20: easeOutBounce at 0.5 should give 10 + 10 * 0.765625 =
        // 17.65625. A negative fraction, as for easeInBack, lands below 10, at about 9.12.
        EXPECT_NEAR(Ease(c.type, 10.0f, 20.0f, c.t), 10.0f + 10.0f * c.fraction, 1e-3f)
            << engine::EaseTypeName(c.type) << " at " << c.t;
    }
}

TEST(Ease, OvershootingCurvesLeaveTheRangeOnTheWay) {
    // Highest value over 99 samples from t = 0.01 to 0.99. The end points are left out, so a
    // result above 1 means the curve passed its end on the way.
    auto peak = [](EaseType type) {
        float best = 0.0f;
        for (int i = 1; i < 100; ++i)
            best = std::max(best, Ease(type, 0.0f, 1.0f, i / 100.0f));
        return best;
    };
    // Lowest value over the same samples; below 0 means the curve went back behind its start.
    auto low = [](EaseType type) {
        float best = 1.0f;
        for (int i = 1; i < 100; ++i)
            best = std::min(best, Ease(type, 0.0f, 1.0f, i / 100.0f));
        return best;
    };
    EXPECT_GT(peak(EaseType::easeOutBack), 1.05f);
    EXPECT_LT(low(EaseType::easeInBack), -0.05f);
    EXPECT_GT(peak(EaseType::easeOutElastic), 1.1f);
    EXPECT_GT(peak(EaseType::spring), 1.0f);
    // punch is the one curve checked on both sides: it swings above its start and then below it.
    EXPECT_GT(peak(EaseType::punch), 0.5f);
    EXPECT_LT(low(EaseType::punch), -0.2f);
    // The small margin above 1 allows for float rounding.
    EXPECT_LE(peak(EaseType::easeOutBounce), 1.0001f) << "bounce never passes its end";
}

TEST_F(EngineTest, TweenFileNamesItsEaseAndReportsAnUnknownOne) {
    // Makes the tween types known to the loader, which refuses component types it does not know.
    engine::RegisterEngineComponents();
    auto good = engine::Json::parse(R"({"nodes": [{"name": "Label", "components": [
        {"type": "TweenScale", "easeType": "easeOutSine", "style": "PingPong", "from": [1, 1, 1], "to": [2, 2, 2]},
        {"type": "TweenAlpha", "easeType": 13}]}]})");
    ASSERT_TRUE(engine.LoadSceneFromJson(good, "EaseScene"));
    engine::Node* label = engine.FindNode("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::TweenScale>()->easeType, EaseType::easeOutSine);
    EXPECT_EQ(label->GetComponent<engine::TweenScale>()->style, engine::TweenStyle::PingPong);
    // The file gave 13 here, which is the index of easeOutSine in the table above, so number and
    // name lead to the same curve.
    EXPECT_EQ(label->GetComponent<engine::TweenAlpha>()->easeType, EaseType::easeOutSine);

    // Begins after the good load, so only messages from the bad one are searched.
    engine::LogCapture log;
    auto bad = engine::Json::parse(R"({"nodes": [{"name": "Label", "components": [
        {"type": "TweenScale", "easeType": "easeOutWobble"}]}]})");
    EXPECT_FALSE(engine.LoadSceneFromJson(bad, "BadEaseScene"));
    EXPECT_TRUE(log.Contains("easeType")) << "the wrong key is named";
    EXPECT_TRUE(log.Contains("easeOutWobble"));
}

}  // namespace
}  // namespace rr::test
