/*
 * Checks the main and the local string tables: the choice of column, the English fallback, the
 * placeholder for unknown keys and the reports on bad data. Main-table tests pass kData straight
 * to Initialize, while local-table tests read files from a fixture folder. Both tables and the
 * assets folder are static, so the fixture's destructor resets all three and each test starts from
 * nothing.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"
#include "text/LocalStringDatabase.h"
#include "text/StringDatabase.h"

namespace rr::test {

namespace {

// Seven entries, counted from 0: entries 3 and 4 share a key, entry 5 has no key, and entry 6 has
// a number where its Korean text belongs and no English.
const nlohmann::json kData = nlohmann::json::parse(R"({
  "languageData": [
    {"StrKey": "UI_Title", "English": "Rifle Range", "Korean": "사격장", "Chinese_Traditional": "射擊場"},
    {"StrKey": "UI_Two_Lines", "English": "First\\nSecond", "Korean": "첫째\\n둘째"},
    {"StrKey": "UI_English_Only", "English": "Only English"},
    {"StrKey": "UI_Twice", "English": "old", "Korean": "옛"},
    {"StrKey": "UI_Twice", "English": "new", "Korean": "새"},
    {"English": "no key"},
    {"StrKey": "UI_No_Text", "Korean": 5}
  ]
})");

class StringDatabaseTest : public EngineTest {
  protected:
    StringDatabaseTest() { RegisterCoreComponents(); }
    ~StringDatabaseTest() override {
        StringDatabase::Clear();
        LocalStringDatabase::Clear();
        engine::Paths::SetAssetsDir({});
    }
};

}  // namespace

TEST_F(StringDatabaseTest, TextsComeFromTheChosenColumnWithEnglishAsFallback) {
    struct Case {
        LanguageType language;
        const char* key;
        const char* text;
    } cases[] = {
        {LanguageType::Korean, "UI_Title", "사격장"},
        {LanguageType::Chinese_Traditional, "UI_Title", "射擊場"},
        {LanguageType::English, "UI_Title", "Rifle Range"},
        {LanguageType::Hindi, "UI_Title", "Rifle Range"},           // no Hindi column
        {LanguageType::Korean, "UI_English_Only", "Only English"},  // no Korean column
        {LanguageType::Korean, "UI_Two_Lines", "첫째\n둘째"},       // "\n" in the file is a line break
        {LanguageType::English, "UI_Two_Lines", "First\nSecond"},
        {LanguageType::Korean, "UI_Twice", "새"},  // a later entry replaces an earlier one
        {LanguageType::Korean, "UI_Missing", "[STRING]"},
        {LanguageType::Korean, "UI_No_Text", "[STRING]"},  // neither its column nor English: skipped
    };
    // Every pass loads the whole table again in its own language, so the order of the cases does
    // not matter.
    for (const Case& c : cases) {
        ASSERT_TRUE(StringDatabase::Initialize(kData, c.language));
        EXPECT_EQ(StringDatabase::GetString(c.key), c.text) << EnumName(c.language) << " " << c.key;
    }
}

TEST_F(StringDatabaseTest, UnknownKeyGivesAPlaceholderOrTheKeyItself) {
    // Holds because the fixture clears the table after each test.
    EXPECT_EQ(StringDatabase::GetString("UI_Title"), "[STRING]");  // before any table is loaded
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::English));
    EXPECT_EQ(StringDatabase::GetString("SYSTEM_MSG_Unknown"), "[STRING]");
    // This lookup hands back its argument when the key is unknown, so a caller can pass either a
    // key or plain text.
    EXPECT_EQ(StringDatabase::GetStringOrOrgString("SYSTEM_MSG_Unknown"), "SYSTEM_MSG_Unknown");
    EXPECT_EQ(StringDatabase::GetStringOrOrgString("UI_Title"), "Rifle Range");
}

TEST_F(StringDatabaseTest, BrokenEntriesAreReportedAndSkipped) {
    engine::LogCapture log;
    // Broken entries do not make the load fail here, unlike in the country table, where one bad
    // entry gives false.
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::Korean));
    EXPECT_TRUE(log.Contains("entry 5: \"StrKey\" is missing"));
    // The number 5 does not count as text, so this entry has neither the chosen column nor the
    // fallback.
    EXPECT_TRUE(log.Contains("(\"UI_No_Text\"): neither \"Korean\" nor \"English\""));
    EXPECT_TRUE(log.Contains("Start LanguageData. Total Count [7] (Data/LanguageData)"));
    // The start line counts raw entries and this one counts usable keys: 7, less one without a
    // key, one without text and one duplicate, gives 4.
    EXPECT_TRUE(log.Contains("Complete LanguageData. Total Count [4] (Data/LanguageData)."));
    EXPECT_EQ(StringDatabase::count(), 4);
}

TEST_F(StringDatabaseTest, MissingTableFailsAndLeavesNoTexts) {
    // A good table comes first, so the placeholder below shows that a failed load also removes the
    // old texts.
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::English));
    engine::LogCapture log;
    EXPECT_FALSE(StringDatabase::Initialize(nlohmann::json::object(), LanguageType::English));
    // The second kind of failure: the member is present but is a string, not a list of entries.
    // The call above has no such member at all.
    EXPECT_FALSE(StringDatabase::Initialize(nlohmann::json{{"languageData", "nope"}}, LanguageType::English));
    EXPECT_EQ(StringDatabase::GetString("UI_Title"), "[STRING]");
    EXPECT_TRUE(log.Contains("\"languageData\""));
}

TEST_F(StringDatabaseTest, MainTableUsesTheSessionLanguage) {
    // Must be set before anything creates the session, which takes its language from this
    // preference.
    engine.preferences().SetString("Language", "Korean");
    // Without a language argument, Initialize uses the session's language, here Korean.
    ASSERT_TRUE(StringDatabase::Initialize(kData));
    EXPECT_EQ(GameManager::Instance()->defalutLanguage, LanguageType::Korean);
    EXPECT_EQ(StringDatabase::GetString("UI_Title"), "사격장");
}

TEST_F(StringDatabaseTest, LocalTableLoadsFromItsResource) {
    engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "text" / "fixtures");
    engine::LogCapture log;
    // The assets folder is set above first, since this call reads the table from there.
    ASSERT_TRUE(LocalStringDatabase::Initialize(LanguageType::Japanese));
    // The progress lines say Data/locallanguageData, while the failure lines in the tests below
    // say Data/localString. Both texts are compared as written.
    EXPECT_TRUE(log.Contains("Start LanguageData. Total Count [2] (Data/locallanguageData)"));
    EXPECT_EQ(LocalStringDatabase::GetString("Intro_Loading1"), "読み込み中...");
    // A Japanese load gives English text for this key, with its line break in place.
    EXPECT_EQ(LocalStringDatabase::GetString("Intro_Loading2"), "Checking data\nPlease wait");
    EXPECT_EQ(LocalStringDatabase::GetString("Intro_Loading9"), "[STRING]");
    EXPECT_EQ(LocalStringDatabase::GetStringOrOrgString("Intro_Loading9"), "Intro_Loading9");
    // The two tables are separate.
    EXPECT_EQ(StringDatabase::GetString("Intro_Loading1"), "[STRING]");
}

TEST_F(StringDatabaseTest, LocalTableNestedTooDeepIsRefusedWithTheFile) {
    engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "text" / "fixtures" / "deep");
    engine::LogCapture log;
    EXPECT_FALSE(LocalStringDatabase::Initialize(LanguageType::English));
    EXPECT_TRUE(log.Contains("Data/localString: refused: arrays and objects nest deeper than 64 levels"));
    // After a refused load the lookup still answers, with the placeholder.
    EXPECT_EQ(LocalStringDatabase::GetString("Intro_Loading1"), "[STRING]");
}

TEST_F(StringDatabaseTest, LocalTableWithoutItsFileFails) {
    engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "text" / "fixtures" / "broken");
    engine::LogCapture log;
    EXPECT_FALSE(LocalStringDatabase::Initialize(LanguageType::English));
    // Only the resource name is compared here, so the wording of the failure may change.
    EXPECT_TRUE(log.Contains("Data/localString"));
    EXPECT_EQ(LocalStringDatabase::GetString("Intro_Loading1"), "[STRING]");
}

}  // namespace rr::test
