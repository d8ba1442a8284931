#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Talks to the account service: silent sign-in at start, interactive sign-in, sign-out, achievements and
// leaderboards. Runs the service's results once a frame, on the main thread.
class GPGSManager : public engine::Component {
  public:
    static constexpr const char* SAVEDGAME_FILENAME = "snapshotTemp";
    int _signInWith = 0;  // 0 plain, 10 show achievements afterwards, 11 show leaderboards afterwards
    std::vector<std::uint8_t> _myData;
    std::vector<std::uint8_t> _saveData;

    static GPGSManager* Instance();

    void initGPGS();
    void SignInSilently();
    void SignIn(int signInWith);
    void signinSuccess(bool isSuccess);
    void SignOut();
    void unlockAchievement(const std::string& achiId);
    void reportLeaderboard(const std::string& leaderId, std::int64_t data);
    void showAchievements();
    void showLeaderboards();

    void Update() override;
    static void Reflect(engine::TypeBuilder<GPGSManager>& t);
};

}  // namespace rr
