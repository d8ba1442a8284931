/*
 * Checks that the preference store and the data folder lock cope with bad files, failed writes and
 * processes that die. The store tests put a prefs.json into a fresh folder, load it and compare
 * what the store reports: the entries left, the log, the notices and the side copies on disk.
 * Whatever would harm the test process itself, such as a size limit or a kill, happens in a forked
 * child, and the parent judges the outcome.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/DataDirLock.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::DataDirLock;
using engine::Preferences;
using engine::StoreNotice;

// The stream closes on return, so the text is in the file before a store opens it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Reads raw bytes for exact comparison. A file that cannot be opened reads as empty text.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// rfind from position 0 matches only at the start of the name. The folder is listed in no fixed
// order, so callers count the copies or expect exactly one.
std::vector<std::filesystem::path> SideCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> copies;
    for (const auto& item : std::filesystem::directory_iterator(dir))
        if (item.path().filename().string().rfind("prefs.json.damaged-", 0) == 0)
            copies.push_back(item.path());
    return copies;
}

// A store whose "entries" member holds a good entry on each side of the one under test.
std::string StoreWith(const std::string& entryJson) {
    // The entry is pasted in as it is, so it must be valid JSON by itself; otherwise the whole
    // store would fail to parse and not just this entry.
    return R"({"format": "riflerange-prefs", "version": 1, "entries": {"gold": {"i": 1234}, "bad": )" +
           entryJson + R"(, "name": {"s": "Ada"}}})";
}

// One bad input and its label for failure messages. MalformedEntry uses json as a single entry,
// MalformedTopLevel as the whole file.
struct BadEntry {
    const char* what;
    const char* json;
};

class MalformedEntry : public ::testing::TestWithParam<BadEntry> {};

TEST_P(MalformedEntry, IsDroppedAloneAndKeptInASideCopy) {
    auto dir = FreshDir("prefs-entry");
    WriteFile(dir / "prefs.json", StoreWith(GetParam().json));
    engine::LogCapture log;
    Preferences prefs(dir / "prefs.json");
    // False here does not mean an empty store: the good entries on both sides are kept.
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("gold"), 1234);
    EXPECT_EQ(prefs.GetString("name"), "Ada");
    EXPECT_FALSE(prefs.HasKey("bad"));
    EXPECT_TRUE(log.Contains("entry \"bad\" is malformed")) << GetParam().what;
    EXPECT_TRUE(log.Contains((dir / "prefs.json").string()));
    auto copies = SideCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(ReadFile(copies[0]).find("\"bad\""), std::string::npos)
        << "the dropped entry lives on in the copy";
    auto notices = prefs.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::DroppedEntries);
    // The notice names the side copy, not prefs.json, so the player can be told where the old data
    // went.
    EXPECT_EQ(notices[0].file, copies[0]);
}

// 30000000000 is above the 32-bit limit of 2147483647, and 1e300 is above the largest float, about
// 3.4e38. Both are valid JSON and must be refused by range.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, MalformedEntry,
                         ::testing::Values(BadEntry{"int holding text", R"({"i": "12"})"},
                                           BadEntry{"text holding a number", R"({"s": 5})"},
                                           BadEntry{"int holding a fraction", R"({"i": 1.5})"},
                                           BadEntry{"int beyond 32 bits", R"({"i": 30000000000})"},
                                           BadEntry{"float beyond float", R"({"f": 1e300})"},
                                           BadEntry{"unknown form", R"({"x": 1})"},
                                           BadEntry{"two forms", R"({"i": 1, "s": "a"})"},
                                           BadEntry{"bare number", "7"}, BadEntry{"null", "null"},
                                           BadEntry{"array", "[1, 2]"}));

class MalformedTopLevel : public ::testing::TestWithParam<BadEntry> {};

// With the outer shape wrong no entry can be trusted, so none is kept and the copy holds the old
// file byte for byte.
TEST_P(MalformedTopLevel, IsADamagedStoreKeptAsideNeverAnAbort) {
    auto dir = FreshDir("prefs-top");
    WriteFile(dir / "prefs.json", GetParam().json);
    engine::LogCapture log;
    Preferences prefs(dir / "prefs.json");
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.entryCount(), 0);
    EXPECT_TRUE(log.Contains((dir / "prefs.json").string() + " is damaged")) << GetParam().what;
    auto copies = SideCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), GetParam().json);
    auto notices = prefs.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::DamagedStore);
    // The new store may now be written: the old one is safe in its copy.
    prefs.SetInt("gold", 1);
    EXPECT_TRUE(prefs.Save());
}

// Only the last case is broken JSON. The others parse well but have the wrong shape.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, MalformedTopLevel,
    ::testing::Values(BadEntry{"an array", "[1, 2, 3]"},
                      BadEntry{"a number format", R"({"format": 7, "entries": {}})"},
                      BadEntry{"another format", R"({"format": "other", "entries": {}})"},
                      BadEntry{"no entries", R"({"format": "riflerange-prefs"})"},
                      BadEntry{"entries as an array", R"({"format": "riflerange-prefs", "entries": []})"},
                      BadEntry{"cut short", R"({"format": "riflerange-prefs", "entries": {"a": )"}));

TEST(PreferenceStore, AFailedSaveKeepsTheEntriesTellsOnceAndTheNextSaveRetries) {
    auto dir = FreshDir("prefs-fail");
    // The data folder is a file: nothing can be written below it.
    WriteFile(dir / "blocker", "not a folder");
    engine::LogCapture log;
    Preferences prefs(dir / "blocker" / "prefs.json");
    prefs.Load();
    prefs.SetInt("gold", 500);
    EXPECT_FALSE(prefs.Save());
    // Fails a second time on purpose, to show that the notice is not repeated.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.everFailedToSave());
    EXPECT_FALSE(prefs.lastSaveError().empty());
    // Still dirty after the failure, so a later save knows there is something to write.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("gold"), 500);
    auto notices = prefs.TakeNotices();
    ASSERT_EQ(notices.size(), 1u) << "told once per run, not once per save";
    EXPECT_EQ(notices[0].kind, StoreNotice::Kind::SaveFailed);
    EXPECT_EQ(notices[0].reason, prefs.lastSaveError());

    // Once the folder can be written again, the next save writes everything the game kept.
    std::filesystem::remove(dir / "blocker");
    // A real folder takes the place of the file under the same path, so the same store object can
    // now succeed.
    std::filesystem::create_directory(dir / "blocker");
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.lastSaveError().empty());
    // A second store reads from disk, which proves that the entry was written and not just
    // remembered.
    Preferences again(dir / "blocker" / "prefs.json");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("gold"), 500);
}

// A file-size limit makes the write fail like a full disk instead of killing the game with SIGXFSZ.
TEST(PreferenceStore, AFileSizeLimitIsAnOrdinaryWriteError) {
    auto dir = FreshDir("prefs-fsize");
    // The limit holds for a whole process and, once the hard limit is lowered, an ordinary process
    // cannot raise it again. A child keeps it away from the other tests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit {
            4096, 4096
        };
        setrlimit(RLIMIT_FSIZE, &limit);
        Preferences prefs(dir / "prefs.json");
        // Far more than the 4096 bytes allowed, so the write must hit the limit.
        prefs.SetString("payload", std::string(100000, 'a'));
        bool saved = prefs.Save();
        // Carries the verdict in the exit code; _exit skips the test framework's cleanup, which
        // belongs to the parent.
        _exit(!saved && !prefs.lastSaveError().empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The failed write must not leave a partial file under the real name.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
}

TEST(PreferenceStore, TempFilesOfDeadWritersAreRemovedAtLoad) {
    auto dir = FreshDir("prefs-temp");
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    // Once the child has been waited for, its process id belongs to no running writer.
    waitpid(gone, nullptr, 0);
    auto dead = dir / ("prefs.json.tmp-" + std::to_string(gone));
    // The parent process is still running, so its id stands for a live writer.
    auto alive = dir / ("prefs.json.tmp-" + std::to_string(getppid()));
    // This suffix is no process id, so nothing shows that its writer is dead and the file stays.
    auto other = dir / "prefs.json.tmp-notanumber";
    for (const auto& file : {dead, alive, other})
        WriteFile(file, "{}");
    Preferences prefs(dir / "prefs.json");
    prefs.Load();
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive)) << "a live writer's file is its own business";
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(PreferenceStore, SideCopiesAreBoundedToTheNewestTen) {
    auto dir = FreshDir("prefs-side");
    std::filesystem::path newest;
    // Four rounds more than the limit, each leaving one damaged file to be set aside. The last is
    // numbered kMaxSideCopies + 3, and its copy must be among those kept.
    for (int i = 0; i < Preferences::kMaxSideCopies + 4; ++i) {
        WriteFile(dir / "prefs.json", "damaged " + std::to_string(i));
        Preferences prefs(dir / "prefs.json");
        prefs.Load();
        auto notices = prefs.TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        newest = notices[0].file;
    }
    auto copies = SideCopies(dir);
    EXPECT_EQ(static_cast<int>(copies.size()), Preferences::kMaxSideCopies);
    ASSERT_TRUE(std::filesystem::exists(newest));
    EXPECT_EQ(ReadFile(newest), "damaged " + std::to_string(Preferences::kMaxSideCopies + 3));
}

// Both locks live in one process, so the lock must belong to its holder and not to the process.
// The refusal names the folder and the holder's process id, here our own.
TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    auto dir = FreshDir("lock");
    DataDirLock first;
    std::string message;
    ASSERT_EQ(first.Acquire(dir, message), DataDirLock::Result::Acquired) << message;
    DataDirLock second;
    EXPECT_EQ(second.Acquire(dir, message), DataDirLock::Result::HeldByOther);
    EXPECT_NE(message.find(dir.string()), std::string::npos);
    EXPECT_NE(message.find(std::to_string(getpid())), std::string::npos) << message;
    first.Release();
    EXPECT_EQ(second.Acquire(dir, message), DataDirLock::Result::Acquired) << message;
}

TEST(DataFolderLock, TheSystemReleasesTheLockOfAHolderThatDies) {
    auto dir = FreshDir("lock-dies");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        DataDirLock lock;
        std::string message;
        char ok = lock.Acquire(dir, message) == DataDirLock::Result::Acquired ? 1 : 0;
        // Tells the parent how the lock went. Until this byte arrives the parent waits in read, so
        // it cannot try the lock too early.
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    DataDirLock mine;
    std::string message;
    EXPECT_EQ(mine.Acquire(dir, message), DataDirLock::Result::HeldByOther);
    // SIGKILL cannot be caught, so no destructor or Release runs in the child; only the system can
    // free the lock.
    kill(holder, SIGKILL);
    // Waits until the child is really gone before the lock is tried again.
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(mine.Acquire(dir, message), DataDirLock::Result::Acquired) << message;
    close(ready[0]);
    close(ready[1]);
}

// A plain file given as the folder is reported as Unavailable, apart from HeldByOther, because
// waiting for another holder would not help.
TEST(DataFolderLock, AFolderThatCannotHoldALockSaysWhy) {
    auto dir = FreshDir("lock-file");
    WriteFile(dir / "notafolder", "x");
    DataDirLock lock;
    std::string message;
    EXPECT_EQ(lock.Acquire(dir / "notafolder", message), DataDirLock::Result::Unavailable);
    EXPECT_NE(message.find("notafolder"), std::string::npos);
    EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace rr::test
