/*
 * Checks the preference store against real files: what one Preferences object saves, a second one
 * must read back. Apart from the plain round trip, the tests cover unsaved changes, a truncated
 * file and a writer process killed while it is saving. Each test works in a directory obtained
 * from FreshDir and goes through separate store objects, so the values it checks have to come from
 * disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Preferences;

TEST(PreferenceStore, RoundTripsEachKindAndDefaultsForMissingOrOtherKind) {
    auto dir = FreshDir("prefs");
    {
        // The block ends this store's life before the next one loads.
        Preferences prefs(dir / "prefs.json");
        prefs.Load();
        prefs.SetString("name", "Sniper \"one\"\n");
        prefs.SetInt("gold", -42);
        prefs.SetFloat("volume", 0.1f);
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(dir / "prefs.json");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetString("name"), "Sniper \"one\"\n");
    EXPECT_EQ(again.GetInt("gold"), -42);
    // Compared exactly, so the stored text must carry enough digits to restore the same float.
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetInt("name", 7), 7);  // a text entry read as an int gives the default
    EXPECT_EQ(again.GetString("missing", "x"), "x");
    again.DeleteKey("gold");
    EXPECT_FALSE(again.HasKey("gold"));
}

TEST(PreferenceStore, UnsavedChangesAreNotOnDisk) {
    auto dir = FreshDir("prefs");
    Preferences prefs(dir / "prefs.json");
    prefs.SetInt("a", 1);
    // The first store is still alive and holds the key, so a shared or early write would show up
    // here.
    Preferences other(dir / "prefs.json");
    other.Load();
    EXPECT_FALSE(other.HasKey("a"));
}

TEST(PreferenceStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    auto dir = FreshDir("prefs");
    {
        std::ofstream out(dir / "prefs.json");
        // Leaving the block closes the stream, which flushes the text before Load reads it.
        out << "{\"format\": \"riflerange-prefs\", \"entries\": {\"a\": ";  // cut short
    }
    engine::LogCapture log;
    Preferences prefs(dir / "prefs.json");
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.entryCount(), 0);
    EXPECT_TRUE(log.Contains("damaged"));
    // Comparing rfind from position 0 with 0 is a starts-with test; the rest of the side file's
    // name is left open.
    int sideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) ++sideFiles;
    EXPECT_EQ(sideFiles, 1);
}

// A writer killed at any moment of a save leaves the old or the new store, never a broken one.
TEST(PreferenceStore, SurvivesAWriterKilledInTheMiddleOfASave) {
    auto dir = FreshDir("prefs-kill");
    auto file = dir / "prefs.json";
    {
        Preferences prefs(file);
        // A complete store must exist before the first round, since a child may be killed before
        // its first save. Generation 0 follows the child's formula: 20000 letters 'a'.
        prefs.SetInt("generation", 0);
        prefs.SetString("payload", std::string(20000, 'a'));
        ASSERT_TRUE(prefs.Save());
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        // fork returns -1 on failure. Stopping here matters, because kill with pid -1 would signal
        // every process this one may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(file);
            prefs.Load();
            // The loop has no exit, so the child never runs on into the test code below. Length
            // and letter both follow from the generation: 27 gives 20027 times 'b', so a mix of
            // two saves can be recognized.
            for (int generation = 1;; ++generation) {
                prefs.SetInt("generation", generation);
                prefs.SetString("payload", std::string(20000 + generation % 5000,
                                                       static_cast<char>('a' + generation % 26)));
                prefs.Save();
            }
        }
        // Let the child get well into its saves, then kill it without warning.
        usleep(2000 + random() % 15000);
        kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it is gone before the file is read.
        waitpid(child, &status, 0);

        engine::LogCapture log;
        Preferences reread(file);
        ASSERT_TRUE(reread.Load()) << "round " << round << " left a damaged store";
        ASSERT_TRUE(reread.HasKey("generation"));
        int generation = reread.GetInt("generation");
        std::string payload = reread.GetString("payload");
        // Number and payload must come from the same save. Generation 5003, for example, needs
        // 20003 letters 'l', since 5003 % 26 is 11.
        EXPECT_EQ(payload.size(), 20000u + static_cast<unsigned>(generation % 5000));
        EXPECT_EQ(payload.find_first_not_of(static_cast<char>('a' + generation % 26)), std::string::npos);
    }
}

}  // namespace
}  // namespace rr::test
