// The game program itself, started as a player would start it, on data folders in trouble.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/DataDirLock.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

struct Outcome {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string output;
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the game with the arguments; `fileSizeLimit` > 0 caps the size of any file it writes.
Outcome RunGame(std::vector<std::string> args, const std::filesystem::path& tempDir = {},
                long fileSizeLimit = 0) {
    std::filesystem::path log = FreshDir("game-output") / "output.txt";
    pid_t child = fork();
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        if (!tempDir.empty()) setenv("TMPDIR", tempDir.c_str(), 1);
        if (fileSizeLimit > 0) {
            struct rlimit limit {
                static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)
            };
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        std::string binary = RR_GAME_BINARY;
        argv.push_back(binary.data());
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.output = ReadFile(log);
    return outcome;
}

TEST(GameDataFolder, ASecondGameOnALockedFolderSaysSoAndWritesNothing) {
    auto dir = FreshDir("locked");
    Outcome first = RunGame({"--headless", "--autoplay", "stages", "1-1", "--data-dir", dir.string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_NE(first.output.find("stage 2 open"), std::string::npos) << first.output;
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

    running.Release();
    Outcome third = RunGame({"--headless", "--autoplay", "stages", "2-2", "--data-dir", dir.string()});
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_NE(third.output.find("stage 3 open"), std::string::npos) << third.output;
}

TEST(GameDataFolder, ProgressThatCannotBeSavedEndsTheAutoplayWithTheReason) {
    auto dir = FreshDir("unsaveable");
    std::ofstream(dir / "data") << "a file where the data folder should be";
    Outcome outcome =
        RunGame({"--headless", "--autoplay", "stages", "1-1", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
    EXPECT_NE(outcome.output.find("progress could not be saved"), std::string::npos) << outcome.output;
}

TEST(GameDataFolder, AFileSizeLimitIsReportedNotAKillingSignal) {
    auto dir = FreshDir("fsize");
    Outcome outcome =
        RunGame({"--headless", "--autoplay", "stages", "1-1", "--data-dir", dir.string()}, {}, 1024);
    EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
    EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
    EXPECT_NE(outcome.output.find("File too large"), std::string::npos) << outcome.output;
}

TEST(GameDataFolder, ASingleStageAutoplayLeavesNoThrowawayFolderBehind) {
    auto temp = FreshDir("tmp");
    Outcome outcome = RunGame({"--headless", "--autoplay", "stage", "1"}, temp);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    for (const auto& item : std::filesystem::directory_iterator(temp))
        ADD_FAILURE() << "left behind: " << item.path();
}

}  // namespace
}  // namespace rr::test
