/*
 * Checks the settings store, which keeps three raw entries per setting: the value under the
 * enumerator's name, a check, and the index of the salt word the check was made with. The tests
 * write through Prefs, then read or alter the raw entries through store(). A value that doesn't
 * match its check reads as the caller's default, and GetBoolean also stores that default.
 */
#include "profile/Prefs.h"

#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "profile/EncryptedPlayerPrefs.h"
#include "profile/StoreTestHelpers.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

class PrefsTest : public EngineTest {
  protected:
    PrefsTest() { Prefs::Initialize(); }
    // Raw access below Prefs: writes made here leave the check and the salt index untouched, which
    // is how the tests imitate outside edits.
    engine::Preferences& store() { return engine.preferences(); }
};

TEST_F(PrefsTest, EntryNamesAreTheEnumeratorNames) {
    EXPECT_EQ(Prefs::KeyName(PrefsKeys::ReviewPopupShowCount), "ReviewPopupShowCount");
    EXPECT_EQ(Prefs::KeyName(PrefsKeys::is_GDPR_EU_Country), "is_GDPR_EU_Country");
    Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 3);
    EXPECT_EQ(store().GetInt("ReviewPopupShowCount"), 3);
    EXPECT_TRUE(store().HasKey("ReviewPopupShowCount_encryption_check"));
    // The default of -1 makes a missing index fail the lower bound. There are five salt words, so
    // 0 to 4 are valid.
    int used = store().GetInt("ReviewPopupShowCount_used_key", -1);
    EXPECT_GE(used, 0);
    EXPECT_LT(used, 5);
}

TEST_F(PrefsTest, ValuesEditedOutsideTheGameReadAsTheDefault) {
    Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 3);
    Prefs::SetString(PrefsKeys::Language, "Korean");
    Prefs::SetFloat(PrefsKeys::TriggerValues, 0.75f);
    // The defaults differ from the stored values, so a fallback can't pass for a successful read.
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0), 3);
    EXPECT_EQ(Prefs::GetString(PrefsKeys::Language, "English"), "Korean");
    EXPECT_EQ(Prefs::GetFloat(PrefsKeys::TriggerValues, 0.0f), 0.75f);

    // The check entries still belong to the old values: 9 is now compared with the check made for
    // 3. For the string a single trailing space is enough to fail.
    store().SetInt("ReviewPopupShowCount", 9);
    store().SetString("Language", "Korean ");
    store().SetFloat("TriggerValues", 0.5f);
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0), 0);
    EXPECT_EQ(Prefs::GetString(PrefsKeys::Language, "English"), "English");
    EXPECT_EQ(Prefs::GetFloat(PrefsKeys::TriggerValues, 0.0f), 0.0f);
}

TEST_F(PrefsTest, MissingOrTamperedCheckEntriesReadAsTheDefault) {
    struct Case {
        const char* what;
        std::function<void(engine::Preferences&)> tamper;
    } cases[] = {
        {"check missing", [](auto& s) { s.DeleteKey("ReviewPopupShowCount_encryption_check"); }},
        {"check edited",
         [](auto& s) { s.SetString("ReviewPopupShowCount_encryption_check", std::string(32, '0')); }},
        {"salt index out of range", [](auto& s) { s.SetInt("ReviewPopupShowCount_used_key", 5); }},
        {"salt index negative", [](auto& s) { s.SetInt("ReviewPopupShowCount_used_key", -1); }},
        {"other salt index",
         [](auto& s) {
             // Wraps within 0 to 4, for example 4 becomes 0, so the index stays valid and the
             // mismatch comes from the salt word alone.
             s.SetInt("ReviewPopupShowCount_used_key", (s.GetInt("ReviewPopupShowCount_used_key") + 1) % 5);
         }},
        {"value missing", [](auto& s) { s.DeleteKey("ReviewPopupShowCount"); }},
    };
    for (const auto& c : cases) {
        // Setting the value again renews all three entries, so one case's damage doesn't carry
        // over to the next.
        Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 3);
        c.tamper(store());
        // -7 is neither the stored value nor one a tamper step writes, so it can only come from
        // the default.
        EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, -7), -7) << c.what;
    }
}

TEST_F(PrefsTest, CheckIsKeyedMd5OfTypePrivateKeySaltWordAndValue) {
    Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 12);
    // The salt index is read back from the store, not assumed, because the expected check depends
    // on it. The number enters the check as its decimal text.
    int used = store().GetInt("ReviewPopupShowCount_used_key");
    EXPECT_EQ(store().GetString("ReviewPopupShowCount_encryption_check"),
              EncryptedPlayerPrefs::Check("int", used, "12"));
    // The same value under another type never shares its check.
    EXPECT_NE(EncryptedPlayerPrefs::Check("int", used, "12"),
              EncryptedPlayerPrefs::Check("string", used, "12"));
}

TEST_F(PrefsTest, GetBooleanWritesItsDefaultBackOnAFreshInstall) {
    EXPECT_TRUE(Prefs::GetBoolean(PrefsKeys::SettingBGM, true));
    EXPECT_EQ(store().GetString("SettingBGM"), "True");
    // Booleans are stored as the text True or False, so their check is made with the type
    // "string".
    int used = store().GetInt("SettingBGM_used_key");
    EXPECT_EQ(store().GetString("SettingBGM_encryption_check"),
              EncryptedPlayerPrefs::Check("string", used, "True"));
    // Now stored, so another default no longer matters.
    EXPECT_TRUE(Prefs::GetBoolean(PrefsKeys::SettingBGM, false));

    // A default of false is written back as well, not just true.
    EXPECT_FALSE(Prefs::GetBoolean(PrefsKeys::Vibrate, false));
    EXPECT_EQ(store().GetString("Vibrate"), "False");
}

TEST_F(PrefsTest, BooleansParseCaseInsensitivelyAndAnEditedOneIsReset) {
    // SetString gives this odd spelling a valid check, so the result depends on the parsing alone.
    // The default is true, so false must come from the text.
    Prefs::SetString(PrefsKeys::SettingSFX, "fALSE");
    EXPECT_FALSE(Prefs::GetBoolean(PrefsKeys::SettingSFX, true));
    Prefs::SetBoolean(PrefsKeys::SettingSFX, false);
    store().SetString("SettingSFX", "True");  // edited outside the game
    EXPECT_TRUE(Prefs::GetBoolean(PrefsKeys::SettingSFX, true));
    EXPECT_EQ(store().GetString("SettingSFX"), "True");
    // The edited text equals the default, so the two lines above would hold without a reset. This
    // read gives "True" only if the check was renewed too.
    EXPECT_EQ(Prefs::GetString(PrefsKeys::SettingSFX, ""), "True");  // written back with a valid check
}

TEST_F(PrefsTest, EachSetIsOnDiskWithItsCheck) {
    Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 4);
    Prefs::SetBoolean(PrefsKeys::isFirstPlay, false);
    Prefs::SetFloat(PrefsKeys::TriggerValues, 2.5f);
    // Nothing is waiting to be saved, so the sets wrote the store themselves and the raw entries
    // below can be read without an explicit save.
    EXPECT_FALSE(store().dirty());
    auto entries = RawStoreEntries();
    for (const char* name : {"ReviewPopupShowCount", "isFirstPlay", "TriggerValues"}) {
        EXPECT_TRUE(entries.contains(name)) << name;
        EXPECT_TRUE(entries.contains(std::string(name) + "_encryption_check")) << name;
        EXPECT_TRUE(entries.contains(std::string(name) + "_used_key")) << name;
    }
}

TEST_F(PrefsTest, DeleteRemovesTheValueAndBothCheckEntries) {
    Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 4);
    Prefs::Delete(PrefsKeys::ReviewPopupShowCount);
    EXPECT_FALSE(store().HasKey("ReviewPopupShowCount"));
    EXPECT_FALSE(store().HasKey("ReviewPopupShowCount_encryption_check"));
    EXPECT_FALSE(store().HasKey("ReviewPopupShowCount_used_key"));
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 1), 1);
}

}  // namespace
}  // namespace rr::test
