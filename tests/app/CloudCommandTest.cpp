// The account and cloud commands of the game program, run as a player would run them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/SecurityPlayerPrefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "support/ServerProcess.h"

namespace rr::test {
namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

GameRun Game(std::vector<std::string> args) {
    std::filesystem::path log = FreshDir("cloud-output") / "output.txt";
    pid_t child = fork();
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        std::string binary = RR_GAME_BINARY;
        argv.push_back(binary.data());
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    GameRun run;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.output = Read(log);
    return run;
}

// Two data folders sharing one cloud: the folder, or our server.
struct Where {
    const char* name;
    bool server;
};

class CloudCommand : public ::testing::TestWithParam<Where> {
  protected:
    void SetUp() override {
        root = FreshDir("cloud-command");
        if (GetParam().server) {
            ASSERT_TRUE(server.Start(RR_SERVER_BINARY, root / "server"));
            cloud = {"--server", server.address()};
        } else {
            cloud = {"--cloud-dir", (root / "cloud").string()};
        }
    }
    GameRun In(const std::string& folder, std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--data-dir", (root / folder).string()};
        all.insert(all.end(), cloud.begin(), cloud.end());
        all.insert(all.end(), args.begin(), args.end());
        return Game(all);
    }
    std::filesystem::path root;
    std::vector<std::string> cloud;
    ServerProcess server;
};

TEST_P(CloudCommand, RestoreWithoutACopyFailsAndLeavesTheProfileAsItWas) {
    ASSERT_EQ(In("a", {"--account-create", "ann"}).exitCode, 0);
    std::string before = Read(root / "a" / "prefs.json");
    GameRun restore = In("a", {"--cloud-restore"});
    EXPECT_NE(restore.exitCode, 0) << restore.output;
    EXPECT_NE(restore.output.find("cloud restore failed"), std::string::npos) << restore.output;
    EXPECT_EQ(Read(root / "a" / "prefs.json"), before);
}

TEST_P(CloudCommand, ASecondDataFolderIsAskedBeforeReplacingANewerCopy) {
    ASSERT_EQ(In("a", {"--account-create", "ann"}).exitCode, 0);
    ASSERT_EQ(
        Game({"--headless", "--autoplay", "stages", "1-1", "--data-dir", (root / "a").string()}).exitCode, 0);
    GameRun backup = In("a", {"--cloud-backup"});
    ASSERT_EQ(backup.exitCode, 0) << backup.output;

    // The second folder's account: the same name locally; on the server, the same account's keys.
    if (GetParam().server) {
        // A fresh install holding only the account's entries: no profile, no installation id of its own.
        auto store = nlohmann::json::parse(Read(root / "a" / "prefs.json"));
        store["entries"].erase(SecurityPlayerPrefs::EntryName(UserInfo::saveKey));
        store["entries"].erase("CloudInstallId");
        std::filesystem::create_directories(root / "b");
        std::ofstream(root / "b" / "prefs.json") << store.dump();
    } else {
        ASSERT_EQ(In("b", {"--account-create", "ann"}).exitCode, 0);
    }
    GameRun refused = In("b", {"--cloud-backup"});
    EXPECT_NE(refused.exitCode, 0) << refused.output;
    EXPECT_NE(refused.output.find("newer"), std::string::npos) << refused.output;

    GameRun restore = In("b", {"--cloud-restore"});
    ASSERT_EQ(restore.exitCode, 0) << restore.output;
    EXPECT_NE(restore.output.find("restored generation 1"), std::string::npos) << restore.output;
    // The restored profile matches the copy, so the next backup from here needs no question.
    GameRun again = In("b", {"--cloud-backup"});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("saved generation 2"), std::string::npos) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudCommand,
                         ::testing::Values(Where{"folder", false}, Where{"server", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr::test
