/*
 * Takes the game from its first scene to the lobby in two ways. The fixture steps the engine
 * inside the test process and taps the consent buttons, so its tests can read the game's own
 * state. RunBoot starts the game program as a child process, and the autoplay test judges it by
 * its printed text alone. Both set the language variables first, because the country, and with it
 * the consent path, is expected to follow from them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "boot/BootLinks.h"
#include "boot/IntroLoading.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "lobby/MoveOpenMenuManager.h"
#include "match/MatchComponents.h"
#include "platform/services/Advertising.h"
#include "platform/services/ServiceScreen.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

// The whole boot on the real content, as a player goes through it.
class BootFlowTest : public EngineTest {
  protected:
    BootFlowTest() {
        RegisterGameComponents();
        platform.SetScreenSize(720, 1280);
        // These statics outlive a single test, so they are put back to make each test begin as a
        // first start.
        IntroLoading::isFirst = true;
        BootReport::Get() = {};
        Common::mainUserInfo.reset();
        if (const char* lang = std::getenv("LANG")) savedLang = lang;
        // By the usual locale rules these two take precedence over LANG and would hide the value
        // set below.
        for (const char* name : {"LC_ALL", "LC_MESSAGES"})
            if (std::getenv(name) != nullptr) unsetenv(name);
        setenv("LANG", "fr_FR.UTF-8", 1);
    }
    ~BootFlowTest() override {
        Common::mainUserInfo.reset();
        if (savedLang)
            setenv("LANG", savedLang->c_str(), 1);
        else
            unsetenv("LANG");
    }
    // Stays empty when LANG was not set, which tells the destructor to unset it instead of
    // restoring it.
    std::optional<std::string> savedLang;

    // Steps until the scene is entered, noting each scene and the game time it was entered at.
    bool RunUntilScene(const std::string& wanted, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before stepping, so a scene that is already active is noted at the current
            // time. lastScene lasts between calls, so a scene is not noted twice when a later call
            // starts in it.
            if (engine.activeSceneName() != lastScene) {
                lastScene = engine.activeSceneName();
                entered.emplace_back(lastScene, engine.time().time);
            }
            if (lastScene == wanted) return true;
            // Tried on every fourth frame while the button exists, which leaves frames in between
            // for the game to react to a tap.
            if (engine::Node* agree = engine.FindNode("AgreementScreen/AgreeButton"); agree && i % 4 == 0)
                platform.Tap(platform::ServiceScreen::ScreenPoint(*agree));
            if (engine::Node* deny = engine.FindNode("PrivacyOptionsScreen/DenyButton"); deny && i % 4 == 0)
                platform.Tap(platform::ServiceScreen::ScreenPoint(*deny));
            Frame();
        }
        return false;
    }
    std::string lastScene;
    std::vector<std::pair<std::string, double>> entered;
};

TEST_F(BootFlowTest, FirstStartGoesThroughEveryBootSceneIntoTheLobby) {
    ASSERT_TRUE(engine.LoadScene("SafeareaScene"));
    ASSERT_TRUE(RunUntilScene("1_Lobby")) << lastScene;
    std::vector<std::string> names;
    for (const auto& [name, time] : entered)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"SafeareaScene", "VantrelScene", "0_Intro", "1_Lobby"}));
    // Index 2 is 0_Intro and index 3 is 1_Lobby. The times are game time when the scene was first
    // seen, so the waits are checked as lower limits.
    EXPECT_GE(entered[2].second, 3.0);                      // the splash waits 3 s
    EXPECT_GE(entered[3].second - entered[2].second, 5.0);  // 2 s, loading, 3 s
    EXPECT_TRUE(BootReport::Get().agreementShown);
    EXPECT_EQ(Common::userCountryCode, "FR");
    EXPECT_TRUE(Common::isGDPRCountry);
    // The agreement is accepted and the privacy options are denied by the taps in RunUntilScene,
    // hence true here and false for the advertising id.
    EXPECT_TRUE(Prefs::GetBoolean(PrefsKeys::UserAgreement, false));
    EXPECT_TRUE(BootReport::Get().advertisingInitialized);
    EXPECT_FALSE(BootReport::Get().advertisingIdAllowed);  // the player refused personalised adverts
    ASSERT_TRUE(Common::mainUserInfo);
    // The stake announcements have their records from the boot.
    EXPECT_NE(MoveOpenMenuManager::Instance()->multi_1_LimitedData, nullptr);
    EXPECT_EQ(MoveOpenMenuManager::Instance()->moveMainLobbyMenu, MainLobbyMenu::Size);
}

TEST_F(BootFlowTest, ARestartShowsTheLoadingScreenAgainWithAdvertCallbacksRegisteredOnce) {
    ASSERT_TRUE(engine.LoadScene("SafeareaScene"));
    ASSERT_TRUE(RunUntilScene("1_Lobby"));
    using Event = platform::Advertising::RewardEvent;
    // Counted after the first boot, so a second registration during the restart would show as a
    // higher number at the end.
    const int rewardHandlers = platform::Advertising::Get().subscriberCount(Event::Reward);
    Common::mainUserInfo->gold = 4321;  // as a cloud load leaves it: saved, then the restart
    Common::mainUserInfo->SaveData();

    GameManager::Instance()->GameRestart();
    Frame();
    // With the intro active, the RunUntilScene call below cannot succeed at once on the old lobby.
    EXPECT_EQ(engine.activeSceneName(), "0_Intro");
    EXPECT_TRUE(GameDataBase::GetInstance()->stageDatase.empty());  // emptied by the restart
    engine::Node* loading = engine.FindNode("UI Root/Center/InitLoadingUIGroup");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeInHierarchy());
    entered.clear();
    ASSERT_TRUE(RunUntilScene("1_Lobby"));
    EXPECT_FALSE(GameDataBase::GetInstance()->stageDatase.empty());
    EXPECT_EQ(Common::mainUserInfo->gold, 4321);
    // Two intro runs against one registration show that the intro really ran again without adding
    // its callbacks a second time.
    EXPECT_EQ(BootReport::Get().introRuns, 2);
    EXPECT_EQ(BootReport::Get().advertCallbackRegistrations, 1);
    EXPECT_EQ(platform::Advertising::Get().subscriberCount(Event::Reward), rewardHandlers);
}

// Output and errors go to one file, which is read after the child has ended, so there is no pipe
// to drain while waiting.
std::string RunBoot(const std::filesystem::path& dataDir) {
    std::filesystem::path log = FreshDir("boot-output") / "output.txt";
    pid_t child = fork();
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("LANG", "en_US.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        execl(RR_GAME_BINARY, RR_GAME_BINARY, "--headless", "--autoplay", "boot", "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(log, std::ios::binary);
    std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The number is the raw status from waitpid, not the exit code: on Linux, exit code 127 shows
    // as 32512. It is added to the text so that a failed check prints it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "\n(exit status " + std::to_string(status) + ")";
    return output;
}

TEST(BootAutoplay, TheAgreementIsAskedOnTheFirstRunOnly) {
    auto dir = FreshDir("boot-autoplay");
    const std::string first = RunBoot(dir);
    EXPECT_NE(first.find("scene VantrelScene at"), std::string::npos) << first;
    EXPECT_NE(first.find("consent: agreement shown, agreed; region outside the consent region (country US)"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("end: lobby \"1_Lobby\" reached"), std::string::npos) << first;
    // The same data folder again, so this run finds what the first one stored.
    const std::string second = RunBoot(dir);
    EXPECT_NE(second.find("consent: agreement not shown"), std::string::npos) << second;
    EXPECT_NE(second.find("end: lobby \"1_Lobby\" reached"), std::string::npos) << second;
    EXPECT_EQ(second.find("AgreementScreen"), std::string::npos);
}

}  // namespace
}  // namespace rr::test
