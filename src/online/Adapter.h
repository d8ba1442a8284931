#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace rr {

// Requests to the game-services account and its events (values as the bridge has always used them).
enum class MESSAGE : int {
    SIGNIN = 0,
    LOADGAME = 4,
    SAVEGAME = 5,
    SIGNOUT = 9,
    ACHIEVEMENTS_SHOW = 10,
    LEADERBOARDS_SHOW = 11,
    ACHIEVEMENTS_UNLOCK = 21,
    ACHIEVEMENTS_STEP = 22,
    LEADERBOARDS_UPLOAD = 23,
    SAVE_SAVEDGAME_SUCCESS = 42,
    SAVE_SAVEDGAME_FAIL = 43,
    LOAD_SAVEDGAME_SUCCESS = 44,
    LOAD_SAVEDGAME_FAIL = 45,
};

// The bridge between the game and its account service: keeps the signed-in flag and turns sign-in results
// into the game's events. One state per engine.
class Adapter {
  public:
    // What screens above this module want to hear (the settings screen's sign-in button).
    struct Links {
        std::function<void(bool signedIn)> onSignInResult;
    };
    static Links& links();

    static bool isSign();
    // Failed sign-ins so far: a waiting request compares it to know that its sign-in failed.
    static int signInFailures();

    static void send(MESSAGE message);
    static void send(MESSAGE message, const std::string& id, std::int64_t value = 0);

    // Sign-in results from the account.
    static void OnSignedIn();
    static void OnSignedOut(bool failedSignIn);
};

}  // namespace rr
