#include <gtest/gtest.h>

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
    const char* cjk[] = {"ja", "ko", "ja", "zh-Hans", "zh-Hant", "ja", "ja", "ja",
                         "ja", "ja", "ja", "ja",      "ja",      "ja", "ja", "ja"};
    for (int i = 0; i < 16; ++i) {
        TextRenderer text(cjk[i]);
        ASSERT_TRUE(text.ok()) << text.error();
        int checked = 0;
        for (const auto& entry : data["languageData"]) {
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
        EXPECT_GT(checked, 100) << languages[i];
    }
}

TEST(TextRenderer, SplitsMixedTextIntoScriptRunsKeepingNeutralsInPlace) {
    auto runs = TextRenderer::SplitRuns("LV. 10 레벨 ภาษาไทย हिन्दी!");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].script, TextScript::Latin);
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

}  // namespace
}  // namespace rr::test
