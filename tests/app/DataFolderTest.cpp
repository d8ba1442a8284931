// The game program itself, started as a player would start it, on data folders in trouble.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "engine/DataDirLock.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

// The lock is held by the test process itself while the game runs as a separate child, so the two
// really compete for the folder.
TEST(GameDataFolder, ASecondGameOnALockedFolderSaysSoAndWritesNothing) {
    auto dir = FreshDir("locked");
    Outcome first = RunGame({"--headless", "--autoplay", "stages", "1-1", "--data-dir", dir.string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_NE(first.output.find("stage 2 open"), std::string::npos) << first.output;
    // Read before the second run to have a baseline. ReadFile gives an empty string for a file it
    // cannot open.
    const std::string saved = ReadFile(dir / "prefs.json");

    engine::DataDirLock running;  // stands for a game still playing on this folder
    std::string message;
    ASSERT_EQ(running.Acquire(dir, message), engine::DataDirLock::Result::Acquired) << message;
    Outcome second = RunGame({"--headless", "--autoplay", "stages", "1-2", "--data-dir", dir.string()});
    EXPECT_EQ(second.exitCode, 4) << second.output;
    EXPECT_NE(second.output.find("another game is already using the data folder"), std::string::npos)
        << second.output;
    EXPECT_EQ(ReadFile(dir / "prefs.json"), saved)
        << "the second game must not touch the first one's progress";

    // Given up before the third run, which plays on in the same folder and so shows that the
    // refused game left it usable.
    running.Release();
    Outcome third = RunGame({"--headless", "--autoplay", "stages", "2-2", "--data-dir", dir.string()});
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_NE(third.output.find("stage 3 open"), std::string::npos) << third.output;
}

TEST(GameDataFolder, ProgressThatCannotBeSavedEndsTheAutoplayWithTheReason) {
    auto dir = FreshDir("unsaveable");
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // game starts.
    std::ofstream(dir / "data") << "a file where the data folder should be";
    Outcome outcome =
        RunGame({"--headless", "--autoplay", "stages", "1-1", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
    EXPECT_NE(outcome.output.find("progress could not be saved"), std::string::npos) << outcome.output;
}

TEST(GameDataFolder, AFileSizeLimitIsReportedNotAKillingSignal) {
    auto dir = FreshDir("fsize");
    // The limit is 1024 bytes per file and also covers the captured output, so the reason looked
    // for below has to fit in that.
    Outcome outcome =
        RunGame({"--headless", "--autoplay", "stages", "1-1", "--data-dir", dir.string()}, {}, 1024);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which kills by default; only a process that ignores
    // or handles it sees the write fail instead.
    EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
    EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
    EXPECT_NE(outcome.output.find("File too large"), std::string::npos) << outcome.output;
}

TEST(GameDataFolder, ASingleStageAutoplayLeavesNoThrowawayFolderBehind) {
    auto temp = FreshDir("tmp");
    Outcome outcome = RunGame({"--headless", "--autoplay", "stage", "1"}, temp);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    // The body runs once for each item left over, so an empty folder passes and a full one names
    // every leftover.
    for (const auto& item : std::filesystem::directory_iterator(temp))
        ADD_FAILURE() << "left behind: " << item.path();
}

}  // namespace
}  // namespace rr::test
