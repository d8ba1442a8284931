/*
 * Checks how a widget's rectangle and its picture are cut into nine pieces, and how a sprite's
 * border is loaded from JSON. The cutting tests work on plain numbers, while the loading test
 * builds nodes under the UiTest fixture's root. Pieces are numbered row * 3 + column from the
 * bottom left, so 0 is the bottom left corner and 8 the top right. Borders run left, bottom,
 * right, top in both kinds of test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Resources.h"
#include "ui/Sprite.h"

namespace rr::test {

namespace {
// Failures are reported at the lines in here, not at the caller's, so the text passed in has to
// name the case and piece.
void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-4f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-4f) << what;
}
void ExpectUv(const glm::vec4& actual, const glm::vec4& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " uv[" << i << "]";
}
}  // namespace

// Column edges (x) and row edges (y) of the nine destination pieces, and the picture's u and v cuts.
TEST(NineSliceRects, CornersKeepPictureSizeEdgesAndCentreStretch) {
    struct Case {
        const char* what;
        engine::Rect dest;
        glm::vec2 picture;
        glm::vec4 border;  // left, bottom, right, top
        // Four edges bound three pieces on each axis, and two equal neighbours stand for a piece
        // of no size.
        float xs[4], ys[4], us[4], vs[4];
    };
    // In the uneven case the top inset of 36 puts the last row cut at 100 - 36 = 64 and its v at
    // (80 - 36) / 80. In the narrow case 24 + 24 exceeds the width of 40, so the corners take 20
    // each and meet at x = 30, while the u cuts stay at 24 / 96 = 0.25.
    const std::vector<Case> cases = {
        {"large panel",
         {-300, -200, 600, 400},
         {96, 96},
         {24, 24, 24, 24},
         {-300, -276, 276, 300},
         {-200, -176, 176, 200},
         {0, 0.25f, 0.75f, 1},
         {0, 0.25f, 0.75f, 1}},
        {"uneven insets",
         {0, 0, 400, 100},
         {192, 80},
         {32, 34, 32, 36},
         {0, 32, 368, 400},
         {0, 34, 64, 100},
         {0, 32.0f / 192, 160.0f / 192, 1},
         {0, 34.0f / 80, 44.0f / 80, 1}},
        {"widget narrower than its corners: each corner shrinks to half",
         {10, 20, 40, 30},
         {96, 96},
         {24, 24, 24, 24},
         {10, 30, 30, 50},
         {20, 35, 35, 50},
         {0, 0.25f, 0.75f, 1},
         {0, 0.25f, 0.75f, 1}},
        {"only left and top sliced",
         {0, 0, 200, 200},
         {100, 50},
         {10, 0, 0, 20},
         {0, 10, 200, 200},
         {0, 0, 180, 200},
         {0, 0.1f, 1, 1},
         {0, 0, 0.6f, 1}},
        {"insets past the picture's middle are held to it",
         {0, 0, 300, 300},
         {40, 40},
         {30, 30, 30, 30},
         {0, 20, 280, 300},
         {0, 20, 280, 300},
         {0, 0.5f, 0.5f, 1},
         {0, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        const auto pieces = ui::NineSliceRects(c.dest, c.picture, c.border);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const std::string what = std::string(c.what) + " piece " + std::to_string(row * 3 + col);
                const ui::SliceRect& piece = pieces[static_cast<std::size_t>(row * 3 + col)];
                ExpectRect(piece.dest,
                           {c.xs[col], c.ys[row], c.xs[col + 1] - c.xs[col], c.ys[row + 1] - c.ys[row]},
                           what);
                ExpectUv(piece.uv, {c.us[col], c.vs[row], c.us[col + 1], c.vs[row + 1]}, what);
            }
    }
}

TEST(NineSliceRects, PiecesTileTheWidgetExactly) {
    const engine::Rect dest{-50, 10, 130, 70};
    const auto pieces = ui::NineSliceRects(dest, {192, 80}, {32, 34, 32, 32});
    float area = 0.0f;
    for (const ui::SliceRect& piece : pieces) {
        EXPECT_GE(piece.dest.width, 0.0f);
        EXPECT_GE(piece.dest.height, 0.0f);
        area += piece.dest.width * piece.dest.height;
    }
    // The area is 130 * 70 = 9100, where neighbouring floats lie about 0.001 apart, so the 1e-4
    // used for edges would be too tight.
    EXPECT_NEAR(area, dest.width * dest.height, 1e-2f);
    ExpectRect(pieces[0].dest, {-50, 10, 32, 34}, "bottom left corner");
    // The right edge is -50 + 130 = 80, less the inset of 32 gives 48; the top, 10 + 70, gives the
    // same.
    ExpectRect(pieces[8].dest, {48, 48, 32, 32}, "top right corner");
}

TEST(NineSliceRects, PictureWithoutSizeGivesNothingToDraw) {
    for (const ui::SliceRect& piece : ui::NineSliceRects({0, 0, 100, 100}, {0, 0}, {8, 8, 8, 8})) {
        // A NaN from dividing by the empty picture's size would fail here too, as it equals
        // nothing.
        EXPECT_EQ(piece.dest.width * piece.dest.height, 0.0f);
    }
}

TEST_F(UiTest, SpriteBorderIsReadFromLayoutFiles) {
    auto document = engine::Json::parse(R"({
        "name": "Popup",
        "children": [
            { "name": "Window", "components": [{ "type": "Sprite", "spriteName": "panel",
                                                 "border": [24, 26, 22, 20] }] },
            { "name": "Icon", "components": [{ "type": "Sprite", "spriteName": "coin" }] }
        ]
    })");
    std::unique_ptr<engine::Node> prefab = engine::SceneFormat::ReadPrefab(document, "test popup");
    ASSERT_NE(prefab, nullptr);
    engine::Node* popup = engine.Instantiate(*prefab, rootNode);
    auto* window = popup->Find("Window")->GetComponent<ui::Sprite>();
    // The four numbers differ, so a mixed-up order would show.
    EXPECT_EQ(window->border, glm::vec4(24, 26, 22, 20));
    EXPECT_TRUE(window->Sliced());
    auto* icon = popup->Find("Icon")->GetComponent<ui::Sprite>();
    EXPECT_EQ(icon->border, glm::vec4(0.0f));
    EXPECT_FALSE(icon->Sliced());
}

}  // namespace rr::test
