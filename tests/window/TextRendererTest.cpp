/*
 * Tests of the text renderer that draw or measure real strings and inspect the result, with no
 * window involved. They go from glyph coverage of the shipped string table, through the splitting
 * of mixed text into script runs, to the pixels of rendered surfaces. The last test compares a
 * long-used renderer with newly made ones, so that state left by earlier calls shows up as a
 * difference in pixels or measurements. Surfaces returned by the renderer belong to the test,
 * which frees them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Paths.h"
#include "platform/sdl/TextRenderer.h"

namespace rr::test {
namespace {

using platform::TextRenderer;
using platform::TextScript;

// Every language column of the real string table must draw with no missing glyph.
TEST(TextRenderer, EveryLanguageOfTheStringTableHasAllItsGlyphs) {
    std::ifstream in(engine::Paths::AssetsDir() / "Data" / "data.json");
    ASSERT_TRUE(in) << "assets/Data/data.json is missing";
    // With exceptions turned off, malformed JSON gives a discarded value instead of a throw; it is
    // not an object, so the next check stops the test.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(data.is_object() && data.contains("languageData"));
    const char* languages[] = {"English",
                               "Korean",
                               "Japanese",
                               "Chinese_Simplified",
                               "Chinese_Traditional",
                               "Portuguese",
                               "Spanish",
                               "Indonesian",
                               "French",
                               "German",
                               "Italian",
                               "Russian",
                               "Thai",
                               "Turkish",
                               "Vietnamese",
                               "Hindi"};
    // Runs parallel to the names above: index 3 pairs Chinese_Simplified with zh-Hans. A language
    // added to one list needs an entry at the same place in the other, and the loop bound of 16
    // raised.
    const char* cjk[] = {"ja", "ko", "ja", "zh-Hans", "zh-Hant", "ja", "ja", "ja",
                         "ja", "ja", "ja", "ja",      "ja",      "ja", "ja", "ja"};
    for (int i = 0; i < 16; ++i) {
        TextRenderer text(cjk[i]);
        ASSERT_TRUE(text.ok()) << text.error();
        int checked = 0;
        for (const auto& entry : data["languageData"]) {
            // An entry without text in this column is skipped, not failed; the count after the
            // loop keeps a column from passing that way.
            if (!entry.contains(languages[i]) || !entry[languages[i]].is_string()) continue;
            std::string value = entry[languages[i]].get<std::string>();
            // One character for the two of the escape (a char fill, not a copy GCC 12 misreads at -O3).
            for (std::size_t at; (at = value.find("\\n")) != std::string::npos;)
                value.replace(at, 2, 1, '\n');
            std::uint32_t missing = 0;
            EXPECT_TRUE(text.AllGlyphsFound(value, &missing))
                << languages[i] << " " << entry["StrKey"] << ": no glyph for U+" << std::hex << missing;
            ++checked;
        }
        // Without this, a misspelt or renamed column would skip every entry and pass with nothing
        // checked.
        EXPECT_GT(checked, 100) << languages[i];
    }
}

TEST(TextRenderer, SplitsMixedTextIntoScriptRunsKeepingNeutralsInPlace) {
    auto runs = TextRenderer::SplitRuns("LV. 10 레벨 ภาษาไทย हिन्दी!");
    // Fatal on a mismatch, because the lines below index four runs.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].script, TextScript::Latin);
    // Digits, the full stop and spaces have no script of their own and stay with the run before
    // them, hence the trailing space here and the "!" in the last run.
    EXPECT_EQ(runs[0].text, "LV. 10 ");
    EXPECT_EQ(runs[1].script, TextScript::Cjk);
    EXPECT_EQ(runs[2].script, TextScript::Thai);
    EXPECT_EQ(runs[3].script, TextScript::Devanagari);
    EXPECT_EQ(runs[3].text, "हिन्दी!");
}

TEST(TextRenderer, RendersLinesOfInkInEveryScript) {
    TextRenderer text("ko");
    ASSERT_TRUE(text.ok());
    for (const char* sample : {"Stage Clear", "스테이지 클리어", "ด่านผ่าน", "चरण पूरा", "关卡完成"}) {
        SDL_Surface* one = text.Render(sample, 32);
        ASSERT_NE(one, nullptr);
        // Counts pixels whose fourth byte, the alpha, is above 128, so faint antialiased edges
        // don't count as ink. Rows are stepped by pitch, since they may be padded.
        int inked = 0;
        const auto* pixels = static_cast<const unsigned char*>(one->pixels);
        for (int y = 0; y < one->h; ++y)
            for (int x = 0; x < one->w; ++x)
                if (pixels[y * one->pitch + x * 4 + 3] > 128) ++inked;
        EXPECT_GT(inked, 50) << sample;
        SDL_Surface* two = text.Render(std::string(sample) + "\n" + sample, 32);
        EXPECT_GT(two->h, one->h * 3 / 2) << "a line break stacks a second line";
        SDL_FreeSurface(one);
        SDL_FreeSurface(two);
    }
}

// Faces are shared between sizes: a text drawn after other sizes (and outlines) were asked for must come
// out exactly as from a renderer that never drew anything else.
TEST(TextRenderer, DrawsTheSameTextAfterOtherSizesAsFresh) {
    struct Case {
        const char* sample;
        int size;
        int outline;
    };
    const Case cases[] = {{"Stage Clear 12:34", 24, 0},
                          {"스테이지 클리어", 40, 0},
                          {"ด่านผ่าน?", 18, 2},
                          {"चरण पूरा", 30, 1},
                          {"LV. 10 레벨", 56, 3}};
    // Sizes are compared first, so the row loop stays within both surfaces. Only the w * 4 bytes
    // of pixels in a row are compared, as the padding up to the pitch holds no picture.
    auto same = [](SDL_Surface* a, SDL_Surface* b) {
        if (a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const unsigned char*>(a->pixels) + y * a->pitch,
                            static_cast<const unsigned char*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0)
                return false;
        return true;
    };
    // Kept across all cases, so each one also runs after everything the earlier ones drew, while
    // the fresh renderer is made anew per case.
    TextRenderer busy("ko");
    ASSERT_TRUE(busy.ok());
    for (const Case& c : cases) {
        TextRenderer fresh("ko");
        SDL_Surface* expected = fresh.Render(c.sample, c.size, c.outline);
        const int expectedWidth = fresh.LineWidth(c.sample, c.size);
        const int expectedHeight = fresh.TallestLineHeight(c.size);
        // Other sizes of every script and outline first, so the shared face has moved away from this size.
        for (int other : {c.size / 2, c.size * 2, 33}) {
            // For size 24 this asks for 12, 48 and 33 with the case's outline, then 13, 49 and 34
            // without one, never 24 itself.
            SDL_FreeSurface(busy.Render("Aa 가 ก क", other, c.outline));
            SDL_FreeSurface(busy.Render("Aa 가 ก क", other + 1, 0));
            (void)busy.TallestLineHeight(other);
        }
        SDL_Surface* drawn = busy.Render(c.sample, c.size, c.outline);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(same(expected, drawn)) << c.sample << " at " << c.size;
        // Measuring has to be as independent of earlier sizes as drawing is, so both figures are
        // held against the fresh renderer's.
        EXPECT_EQ(busy.LineWidth(c.sample, c.size), expectedWidth) << c.sample;
        EXPECT_EQ(busy.TallestLineHeight(c.size), expectedHeight) << c.sample;
        SDL_FreeSurface(expected);
        SDL_FreeSurface(drawn);
    }
}

}  // namespace
}  // namespace rr::test
