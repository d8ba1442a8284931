#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The publisher's splash: starts the platform services (sign-in, more games, the store with the game's
// products), waits 3 s, restores earlier purchases, passes the player through the agreement screen and the
// privacy options, then loads the intro.
class VantrelScene : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<VantrelScene>& t);

    std::string SCENE_INTRO = "0_Intro";

    void Start() override;
    engine::Routine startGame();
    // Step 5: the privacy options (whose answer may come late) and the intro at once. Runs once.
    void ShowPrivacyAndLoadIntro();

    // The store's products, in the order the store is given them.
    static const std::vector<std::string>& INAPP_PIDS();
    static const std::vector<std::string>& INAPP_PIDS_NO_CUNSUME();
    // The player's country from the device locale: a code of the country table, or "none".
    static std::string DeviceCountryCode();
    // Advertising after the privacy options: outside the consent region the advertising id may be used;
    // inside only when the consent string starts with "1".
    static void InitializeAdvertising(bool formResult);

  private:
    bool introRequested_ = false;
};

}  // namespace rr
