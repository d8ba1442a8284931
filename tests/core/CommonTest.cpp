/*
 * Checks how the game language is chosen and how resources are loaded by path. The language tests
 * follow the choice from the inside out: a locale code maps to a language, the environment
 * variables yield that code, and GetSystemLanguage puts the stored "Language" preference ahead of
 * both. The last test loads a text, a prefab and a missing path from a fixture folder.
 */
#include <gtest/gtest.h>

#include "core/Common.h"
#include "core/ScopedEnv.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"

namespace rr::test {

using CommonLanguageTest = EngineTest;
using CommonResourceTest = EngineTest;

// Both "-" and "_" are accepted, and an encoding suffix such as ".UTF-8" does not matter. Chinese
// needs the region as well, since zh_TW and zh_HK give Traditional but zh_CN gives Simplified. A
// language without an entry, such as nl, and an empty code fall back to English.
TEST(Common, DeviceLanguageComesFromTheCodePrefix) {
    struct Case {
        const char* code;
        LanguageType language;
    } cases[] = {
        {"zh-TW", LanguageType::Chinese_Traditional},
        {"zh_TW.UTF-8", LanguageType::Chinese_Traditional},
        {"zh_HK", LanguageType::Chinese_Traditional},
        {"zh_CN", LanguageType::Chinese_Simplified},
        {"zh_CN.UTF-8", LanguageType::Chinese_Simplified},
        {"zh-CN", LanguageType::Chinese_Simplified},
        {"in_ID", LanguageType::Indonesian},
        {"id_ID.UTF-8", LanguageType::Indonesian},
        {"nl", LanguageType::English},
        {"nl_NL.UTF-8", LanguageType::English},
        {"ko_KR.UTF-8", LanguageType::Korean},
        {"ja_JP", LanguageType::Japanese},
        {"pt_BR", LanguageType::Portuguese},
        {"es_MX", LanguageType::Spanish},
        {"fr_CA", LanguageType::French},
        {"de_AT", LanguageType::German},
        {"it_IT", LanguageType::Italian},
        {"ru_RU", LanguageType::Russian},
        {"th_TH", LanguageType::Thai},
        {"tr_TR", LanguageType::Turkish},
        {"vi_VN", LanguageType::Vietnamese},
        {"hi_IN", LanguageType::Hindi},
        {"en_GB", LanguageType::English},
        {"", LanguageType::English},
        {"in", LanguageType::English},  // only "in_ID" is the old code for Indonesian
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::LanguageFromCode(c.code), c.language) << "\"" << c.code << "\"";
}

TEST(Common, DeviceLanguageCodeFollowsTheLocaleVariables) {
    struct Case {
        // The variables are listed from strongest to weakest. This one may hold a colon-separated
        // list, of which the first entry counts: "fr_FR:en_US" gives "fr_FR".
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    } cases[] = {
        {"fr_FR:en_US", "de_DE.UTF-8", nullptr, "ko_KR.UTF-8", "fr_FR"},
        {nullptr, "de_DE.UTF-8", "ja_JP", "ko_KR.UTF-8", "de_DE.UTF-8"},
        {"", "", "ja_JP", "ko_KR.UTF-8", "ja_JP"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh_CN.UTF-8"},
        {nullptr, nullptr, nullptr, "C", ""},
        {nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, "POSIX", nullptr, "ko_KR", ""},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Locale(c.language, c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(Common::DeviceLanguageCode(), c.code) << (c.lang ? c.lang : "(no LANG)");
    }
    ScopedEnv env;
    env.Locale(nullptr, nullptr, nullptr, "C");
    EXPECT_EQ(Common::GetDeviceLang(), LanguageType::English);
    EXPECT_EQ(Common::GetDeviceLangByAds(), "en");
    // The three stronger variables are unset, so changing LANG alone is enough to change the
    // result.
    env.Set("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(Common::GetDeviceLang(), LanguageType::Portuguese);
    EXPECT_EQ(Common::GetDeviceLangByAds(), "pt");
}

TEST_F(CommonLanguageTest, FirstRunTakesTheDeviceLanguageAndSavesIt) {
    ScopedEnv env;
    env.Locale(nullptr, nullptr, nullptr, "ko_KR.UTF-8");
    EXPECT_EQ(Common::GetSystemLanguage(), LanguageType::Korean);
    EXPECT_EQ(engine.preferences().GetString("Language"), "Korean");
    EXPECT_FALSE(engine.preferences().dirty());  // written through to the store

    // The stored choice wins over the device on every later run.
    env.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(Common::GetSystemLanguage(), LanguageType::Korean);
    // Changing the entry takes effect on the next call, so the language must be read from the
    // preferences each time and not remembered from the first call.
    engine.preferences().SetString("Language", "Thai");
    EXPECT_EQ(Common::GetSystemLanguage(), LanguageType::Thai);
}

// An unknown name is treated like a missing entry: the device language is used and also replaces
// the bad text in the preferences.
TEST_F(CommonLanguageTest, DamagedLanguageEntryFallsBackToTheDevice) {
    ScopedEnv env;
    env.Locale(nullptr, nullptr, nullptr, "de_DE.UTF-8");
    engine.preferences().SetString("Language", "Klingon");
    EXPECT_EQ(Common::GetSystemLanguage(), LanguageType::German);
    EXPECT_EQ(engine.preferences().GetString("Language"), "German");
}

TEST_F(CommonResourceTest, ResourceLoadGivesTheResourceOfTheAskedKind) {
    engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "core" / "fixtures");
    LoadedResource text = Common::ResourceLoad("Data/note", ResourceFileType::Text, true);
    LoadedResource prefab = Common::ResourceLoad("Prefabs/Marker");
    LoadedResource missing = Common::ResourceLoad("Prefabs/Nothing");
    // The assets folder is shared by the whole process, so it is put back before the first ASSERT.
    // A failing ASSERT leaves the test at once and would otherwise pass the fixture folder on to
    // later tests.
    engine::Paths::SetAssetsDir({});
    ASSERT_TRUE(text.text.has_value());
    EXPECT_EQ(*text.text, "hello\n");
    ASSERT_NE(prefab.prefab, nullptr);
    EXPECT_EQ(prefab.prefab->name(), "Marker");
    // A path that leads to nothing gives a result that tests as false.
    EXPECT_FALSE(missing);
    Common::ResourceUnload("Prefabs/Marker");  // nothing cached: a no-op that must not disturb anything
    EXPECT_NE(Common::ResourceLoad("Prefabs/Marker").prefab, nullptr);
}

}  // namespace rr::test
