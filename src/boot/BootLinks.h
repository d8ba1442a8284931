#pragma once
#include <functional>
#include <string>

namespace rr {

// What the boot reaches in modules that sit beside it or come later (sign-in, achievements, cloud storage,
// the computer rival, the more-games page). Each is filled by its module when it registers; an empty one is
// skipped with a log line, so the boot always reaches the lobby.
struct BootLinks {
    std::function<void()> silentSignIn;            // game services: sign in without asking
    std::function<void()> resetLogin;              // sign-in coordinator: nothing in progress
    std::function<void()> initializeSocial;        // achievement tracker
    std::function<void()> initializeCloudStorage;  // cloud backup
    std::function<void()> resetRival;              // computer rival: not started, scores 0
    std::function<bool()> moreGamesPageDue;        // the more-games page wants to show before the lobby
    // Opens the more-games page; the argument runs when it is closed.
    std::function<void(std::function<void()>)> openMoreGames;

    static BootLinks& Get();
};

// What the boot decided about advertising and consent in this process, for the log and the autoplay.
struct BootReport {
    bool agreementShown = false;
    bool agreed = false;
    bool consentRegion = false;
    std::string country = "none";
    bool advertisingInitialized = false;
    bool advertisingIdAllowed = false;
    int advertCallbackRegistrations = 0;  // times the advert reward callbacks were registered
    int introRuns = 0;                    // times the intro's loading finished

    static BootReport& Get();
};

}  // namespace rr
