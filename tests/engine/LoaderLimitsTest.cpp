// Files that would crash a naive reader (self-including prefabs, deep nesting, huge pictures, huge values
// in error reports) are refused with a clear message, and the game keeps what it had.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "CoreTestHelpers.h"
#include "engine/JsonGuard.h"
#include "engine/Paths.h"
#include "engine/PngHeader.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/WaveHeader.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Json;
using engine::kMaxJsonNesting;
using engine::LogCapture;

std::filesystem::path Fixtures() {
    return std::filesystem::path(RR_TESTS_DIR) / "engine" / "fixtures";
}

// Writes open depth times, then close depth times, so the result is balanced. With the default
// brackets one repetition is one level; with an object and an array per repetition it is two, so
// 32 make 64.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// A value nested far deeper than any recursive walk survives, built without recursion.
Json DeepArray(int depth) {
    // Built from the inside out: each turn wraps the value so far in a new array, so a depth of 2
    // gives [[[]]]. Both moves matter, as a copy would walk the whole nested value again, and
    // recursively.
    Json value = Json::array();
    for (int i = 0; i < depth; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

// Makes the folders first, since an ofstream creates only the file itself. The temporary stream
// closes at the end of its statement, so a loader can read the full text right after the call.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The assets folder is set for the whole process, not per engine. The destructor sets it back to
// empty, or later tests would look for their assets in the folder used here.
class LoaderLimits : public EngineTest {
  protected:
    LoaderLimits() {
        RegisterCoreTestComponents();
        UseAssets(Fixtures());
    }
    ~LoaderLimits() override { engine::Paths::SetAssetsDir({}); }

    // The engine makes its resources on first use, so the folder must be set before anything loads.
    void UseAssets(const std::filesystem::path& dir) { engine::Paths::SetAssetsDir(dir); }
};

// ------------------------------------------------------------------------------------------ JSON nesting

TEST(JsonNesting, CountsOnlyBracketsOutsideTexts) {
    const std::string deepInText = "\"" + std::string(200, '[') + "\"";
    struct Case {
        std::string text;
        bool refused;
    } cases[] = {
        {Nested(kMaxJsonNesting), false},
        {Nested(kMaxJsonNesting + 1), true},
        {Nested(kMaxJsonNesting / 2, "{\"a\":[", "]}"), false},
        {Nested(kMaxJsonNesting / 2 + 1, "{\"a\":[", "]}"), true},
        {"[" + deepInText + "]", false},
        // An escaped quote does not end the text, so the brackets after it are still inside it.
        {"[\"\\\"" + std::string(200, '{') + "\"]", false},
        // An escaped backslash does end it: these brackets count.
        {"[\"\\\\\"" + Nested(kMaxJsonNesting) + "]", true},
        // Unbalanced closers cannot buy depth for the openers after them.
        {std::string(100, ']') + Nested(kMaxJsonNesting + 1), true},
        {"", false},
    };
    // An empty problem means the text is accepted; 64 levels pass and 65 do not. In the escaped
    // backslash case the outer bracket and the 64 nested ones make 65. With 100 stray closers, a
    // counter that fell to -100 would only climb back to -35 after 65 openers, so the depth must
    // not drop below zero.
    for (const Case& c : cases) {
        std::string problem = engine::JsonNestingProblem(c.text);
        EXPECT_EQ(!problem.empty(), c.refused) << c.text.substr(0, 80);
        if (c.refused) {
            EXPECT_THAT(problem, ::testing::HasSubstr("deeper than 64 levels"));
        }
    }
}

TEST(JsonNesting, ParseRefusesDeepTextNamingTheFileAndParsesTheRest) {
    LogCapture log;
    // Byte 64 is the offset of the 65th bracket counted from 0, so the report points at the first
    // level too many.
    EXPECT_FALSE(engine::ParseJson(Nested(100000), "Data/deep.json"));
    EXPECT_TRUE(
        log.Contains("Data/deep.json: refused: arrays and objects nest deeper than 64 levels (at byte 64)"));
    auto within = engine::ParseJson(Nested(kMaxJsonNesting), "Data/fine.json");
    ASSERT_TRUE(within);
    EXPECT_TRUE(within->is_array());
}

TEST(JsonNesting, SyntaxErrorQuotesOnlyAShortPrefixOfTheBadToken) {
    LogCapture log;
    // An unterminated text: the parser's message would carry all of it.
    EXPECT_FALSE(engine::ParseJson("[\"" + std::string(100000, 'x'), "Data/long.json"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0].text, ::testing::StartsWith("Data/long.json: not valid JSON at byte"));
    EXPECT_LT(log.lines()[0].text.size(), 300u);
}

// ------------------------------------------------------------------------------------------ quoting

TEST(Quoting, KeepsAShortPrefixOfAnyValue) {
    struct Case {
        Json value;
        std::string expected;
    } cases[] = {
        {Json(12), "12"},
        {Json("short"), "\"short\""},
        {Json::parse(R"({"a":[1,2]})"), R"({"a":[1,2]})"},
        {Json(std::string(1000000, 'x')), "\"" + std::string(47, 'x') + "..."},
        {Json(std::vector<int>(2000, 7)), "[7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7..."},
        {DeepArray(200000), std::string(48, '[') + "..."},
    };
    // The kept prefix is 48 bytes, followed by three dots: for the long string, the opening quote
    // and 47 letters, with no closing quote. For the deep array, a recursive walk over the whole
    // value could exhaust the stack.
    for (const Case& c : cases)
        EXPECT_EQ(engine::QuoteJson(c.value), c.expected) << c.expected;
}

TEST(Quoting, NeverCutsACharacterInTwo) {
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xc3\xa9";  // é, two bytes
    // Nine bytes hold four whole characters (8 bytes) and half of the fifth, so the cut moves back
    // to byte 8. A text within the limit gets no dots.
    const std::string quoted = engine::QuoteText(accents, 9);
    EXPECT_EQ(quoted, accents.substr(0, 8) + "...");
    EXPECT_EQ(engine::QuoteText("fits", 9), "fits");
}

// ------------------------------------------------------------------------------------------ prefabs

TEST_F(LoaderLimits, PrefabThatIncludesItselfIsRefusedWithTheChain) {
    // The chain starts at the prefab that was asked for and ends where that name comes round
    // again, so one loop of three files reads differently from A and from B.
    struct Case {
        const char* prefab;
        const char* chain;
    } cases[] = {
        {"Prefabs/Loop/Self",
         "Prefabs/Loop/Self includes itself: Prefabs/Loop/Self.json -> Prefabs/Loop/Self.json"},
        {"Prefabs/Loop/A",
         "Prefabs/Loop/A includes itself: Prefabs/Loop/A.json -> Prefabs/Loop/B.json -> "
         "Prefabs/Loop/C.json -> Prefabs/Loop/A.json"},
        {"Prefabs/Loop/B",
         "Prefabs/Loop/B includes itself: Prefabs/Loop/B.json -> Prefabs/Loop/C.json -> "
         "Prefabs/Loop/A.json -> Prefabs/Loop/B.json"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(engine.resources().LoadPrefab(c.prefab), nullptr) << c.prefab;
        EXPECT_TRUE(log.Contains(c.chain)) << c.prefab;
        // Each prefab on the way reports which of its nodes failed.
        EXPECT_TRUE(log.Contains(std::string(c.prefab) + ".json: ")) << c.prefab;
        // A refused prefab must not count as loaded, or a later request could be answered with it.
        EXPECT_FALSE(engine.resources().IsLoaded(c.prefab));
    }
}

TEST_F(LoaderLimits, APrefabUsedTwiceIsNoCycle) {
    LogCapture log;
    // Only a prefab inside itself is a cycle. A check that remembered each prefab ever seen,
    // instead of those still being built, would wrongly refuse a second use in another branch.
    const engine::Node* twice = engine.resources().LoadPrefab("Prefabs/Shared/Twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(log.lines().size(), 0u);
    ASSERT_NE(twice->Find("Again/Arm/Right"), nullptr);
    EXPECT_EQ(twice->Find("Again/Arm/Right")->tag(), "Leaf");
    ASSERT_NE(twice->Find("Pair/Left"), nullptr);
}

TEST_F(LoaderLimits, SceneWithALoopingPrefabLeavesTheSceneInPlay) {
    // A good scene comes first so that there is something to lose: the failed load must leave both
    // its name and its nodes in place.
    ASSERT_TRUE(engine.LoadScene("Range"));
    LogCapture log;
    EXPECT_FALSE(engine.LoadScene("LoopScene"));
    EXPECT_TRUE(log.Contains("Scenes/LoopScene.json: node 'Stand': prefab Prefabs/Loop/A cannot be loaded"));
    EXPECT_TRUE(log.Contains("includes itself"));
    EXPECT_EQ(engine.activeSceneName(), "Range");
    EXPECT_NE(engine.FindNode("Range/Wall"), nullptr);
    Frames(2);  // the game plays on
}

TEST_F(LoaderLimits, PrefabsNestedPastTheLimitAreRefused) {
    // A chain of distinct prefabs, each holding the next: no cycle, only depth.
    auto dir = FreshDir("prefab-chain");
    // With a limit of 16 this writes 20 prefabs, P0 to P19. From P0 the chain is 20 deep and
    // refused; from P5 it is 15 deep and allowed.
    const int length = static_cast<int>(engine::Resources::kMaxPrefabNesting) + 4;
    for (int i = 0; i < length; ++i) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + temporary chain.
        std::string text = R"({ "name": "P)";
        text += std::to_string(i);
        text += '"';
        if (i + 1 < length) {
            text += R"(, "children": [{ "prefab": "Prefabs/P)";
            text += std::to_string(i + 1);
            text += "\" }]";
        }
        text += " }";
        std::string file = "P";
        file += std::to_string(i);
        file += ".json";
        WriteFile(dir / "Prefabs" / file, text);
    }
    UseAssets(dir);
    {
        LogCapture log;
        EXPECT_EQ(engine.resources().LoadPrefab("Prefabs/P0"), nullptr);
        EXPECT_TRUE(log.Contains("nests prefabs deeper than 16 levels: Prefabs/P0.json -> Prefabs/P1.json"));
    }
    // The inner part of the chain fits within the limit.
    LogCapture log;
    // P5 also belongs to the chain just refused, so this shows that the failure leaves nothing
    // behind that spoils a later load.
    EXPECT_NE(engine.resources().LoadPrefab("Prefabs/P5"), nullptr);
    EXPECT_EQ(log.lines().size(), 0u);
}

// ------------------------------------------------------------------------------------------ scenes

TEST_F(LoaderLimits, SceneNestedTooDeepIsRefusedOnItsText) {
    ASSERT_TRUE(engine.LoadScene("Range"));
    LogCapture log;
    EXPECT_FALSE(engine.LoadScene("DeepChildren"));
    EXPECT_TRUE(log.Contains("Scenes/DeepChildren.json: refused: arrays and objects nest deeper than 64"));
    // The same refusal through the asynchronous call: the operation is already done and failed
    // when it is returned, with no frame run in between.
    const engine::AsyncOperation* async = engine.LoadSceneAsync("DeepChildren");
    EXPECT_TRUE(async->isDone());
    EXPECT_TRUE(async->failed());
    EXPECT_EQ(engine.activeSceneName(), "Range");
}

TEST_F(LoaderLimits, SceneBuiltInCodeWithTooDeepChildrenIsRefused) {
    ASSERT_TRUE(engine.LoadScene("Range"));
    Json node = {{"name", "leaf"}};
    for (int i = 0; i < 5000; ++i)
        node = Json{{"name", "n"}, {"children", Json::array({std::move(node)})}};
    LogCapture log;
    // No text is parsed here, so a check on brackets in the text cannot help: the limit must also
    // hold for the children of a ready-made value.
    EXPECT_FALSE(engine.LoadSceneFromJson(Json{{"nodes", Json::array({std::move(node)})}}, "Built"));
    EXPECT_TRUE(log.Contains("children nest deeper than 64 levels"));
    EXPECT_EQ(engine.activeSceneName(), "Range");
}

TEST_F(LoaderLimits, BadMembersAndTypesAreQuotedShort) {
    const std::string huge(100000, 'q');
    const char* documents[] = {
        R"({"nodes": [{"name": "A", "@KEY": 1}]})",
        R"({"@KEY": 1, "nodes": []})",
        R"({"nodes": [{"name": "A", "components": [{"type": "@KEY"}]}]})",
        R"({"nodes": [{"name": "A", "components": [{"type": "Caller", "@KEY": 1}]}]})",
        R"({"nodes": [{"name": "A", "components": [{"type": "Caller", "target": "@@KEY"}]}]})",
        R"({"nodes": [{"name": "@KEY", "children": [{"name": "B", "bad": 1}]}]})",
    };
    // Taken by value, because the placeholder is replaced in place. In "@@KEY" the match starts at
    // the second @, so the first one stays in front of the long name.
    for (std::string document : documents) {
        document.replace(document.find("@KEY"), 4, huge);
        LogCapture log;
        EXPECT_FALSE(engine.LoadSceneFromJson(Json::parse(document), "Quoted")) << document.substr(0, 60);
        ASSERT_FALSE(log.lines().empty());
        // The bound holds for each line logged, and finding some q shows that the name is
        // shortened, not dropped. In the last document the mistake is in the child, while the long
        // name is its parent's.
        for (const auto& line : log.lines()) {
            EXPECT_LT(line.text.size(), 600u) << line.text.substr(0, 120);
            EXPECT_THAT(line.text, ::testing::HasSubstr("qqqq"));
        }
        EXPECT_TRUE(log.Contains("Scenes/Quoted.json")) << document.substr(0, 60);
    }
}

// ------------------------------------------------------------------------------------------ preferences

TEST_F(LoaderLimits, PreferenceStoreNestedTooDeepIsReportedAndKeptAside) {
    auto dir = FreshDir("prefs-deep");
    auto file = dir / "prefs.json";
    const std::string text = R"({"format": "riflerange-prefs", "entries": {"x": )" + Nested(200) + "}}";
    WriteFile(file, text);
    LogCapture log;
    engine::Preferences prefs(file);
    EXPECT_FALSE(prefs.Load());
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("nest deeper than 64 levels"));
    EXPECT_FALSE(prefs.HasKey("x"));
    // The damaged file is kept byte for byte beside the store.
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // rfind with position 0 can match only at the start, so this skips names that do not begin
        // with the prefix.
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        ++copies;
    }
    EXPECT_EQ(copies, 1);
}

// ------------------------------------------------------------------------------------------ pictures

std::vector<unsigned char> PngHeaderBytes(std::uint32_t width, std::uint32_t height, unsigned depth = 8,
                                          unsigned colour = 6, unsigned chunkLength = 13) {
    // Builds 33 bytes: signature 8, length 4, type 4, data 13, CRC 4. chunkLength changes only the
    // declared length; the data written stays 13 bytes, so another value makes the header
    // contradict itself.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(v >> shift));
    };
    be32(chunkLength);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    be32(width);
    be32(height);
    bytes.insert(bytes.end(),
                 {static_cast<unsigned char>(depth), static_cast<unsigned char>(colour), 0, 0, 0});
    be32(0);  // the CRC: not ours to check, the decoder does
    return bytes;
}

// Works on a copy, which must not be empty. A header of 33 bytes becomes 32, just one byte short.
std::vector<unsigned char> Shortened(std::vector<unsigned char> bytes) {
    bytes.pop_back();
    return bytes;
}

TEST(PngHeader, SizeIsReadAndCheckedBeforeDecoding) {
    struct Case {
        std::vector<unsigned char> bytes;
        int width;  // 0: refused
        const char* reason;
    } cases[] = {
        {PngHeaderBytes(16, 9), 16, ""},
        {PngHeaderBytes(4096, 4096), 4096, ""},
        {PngHeaderBytes(1, 4096, 16, 0), 1, ""},
        {PngHeaderBytes(4097, 1), 0, "4097 x 1 pixels"},
        {PngHeaderBytes(1, 4097), 0, "1 x 4097 pixels"},
        {PngHeaderBytes(100000, 100000), 0, "100000 x 100000 pixels"},
        {PngHeaderBytes(0xFFFFFFFF, 0xFFFFFFFF), 0, "4294967295 x 4294967295"},
        {PngHeaderBytes(0, 10), 0, "no pixels"},
        {PngHeaderBytes(10, 10, 16, 3), 0, "unknown pixel format"},
        {PngHeaderBytes(10, 10, 8, 5), 0, "unknown pixel format"},
        {PngHeaderBytes(10, 10, 8, 6, 12), 0, "IHDR"},
        {Shortened(PngHeaderBytes(16, 9)), 0, "not a PNG"},
        {std::vector<unsigned char>(40, 'x'), 0, "not a PNG"},
    };
    // A side of 4096 is allowed and 4097 is not. For 4294967295 squared, a product kept in 32 bits
    // would wrap round to 1 and look tiny. Width 0 can stand for refusal because a picture without
    // pixels is itself refused.
    for (const Case& c : cases) {
        std::string error;
        auto size = engine::ReadPngHeader(c.bytes, error);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.reason;
            EXPECT_THAT(error, ::testing::HasSubstr(c.reason));
        } else {
            ASSERT_TRUE(size) << error;
            EXPECT_EQ(size->width, c.width);
        }
    }
}

TEST_F(LoaderLimits, TextureDeclaringAHugeSizeIsRefused) {
    {
        LogCapture log;
        EXPECT_EQ(engine.resources().LoadTexture("Graphics/Texture/huge"), nullptr);
        EXPECT_TRUE(log.Contains("huge.png: a PNG picture of 100000 x 100000 pixels"));
    }
    const engine::Texture* white = engine.resources().LoadTexture("Graphics/Texture/white");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width, 16);
    EXPECT_EQ(white->height, 16);
}

// ------------------------------------------------------------------------------------------ sounds

std::string Chunk(const std::string& type, std::uint32_t size, const std::string& body) {
    // The size is passed apart from the body so that a case can declare more than is there. It is
    // written lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    std::string out = type;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(size >> shift);
    return out + body;
}

std::string Fmt(std::uint32_t byteRate) {
    // Only the byte rate, at offset 8, is filled in. The other fields stay zero, so a correct
    // length must come from the byte rate alone.
    std::string body(16, '\0');
    for (int shift = 0; shift < 32; shift += 8)
        body[static_cast<std::size_t>(8 + shift / 8)] = static_cast<char>(byteRate >> shift);
    return Chunk("fmt ", 16, body);
}

std::string Riff(const std::string& chunks) {
    // The size counts the 4 letters of WAVE and the chunks, but not the 8 bytes of RIFF and the
    // size itself.
    return Chunk("RIFF", static_cast<std::uint32_t>(4 + chunks.size()), "WAVE" + chunks);
}

TEST(WaveHeader, LengthComesFromTheRateAndTheDataThatIsThere) {
    struct Case {
        std::string bytes;
        float seconds;
    } cases[] = {
        {Riff(Fmt(8000) + Chunk("data", 8000, std::string(8000, '\0'))), 1.0f},
        {Riff(Fmt(8000) + Chunk("data", 8000, std::string(2000, '\0'))), 0.25f},  // cut short
        {Riff(Fmt(4000) + Chunk("LIST", 3, "abc") + std::string(1, '\0') +
              Chunk("data", 1000, std::string(1000, '\0'))),
         0.25f},
        {Riff(Chunk("data", 1000, std::string(1000, '\0'))), 0.0f},           // no fmt
        {Riff(Fmt(0) + Chunk("data", 1000, std::string(1000, '\0'))), 0.0f},  // no rate
        {Riff(Fmt(8000) + Chunk("junk", 0xFFFFFFFF, "") + Chunk("data", 8, "12345678")),
         0.0f},  // skips past the end
        {Riff(Chunk("fmt ", 16, "short")), 0.0f},
        {"RIFF", 0.0f},
        {"", 0.0f},
    };
    // Seconds are the data bytes present divided by the byte rate: 2000 / 8000 is 0.25, though
    // 8000 are declared. LIST has 3 bytes, so a padding byte brings the next chunk to an even
    // offset; a reader that did not skip it would miss the data. The size 0xFFFFFFFF added to an
    // offset in 32 bits would step back by one instead of past the end. A rate of zero cannot be
    // divided by and gives 0.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(engine::WaveLength(c.bytes), c.seconds) << c.bytes.size();
}

}  // namespace
}  // namespace rr::test
