// The account and cloud commands of the game program, run as a player would run them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "profile/SecurityPlayerPrefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "support/ServerProcess.h"

namespace rr::test {
namespace {

using GameRun = Outcome;

GameRun Game(std::vector<std::string> args) {
    return RunGame(std::move(args));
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
    std::string before = ReadFile(root / "a" / "prefs.json");
    GameRun restore = In("a", {"--cloud-restore"});
    EXPECT_NE(restore.exitCode, 0) << restore.output;
    EXPECT_NE(restore.output.find("cloud restore failed"), std::string::npos) << restore.output;
    EXPECT_EQ(ReadFile(root / "a" / "prefs.json"), before);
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
        auto store = nlohmann::json::parse(ReadFile(root / "a" / "prefs.json"));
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
