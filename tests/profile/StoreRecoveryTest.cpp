/*
 * Checks what happens when the preference store or the profile inside it cannot be read at start.
 * Each test saves or plants entries, damages one thing, then loads a profile and looks at three
 * results: the values in use, the notices the store hands out, and the side copies left beside the
 * store file. TakeNotices empties the list as it returns it, so tests call it after their setup to
 * drop notices that do not belong to the load under test. A damaged setting must not cost the
 * profile, and an unreadable profile must survive in a copy.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Preferences.h"
#include "profile/Prefs.h"
#include "profile/ProfileFixture.h"
#include "profile/StoreTestHelpers.h"

namespace rr::test {
namespace {

using engine::StoreNotice;

class StoreRecoveryTest : public ProfileTest {
  protected:
    StoreRecoveryTest() { Prefs::Initialize(); }

    engine::Preferences& store() { return engine.preferences(); }

    // A profile saved by a build with other store keys: a hashed entry name holding a cipher text.
    void PlantForeignProfile(const std::string& name) {
        // A fixed pattern keeps runs repeatable; the cast wraps at 256, so i = 7 gives 270 and is
        // stored as 14.
        std::vector<std::uint8_t> cipher(64);
        for (std::size_t i = 0; i < cipher.size(); ++i)
            cipher[i] = static_cast<std::uint8_t>(i * 37 + 11);
        store().SetString(name, SecurityPlayerPrefs::ToBase64(cipher));
        ASSERT_TRUE(store().Save());
    }

    void SaveProgress() {
        // Init comes first because it writes the starter values, which would overwrite the level
        // and gold set below.
        user().Init();
        user().level = 7;
        user().gold = 1234;
        user().currentStageIndex = 4;
        user().SaveData();
        Prefs::SetBoolean(PrefsKeys::SettingBGM, false);
        Prefs::SetString(PrefsKeys::Language, "German");
    }

    // Replaces the store file on disk, then has the store read it again as a new start would.
    void RewriteAndReload(const nlohmann::json& document) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(store().file(), std::ios::binary) << document.dump();
        store().Load();
        // A fresh object drops the values held in memory; what the tests then read must have come
        // from disk.
        Common::mainUserInfo = std::make_shared<UserInfo>();
        user().LoadData();
    }

    std::string SideCopyText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(StoreRecoveryTest, AProfileWrittenWithOtherKeysIsKeptAsideAndToldOnce) {
    const std::string foreign = "0123456789abcdef0123456789abcdef";
    PlantForeignProfile(foreign);
    // Clears whatever planting the entry may have reported, so the count of one below belongs to
    // LoadData alone.
    store().TakeNotices();

    user().LoadData();
    EXPECT_EQ(user().level, 1);  // this build's keys find no profile of their own
    auto notices = store().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::UnreadableProfile);
    ASSERT_FALSE(notices[0].file.empty());
    EXPECT_NE(SideCopyText(notices[0].file).find(foreign), std::string::npos)
        << "the copy holds the old profile";

    // Kept aside, it no longer sits unseen in the store, and the next start has nothing more to tell.
    EXPECT_FALSE(RawStoreEntries().contains(foreign));
    const int copies = DamagedSideFiles();
    // Simulates a second start. Since the foreign entry has left the store, neither a notice nor
    // another side copy may appear.
    store().Load();
    Common::mainUserInfo = std::make_shared<UserInfo>();
    user().LoadData();
    EXPECT_TRUE(store().TakeNotices().empty());
    EXPECT_EQ(DamagedSideFiles(), copies);
}

TEST_F(StoreRecoveryTest, AForeignProfileBesideOursIsReportedAndOursStillLoads) {
    SaveProgress();
    PlantForeignProfile("fedcba9876543210fedcba9876543210");
    store().TakeNotices();
    Common::mainUserInfo = std::make_shared<UserInfo>();
    // The foreign entry must not shadow our own: progress loads normally, yet the other profile is
    // still reported once.
    user().LoadData();
    EXPECT_EQ(user().level, 7);
    EXPECT_EQ(user().gold, 1234);
    auto notices = store().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::UnreadableProfile);
}

TEST_F(StoreRecoveryTest, ADamagedProfileEntryIsToldWithItsCopy) {
    SaveProgress();
    std::string name = SecurityPlayerPrefs::EntryName(UserInfo::saveKey);
    std::string altered = store().GetString(name);
    // Switching between Q and R guarantees a real change whatever stood there, while the text
    // stays within the base64 alphabet, so the damage lies in the content.
    altered[10] = altered[10] == 'Q' ? 'R' : 'Q';
    store().SetString(name, altered);
    ASSERT_TRUE(store().Save());
    store().TakeNotices();
    Common::mainUserInfo = std::make_shared<UserInfo>();
    user().LoadData();
    auto notices = store().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::UnreadableProfile);
    EXPECT_NE(SideCopyText(notices[0].file).find(altered), std::string::npos);
}

// Every way of spoiling one setting entry costs only that entry: the profile keeps its progress.
TEST_F(StoreRecoveryTest, AnySpoiledSettingKeepsTheProfile) {
    SaveProgress();
    const nlohmann::json original = nlohmann::json::parse(RawStoreText());
    const std::string profileEntry = SecurityPlayerPrefs::EntryName(UserInfo::saveKey);
    // Covers a wrong value type under the tags s, i and f, an unknown tag, and entries that are no
    // object at all.
    const nlohmann::json spoilers[] = {nlohmann::json{{"s", 5}},   nlohmann::json{{"i", "x"}},
                                       nlohmann::json{{"f", "x"}}, nlohmann::json{{"q", 1}},
                                       nlohmann::json(nullptr),    nlohmann::json::array({1})};
    int cases = 0;
    for (const auto& [name, value] : original["entries"].items()) {
        if (name == profileEntry) continue;
        for (const nlohmann::json& spoiler : spoilers) {
            // Copies the undamaged document for each spoiler, so just one setting is bad at a time
            // and earlier damage cannot pile up.
            nlohmann::json document = original;
            document["entries"][name] = spoiler;
            RewriteAndReload(document);
            ASSERT_EQ(user().level, 7) << name << " = " << spoiler.dump();
            ASSERT_EQ(user().gold, 1234) << name << " = " << spoiler.dump();
            ASSERT_EQ(user().currentStageIndex, 4);
            ++cases;
        }
    }
    // Guards against a loop that passes by testing nothing: six spoilers on at least four settings
    // make 24 cases.
    EXPECT_GE(cases, 6 * 4) << "the store should hold several settings beside the profile";
}

TEST_F(StoreRecoveryTest, ANonTextFormatMemberIsADamagedStoreNotAnAbort) {
    SaveProgress();
    nlohmann::json document = nlohmann::json::parse(RawStoreText());
    // A number where text belongs. The file is still valid JSON, so the loader has to notice the
    // wrong type itself and start afresh with level 1.
    document["format"] = 302;
    RewriteAndReload(document);
    EXPECT_EQ(user().level, 1);
    auto notices = store().TakeNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::DamagedStore);
    EXPECT_NE(SideCopyText(notices[0].file).find("302"), std::string::npos);
}

}  // namespace
}  // namespace rr::test
