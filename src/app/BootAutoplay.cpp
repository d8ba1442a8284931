/*
 * Runs the game's boot without a window and prints how far it got. One loop steps frames until the
 * lobby has settled, the game asks to quit or the frame limit is reached; before each step it
 * notes a change of scene and taps at most one consent panel. The closing lines read BootReport
 * after the loop. A lobby reached ends with the status of SaveStatus, a game that closed itself
 * with 0, and a lobby never reached with 1.
 */
#include "app/BootAutoplay.h"

#include <cstdio>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "boot/BootLinks.h"
#include "core/Common.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/services/ServiceScreen.h"
#include "profile/UserInfo.h"

namespace rr::app {

bool StartBootScene(engine::Engine& engine) {
    if (!engine.LoadScene("SafeareaScene")) {
        std::fprintf(stderr, "riflerange: the first boot scene cannot be loaded\n");
        return false;
    }
    return true;
}

std::string AnswerConsentPanels(platform::HeadlessPlatform& driver, bool allowPersonalised) {
    engine::Engine& engine = driver.engine();
    // The panels build in the frame they open; a tap waits until their buttons have had a frame.
    struct Panel {
        const char* path;
        const char* answer;
    };
    // The agreement is looked up first and the loop returns after its first tap, so if both
    // buttons exist the second waits for a later call.
    const Panel panels[] = {
        {"AgreementScreen/AgreeButton", "agreed"},
        {allowPersonalised ? "PrivacyOptionsScreen/AllowButton" : "PrivacyOptionsScreen/DenyButton",
         allowPersonalised ? "personalised adverts allowed" : "personalised adverts refused"}};
    for (const Panel& panel : panels) {
        if (engine::Node* button = engine.FindNode(panel.path)) {
            driver.Tap(platform::ServiceScreen::ScreenPoint(*button));
            return panel.answer;
        }
    }
    return {};
}

int RunBootAutoplay(const Options& options) {
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    if (!StartBootScene(engine)) return 1;
    std::string scene;
    std::string answered;
    // Far enough back for frame 0 to answer: 0 - (-10) is 10, more than 3. After an answer on
    // frame 12 the next try is on frame 16.
    int answeredAt = -10;
    // Stays -1 until the lobby is entered, which is also how the end of the run knows that it
    // never was.
    int lobbyFrames = -1;
    const int limit = options.frames > 0 ? options.frames : 60 * 60;
    int frame = 0;
    for (; frame < limit && !engine.quitRequested(); ++frame) {
        if (engine.activeSceneName() != scene) {
            scene = engine.activeSceneName();
            std::printf("scene %s at %.2f s\n", scene.c_str(), engine.time().time);
            std::fflush(stdout);
            if (scene == "1_Lobby") lobbyFrames = 0;
        }
        // Entering sets 0 and this makes it 1 in the same pass, so the lobby gets 30 frames before
        // the count reaches 31 and ends the run.
        if (lobbyFrames >= 0 && ++lobbyFrames > 30) break;
        // A tap takes two frames; one answer at a time.
        if (frame - answeredAt > 3) {
            std::string answer = AnswerConsentPanels(platform);
            if (!answer.empty()) {
                std::printf("consent: %s at %.2f s\n", answer.c_str(), engine.time().time);
                answered = answer;
                answeredAt = frame;
            }
        }
        platform.Frame();
        PrintStoreNotices(engine);
    }
    const BootReport& report = BootReport::Get();
    std::printf(
        "consent: agreement %s; region %s (country %s); advertising %s\n",
        report.agreementShown ? (report.agreed ? "shown, agreed" : "shown, refused") : "not shown",
        report.consentRegion ? "consent region" : "outside the consent region", report.country.c_str(),
        report.advertisingInitialized ? (report.advertisingIdAllowed ? "started with the advertising id"
                                                                     : "started without the advertising id")
                                      : "not started");
    // Tested before the lobby, so a game that closes itself on the way counts as a normal end.
    if (engine.quitRequested()) {
        std::printf("end: the game closed at %.2f s\n", engine.time().time);
        return 0;
    }
    if (lobbyFrames < 0) {
        std::printf("end: the lobby was not reached in %d frames\n", frame);
        return 1;
    }
    std::printf("end: lobby \"1_Lobby\" reached; profile level %d, gold %d\n",
                Common::mainUserInfo ? Common::mainUserInfo->level : 0,
                Common::mainUserInfo ? Common::mainUserInfo->gold : 0);
    if (int status = SaveStatus(engine)) return status;
    return 0;
}

}  // namespace rr::app
