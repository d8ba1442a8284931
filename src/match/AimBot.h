#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Handle.h"

namespace rr::engine {
class Node;
}
namespace rr::platform {
class HeadlessPlatform;
}

namespace rr {

class InGameManager;

// Plays single-mode matches the way a player does, through the headless platform's touches: a touch in the
// lower half raises the rifle, the finger is held off its starting point to turn the aim (a joystick), and
// lifting it fires. It aims at a chosen scoring piece, found on screen through the shooter's camera, with a
// configurable error, and can lead the wind the way a practised shooter would.
class AimBot {
  public:
    struct Shot {
        glm::vec3 wind{0.0f};    // the wind the bullet was fired in
        int points = 0;          // value of the piece struck; 0 or below is a miss
        int bonus = 0;           // a bonus box's amount
        int score = 0;           // the attempt's score after the shot
        bool rivalShot = false;  // in a duel: the other side's shot
    };

    explicit AimBot(platform::HeadlessPlatform& platform, std::uint32_t seed = 1);
    ~AimBot();
    AimBot(const AimBot&) = delete;
    AimBot& operator=(const AimBot&) = delete;

    // World units: the shot lands uniformly within this radius of the aim point (0: dead on).
    float aimError = 0.0f;
    // Grows the aim error with the distance to the piece (world units per unit of distance), as an unsteady
    // hand's does; 0 by default.
    float aimErrorPerUnit = 0.0f;
    // Aim off by the drift the wind will give the bullet.
    bool leadWind = true;
    // Share of that drift the bot allows for: below 1 it reads the wind short, as a casual player does.
    float windLeadShare = 1.0f;
    // The piece to aim at, by its name ("10", "12"); empty: the most valuable piece in reach.
    std::string targetPiece;
    // How close (world units, on the target's plane) the aim must settle before the finger lifts.
    float settleTolerance = 0.004f;
    // In a duel: the bot also plays the second shooter (two players on one device).
    bool playsRival = false;
    // Told after every arrival of the bot's shots.
    std::function<void(const Shot&)> onShot;

    // Feeds this frame's touches, then steps the engine one frame.
    void Frame();
    // Plays until the attempt has ended (and its result is shown); false if maxFrames pass first.
    bool PlayToEnd(int maxFrames);

    const std::vector<Shot>& shots() const { return shots_; }
    // The point the bot chose for the shot being aimed (world space).
    glm::vec3 aimPoint() const { return aimPoint_; }
    // Where a world point lies on the screen through the shooter's camera (pixels, origin bottom-left).
    static glm::vec2 ProjectToScreen(const InGameManager& match, const glm::vec3& world);
    // The scoring piece the bot would aim at now, or null.
    engine::Node* ChooseTarget(const InGameManager& match) const;
    // The sideways drift the wind gives a bullet flying `distance` units ahead (free flight, no slow start).
    static glm::vec3 PredictDrift(const glm::vec3& windDir, float distance);

  private:
    enum class Phase { Idle, Raising, Aiming, Settled, Released };

    void Think(InGameManager& match);
    void Hook(InGameManager& match);
    glm::vec3 PickAimPoint(const InGameManager& match, engine::Node& piece);

    platform::HeadlessPlatform& platform_;
    std::mt19937 random_;
    Phase phase_ = Phase::Idle;
    glm::vec2 start_{0.0f};
    glm::vec2 finger_{0.0f};
    bool touching_ = false;
    engine::Ref<engine::Node> piece_;
    glm::vec3 pieceOffset_{0.0f};
    glm::vec3 aimPoint_{0.0f};
    glm::vec3 windAtRelease_{0.0f};
    int settledFrames_ = 0;
    int phaseFrames_ = 0;
    engine::Ref<InGameManager> hooked_;
    std::vector<Shot> shots_;
};

}  // namespace rr
