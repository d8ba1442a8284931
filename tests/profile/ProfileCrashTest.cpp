#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/Preferences.h"
#include "profile/ProfileFixture.h"
#include "profile/StoreTestHelpers.h"

namespace rr::test {
namespace {

class ProfileCrashTest : public ProfileTest {};

// Each generation of the profile is self-consistent, so a half-applied one would show.
void WriteGeneration(UserInfo& profile, int generation) {
    profile.gold = generation;
    profile.cash = generation * 2;
    for (int& score : profile.singleModeBestScore)
        score = generation;
    profile.countryCode = std::string(static_cast<std::size_t>(generation % 64), 'x');
}

// A writer killed at any moment of a save leaves the previous or the new profile, never a broken one.
TEST_F(ProfileCrashTest, KillingAWriterMidSaveLeavesTheOldOrTheNewProfile) {
    user().Init();
    WriteGeneration(user(), 1);
    user().SaveData();

    std::mt19937 random(20240611);
    int lastGeneration = 1;
    for (int round = 0; round < 10; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            UserInfo& profile = *Common::mainUserInfo;
            for (int generation = lastGeneration + 1;; ++generation) {
                WriteGeneration(profile, generation);
                profile.SaveData();
                char tick = 1;
                if (write(pipeFds[1], &tick, 1) != 1) _exit(1);
            }
        }
        close(pipeFds[1]);
        // Wait for a random number of completed saves, then kill the child without warning while it is
        // already in its next one.
        int saves = 1 + static_cast<int>(random() % 40);
        int seen = 0;
        for (char tick = 0; seen < saves && read(pipeFds[0], &tick, 1) == 1;)
            ++seen;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_EQ(seen, saves) << "the writer stopped by itself";
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture log;
        ASSERT_TRUE(engine.preferences().Load()) << "round " << round << " left a damaged store";
        Common::mainUserInfo = std::make_shared<UserInfo>();
        user().LoadData();
        EXPECT_FALSE(log.Contains("could not be read")) << "round " << round;
        EXPECT_EQ(DamagedSideFiles(), 0);

        int generation = user().gold;
        // Every save reported before the kill is on disk (the writer may have run a few saves ahead).
        EXPECT_GE(generation, lastGeneration + saves) << "round " << round;
        EXPECT_EQ(user().cash, generation * 2);
        EXPECT_EQ(user().singleModeBestScore, std::vector<int>(32, generation));
        EXPECT_EQ(user().countryCode.size(), static_cast<std::size_t>(generation % 64));
        EXPECT_EQ(user().riffleDurability[0], 100);
        lastGeneration = generation;
    }
}

}  // namespace
}  // namespace rr::test
