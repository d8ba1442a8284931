/*
 * Checks the shipped data file against what the game code expects from it. The file is read and
 * indexed once into a shared Content record, and each test starts by requiring that this worked.
 * The tests then go over row counts and indices, enumerator names, translations for each language,
 * the names of computer rivals, and string keys quoted in the source tree. Most checks keep going
 * after a failure, so one run lists many content faults at once.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/Enums.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"

// Checks on the shipped data file: every key, name and row the game relies on is there.

namespace rr::test {

namespace {

// ok stays false until loading has reached its end, and problem then holds the reason shown by the
// failing test. The string entries are kept by key so that lookups need no search through the
// array.
struct Content {
    bool ok = false;
    std::string problem;
    nlohmann::json data;
    std::map<std::string, nlohmann::json> strings;  // main table: key → entry
    std::set<std::string> localKeys;                // boot table keys
};

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file);
    if (!in) {
        problem = file.string() + " does not exist (the content has not landed yet?)";
        return std::nullopt;
    }
    // The false argument turns off exceptions, so bad syntax yields a discarded value that can be
    // reported with the file name.
    auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        problem = file.string() + " is not valid JSON";
        return std::nullopt;
    }
    return document;
}

const Content& LoadContent() {
    // The lambda initialises a static, so the files are read once per process and the tests share
    // one unchanging record. Each early return hands back a record with ok still false and the
    // problem filled in.
    static const Content content = [] {
        Content c;
        std::filesystem::path data = engine::Paths::AssetsDir() / "Data" / "data.json";
        auto document = ReadJson(data, c.problem);
        if (!document) return c;
        if (!document->is_object() || !document->contains("languageData") ||
            !(*document)["languageData"].is_array()) {
            c.problem = data.string() + " has no \"languageData\" array";
            return c;
        }
        c.data = *document;
        // Entries without a text key are passed over. If a key occurs twice, the assignment keeps
        // the later entry.
        for (const auto& entry : c.data["languageData"])
            if (entry.is_object() && entry.contains("StrKey") && entry["StrKey"].is_string())
                c.strings[entry["StrKey"].get<std::string>()] = entry;
        std::string ignored;
        // The boot table is optional here: if it can't be read, its message is dropped and
        // localKeys stays empty, and loading still succeeds.
        if (auto local = ReadJson(engine::Paths::AssetsDir() / "Data" / "localString.json", ignored)) {
            if (local->is_object() && local->contains("locallanguageData") &&
                (*local)["locallanguageData"].is_array())
                for (const auto& entry : (*local)["locallanguageData"])
                    if (entry.is_object() && entry.contains("StrKey") && entry["StrKey"].is_string())
                        c.localKeys.insert(entry["StrKey"].get<std::string>());
        }
        c.ok = true;
        return c;
    }();
    return content;
}

// Declares the record under the given name in the calling test. ASSERT_TRUE returns from the
// enclosing function on failure, so the macro fits only functions that return void, and nothing
// after it runs without content.
#define REQUIRE_CONTENT(c)            \
    const Content& c = LoadContent(); \
    ASSERT_TRUE(c.ok) << c.problem

// A missing table gives a static empty array, so callers can loop without a check and the returned
// reference stays valid. A test that must notice a missing table has to check the count itself.
const nlohmann::json& Rows(const Content& c, const char* table) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = c.data.find(table);
    return it != c.data.end() && it->is_array() ? *it : empty;
}

// Keeps file order and repeated values, because a caller compares this list with a set to find
// duplicates.
std::vector<int> Indices(const Content& c, const char* table) {
    std::vector<int> out;
    for (const auto& row : Rows(c, table))
        if (row.is_object() && row.contains("index") && row["index"].is_number_integer())
            out.push_back(row["index"].get<int>());
    return out;
}

// The text of a key in every language column; a failure names the key and the column.
void ExpectTranslated(const Content& c, const std::string& key) {
    auto it = c.strings.find(key);
    if (it == c.strings.end()) {
        ADD_FAILURE() << "string key \"" << key << "\" is missing from languageData";
        // A missing key is reported once here instead of once per language.
        return;
    }
    for (int i = 0; i < kLanguageCount; ++i) {
        std::string column = EnumName(static_cast<LanguageType>(i));
        auto text = it->second.find(column);
        EXPECT_TRUE(text != it->second.end() && text->is_string() && !text->get<std::string>().empty())
            << "string key \"" << key << "\" has no " << column << " text";
    }
}

class ContentTest : public EngineTest {
  protected:
    // The language is pinned, so the results don't depend on the machine the tests run on.
    ContentTest() { engine.preferences().SetString("Language", "English"); }
};

}  // namespace

TEST_F(ContentTest, DataFileLoadsWithoutAFault) {
    REQUIRE_CONTENT(c);
    GameDataBase db;
    // The capture has to exist before the load, or the lines logged by it would be missed.
    engine::LogCapture log;
    EXPECT_TRUE(db.LoadDataFromJson(c.data, "Data/data"));
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

TEST_F(ContentTest, TablesHoldTheAgreedNumberOfRowsWithoutGaps) {
    REQUIRE_CONTENT(c);
    struct Table {
        const char* name;
        int count;
    } tables[] = {{"RifleData", 10},      {"BulletData", 8},  {"ArmData", 8},    {"HelpItemData", 2},
                  {"SingleModeData", 10}, {"PackageData", 4}, {"StageData", 300}};
    for (const Table& table : tables) {
        std::vector<int> indices = Indices(c, table.name);
        // A set drops repeats, so differing sizes mean a repeated index. The comparison with the
        // full range then finds gaps and surplus rows: for a count of 4 the set must be exactly 0,
        // 1, 2 and 3.
        std::set<int> unique(indices.begin(), indices.end());
        EXPECT_EQ(indices.size(), unique.size()) << table.name << " repeats an index";
        std::set<int> expected;
        for (int i = 0; i < table.count; ++i)
            expected.insert(i);
        EXPECT_EQ(unique, expected) << table.name << " must hold indices 0 … " << table.count - 1;
    }
    std::vector<int> shop = Indices(c, "ShopData");
    std::set<int> shopKeys(shop.begin(), shop.end());
    EXPECT_FALSE(shopKeys.empty());
    // The number of shop rows is left open, but the indices must run from 0 without a gap. With
    // keys 0, 1 and 3 the size is 3, and the check for 2 fails.
    for (int i = 0; i < static_cast<int>(shopKeys.size()); ++i)
        EXPECT_TRUE(shopKeys.count(i)) << "ShopData lacks " << i;
    EXPECT_EQ(Rows(c, "SingleMiniData").size(), 1u) << "one mini game";

    std::vector<int> levels = Indices(c, "LevelData");
    std::set<int> levelKeys(levels.begin(), levels.end());
    std::set<int> expectedLevels;
    for (int level = 1; level <= 80; ++level)
        expectedLevels.insert(level);
    EXPECT_EQ(levelKeys, expectedLevels) << "LevelData must run 1 … 80";
    // Starting at -1 lets the first level need 0 experience. The rows are compared in file order,
    // and an equal value fails as well as a lower one.
    int previous = -1;
    for (const auto& row : Rows(c, "LevelData")) {
        if (!row.contains("exp") || !row["exp"].is_number_integer()) continue;
        EXPECT_GT(row["exp"].get<int>(), previous) << "experience must rise with the level";
        previous = row["exp"].get<int>();
    }
}

TEST_F(ContentTest, EveryEnumeratorNameParses) {
    REQUIRE_CONTENT(c);
    // A row without a type gives an empty string here, and the dumped row in the message shows
    // which one was meant.
    for (const auto& row : Rows(c, "ShopData"))
        EXPECT_TRUE(TryParseEnum<ShopData::ChargeType>(row.value("type", std::string()))) << row.dump();
    for (const auto& row : Rows(c, "MenuLimitedData"))
        EXPECT_TRUE(TryParseEnum<GamePlayMode>(row.value("type", std::string()))) << row.dump();
    std::set<std::string> helpNames;
    for (const auto& row : Rows(c, "HelpItemData")) {
        std::string prefab = row.value("prefab", std::string());
        EXPECT_TRUE(TryParseEnum<HelpItemType>(prefab)) << row.dump();
        helpNames.insert(prefab);
    }
    // Parsing alone would accept a table that names one item twice; the exact set requires both.
    EXPECT_EQ(helpNames, (std::set<std::string>{"DiableWind", "Zoom"}));
}

TEST_F(ContentTest, EveryStringKeyNamedByTheDataIsTranslated) {
    REQUIRE_CONTENT(c);
    // Item texts are found by a prefix plus the row's index, so the rifle with index 3 needs the
    // key RIFLE_3. Adding a row to one of these tables therefore means adding its strings too.
    for (int index : Indices(c, "RifleData"))
        ExpectTranslated(c, "RIFLE_" + std::to_string(index));
    for (int index : Indices(c, "BulletData"))
        ExpectTranslated(c, "BULLET_" + std::to_string(index));
    for (int index : Indices(c, "ArmData"))
        ExpectTranslated(c, "GEAR_" + std::to_string(index));
    for (int index : Indices(c, "HelpItemData")) {
        ExpectTranslated(c, "HELP_" + std::to_string(index));
        ExpectTranslated(c, "HELP_DESC_" + std::to_string(index));
    }
    for (int index : Indices(c, "SingleModeData"))
        ExpectTranslated(c, "UI_SingleMode_" + std::to_string(index));
    for (int index : Indices(c, "PackageData")) {
        ExpectTranslated(c, "PACKAGE_TITLE_" + std::to_string(index));
        ExpectTranslated(c, "PACKAGE_DESC_" + std::to_string(index));
    }
    for (int i = 0; i < kLanguageCount; ++i)
        ExpectTranslated(c, "UI_LanguageType_" + EnumName(static_cast<LanguageType>(i)));
    // Menu rows carry their string keys directly in title and message; an absent field becomes an
    // empty key and is reported as missing.
    for (const auto& row : Rows(c, "MenuLimitedData")) {
        ExpectTranslated(c, row.value("title", std::string()));
        ExpectTranslated(c, row.value("message", std::string()));
    }
}

TEST_F(ContentTest, EveryComputerRivalNameIsAKeyWithADistinctNameInEveryLanguage) {
    REQUIRE_CONTENT(c);
    const MultiAIManager ai;
    ASSERT_EQ(ai.aiPlayerNames.size(), 60u);
    for (const std::string& key : ai.aiPlayerNames)
        ExpectTranslated(c, key);
    // A duel never pits the player against two rivals who read alike in English, nor against a key.
    std::set<std::string> english;
    for (const std::string& key : ai.aiPlayerNames) {
        auto it = c.strings.find(key);
        // The loop above has already reported a missing key, so it is skipped here to avoid a
        // second failure.
        if (it == c.strings.end()) continue;
        const std::string name = it->second.value("English", "");
        // insert returns false in second when the name is already in the set, which exposes two
        // keys with the same English name.
        EXPECT_TRUE(english.insert(name).second) << key << ": \"" << name << "\" twice";
        for (int i = 0; i < kLanguageCount; ++i) {
            const std::string text = it->second.value(EnumName(static_cast<LanguageType>(i)), "");
            EXPECT_EQ(text.find('_'), std::string::npos) << key << " reads as a key: " << text;
            // Looks for a backslash followed by the letter n, as written in the data, not for a
            // real line break.
            EXPECT_EQ(text.find("\\n"), std::string::npos) << key << " breaks its line";
        }
    }
}

TEST_F(ContentTest, EveryStringKeyQuotedInTheSourceExists) {
    REQUIRE_CONTENT(c);
    // The closing quote is part of the pattern, so only a whole literal matches, and the group
    // holds the key without quotes. The pattern itself contains a bracket followed by a quote,
    // which is why the raw string needs its own delimiter.
    const std::regex quotedKey(R"re("((?:UI|SYSTEM_MSG)_[A-Za-z0-9_]+)")re");
    std::filesystem::path src = std::filesystem::path(RR_TESTS_DIR).parent_path() / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
    int found = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(src)) {
        std::string extension = file.path().extension().string();
        if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        // The iterator keeps positions inside this string, so the text must live in a named
        // variable for the whole loop.
        std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), quotedKey), end; it != end; ++it) {
            std::string key = (*it)[1].str();
            if (key.back() == '_') continue;  // a prefix completed at run time ("UI_SingleMode_" + index)
            ++found;
            // A key may come from the main table or from the boot table; one of them is enough.
            EXPECT_TRUE(c.strings.count(key) > 0 || c.localKeys.count(key) > 0)
                << "\"" << key << "\" (" << file.path().lexically_relative(src).string()
                << ") is in no string table";
        }
    }
    // Puts the number of checked keys into the test report, which shows whether the scan really
    // found any.
    RecordProperty("quotedKeys", found);
}

}  // namespace rr::test
