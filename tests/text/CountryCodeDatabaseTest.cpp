/*
 * Checks loading the country table and looking up flags by two-letter code. Most tests choose a
 * fixture folder and let Initialize read the file from there, while one passes JSON directly and
 * one goes through the session start. The table is reached through static calls and outlives a
 * test, so tests that depend on an empty or a filled table set that up first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"
#include "text/CountryCodeDatabase.h"
#include "text/TextComponents.h"

namespace rr::test {

namespace {

class CountryCodeDatabaseTest : public EngineTest {
  protected:
    // The assets folder is static too, and would otherwise still point at these fixtures in the
    // next test.
    ~CountryCodeDatabaseTest() override { engine::Paths::SetAssetsDir({}); }
    void UseFixtures(const char* folder = "") {
        engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "text" / "fixtures" / folder);
    }
};

}  // namespace

TEST_F(CountryCodeDatabaseTest, FlagsAreFoundIgnoringCase) {
    UseFixtures();
    // The capture must exist before Initialize runs, or the start line would be missed.
    engine::LogCapture log;
    ASSERT_TRUE(CountryCodeDatabase::Initialize());
    EXPECT_TRUE(log.Contains("Start CountryCodeData. Total Count [3] (Data/countryCode)"));
    EXPECT_TRUE(log.Contains("Complete CountryCodeData. Total Count [3] (Data/countryCode)."));
    // Lookup ignores case, so "jP" finds flag_jp. Unknown, empty and too short codes, and the word
    // "none" itself, give "none".
    struct Case {
        const char* code;
        const char* sprite;
    } cases[] = {{"KR", "flag_kr"}, {"kr", "flag_kr"}, {"jP", "flag_jp"}, {"zz", "none"},
                 {"", "none"},      {"none", "none"},  {"K", "none"}};
    for (const Case& c : cases)
        EXPECT_EQ(CountryCodeDatabase::GetNationalFlagName(c.code), c.sprite) << c.code;
    const CountryCodeData* us = CountryCodeDatabase::GetCountryCodeData("us");
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->nCode, 840);
    EXPECT_EQ(us->name, "United States of America");
}

TEST_F(CountryCodeDatabaseTest, MalformedFileIsReportedAndLeavesAnEmptyTable) {
    UseFixtures();
    // A good table is loaded first, so the empty table at the end shows that the failed load
    // cleared it.
    ASSERT_TRUE(CountryCodeDatabase::Initialize());
    UseFixtures("broken");
    // The engine keeps its resource root, so read the broken file through a fresh engine.
    engine::Engine other;
    engine::LogCapture log;
    EXPECT_FALSE(CountryCodeDatabase::Initialize());
    EXPECT_TRUE(log.Contains("Data/iso3166-1: not valid JSON"));
    EXPECT_EQ(CountryCodeDatabase::GetNationalFlagName("KR"), "none");
    EXPECT_TRUE(CountryCodeDatabase::countries().empty());
}

TEST_F(CountryCodeDatabaseTest, TableNestedTooDeepIsRefusedWithTheFile) {
    UseFixtures("deep");
    engine::LogCapture log;
    EXPECT_FALSE(CountryCodeDatabase::Initialize());
    EXPECT_TRUE(log.Contains("Data/iso3166-1: refused: arrays and objects nest deeper than 64 levels"));
    EXPECT_TRUE(CountryCodeDatabase::countries().empty());
}

TEST_F(CountryCodeDatabaseTest, BadEntriesAreNamedAndSkipped) {
    engine::LogCapture log;
    // One bad entry is enough for a false result, yet the good ones stay usable. Entries count
    // from 0: entry 1 has its number as a string, entry 2 lacks spriteName.
    EXPECT_FALSE(CountryCodeDatabase::Initialize(nlohmann::json::parse(R"({"countryCode": [
        {"nCode": 410, "name": "Korea", "a2Code": "KR", "spriteName": "flag_kr"},
        {"nCode": "392", "name": "Japan", "a2Code": "JP", "spriteName": "flag_jp"},
        {"nCode": 840, "name": "USA", "a2Code": "US"}]})"),
                                                 "Data/iso3166-1"));
    EXPECT_TRUE(log.Contains("Data/iso3166-1: countryCode[1]: \"nCode\""));
    EXPECT_TRUE(log.Contains("Data/iso3166-1: countryCode[2]: \"spriteName\""));
    EXPECT_EQ(CountryCodeDatabase::GetNationalFlagName("kr"), "flag_kr");
    EXPECT_EQ(CountryCodeDatabase::GetNationalFlagName("jp"), "none");
}

TEST_F(CountryCodeDatabaseTest, SessionStartLoadsTheTable) {
    UseFixtures();
    RegisterCoreComponents();
    RegisterTextComponents();
    engine.preferences().SetString("Language", "English");
    // Empties the table, so the flag found at the end can only come from the session start.
    CountryCodeDatabase::Initialize(nlohmann::json::object(), "empty");
    ASSERT_EQ(CountryCodeDatabase::GetNationalFlagName("KR"), "none");
    // Called for its side effect: creating the session loads the country table from the fixtures.
    GameManager::Instance();
    EXPECT_EQ(CountryCodeDatabase::GetNationalFlagName("KR"), "flag_kr");
}

}  // namespace rr::test
