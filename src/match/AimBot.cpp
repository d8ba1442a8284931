/*
 * Turns the state of a match into touches on the headless platform, one frame at a time. Frame
 * hooks the current match, lets Think move the finger and then steps the platform. Think walks
 * through the phases from Idle to Released, and the match's onBulletReached callback records the
 * shot and brings Released back to Idle. Aiming is a feedback loop: it measures the aim error in
 * pixels through the shooter's camera and holds the finger off its starting point far enough to
 * take out a share of that error.
 */
#include "match/AimBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Common.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "match/InGameManager.h"
#include "match/StageControllerBase.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"

namespace rr {
namespace {

constexpr float kStep = 0.02f;               // physics step the flight runs in
// 18 units per second, so one physics step of 0.02 s covers 0.36 units.
constexpr float kCruiseStep = 30.0f * 0.6f;  // units per second once clear of the muzzle
// Units of flight that PredictDrift counts as free of wind.
constexpr float kMuzzle = 2.0f;
constexpr float kCorrectionPerFrame = 0.3f;  // share of the aim error taken out each frame
// The aim steers by what the screen shows; once the mark sits on the point to a small part of a pixel, a
// player would let go, even where the camera's slight offset from the muzzle leaves a few millimetres.
constexpr float kSettledPixels = 0.05f;

glm::vec3 PieceCenter(engine::Node& piece) {
    if (auto* collider = piece.GetComponent<engine::Collider>())
        return piece.TransformPoint(collider->center);
    return piece.position();
}

// Where to aim at a piece: its centre, or for a ring of a round board (nested discs) the middle of the band
// that only this ring covers.
glm::vec3 PieceAimPoint(engine::Node& piece) {
    auto* disc = piece.GetComponent<engine::DiscCollider>();
    const glm::vec3 center = PieceCenter(piece);
    if (disc == nullptr || piece.parent() == nullptr) return center;
    // The largest smaller disc with the same centre marks the inner edge of the visible band. The
    // innermost disc finds none, so it is aimed at its centre.
    float inner = 0.0f;
    for (const auto& sibling : piece.parent()->children()) {
        auto* other = sibling->GetComponent<engine::DiscCollider>();
        if (other == nullptr || sibling.get() == &piece || !sibling->activeInHierarchy()) continue;
        if (other->radius >= disc->radius) continue;
        if (glm::length(PieceCenter(*sibling) - center) > 0.02f) continue;
        inner = std::max(inner, other->radius);
    }
    if (inner <= 0.0f) return center;
    // With an inner radius of 0.1 and an own radius of 0.2, the point lies 0.15 above the centre
    // in the piece's local space.
    const float local = (inner + disc->radius) / 2.0f;
    return piece.TransformPoint(disc->center + glm::vec3(0.0f, local, 0.0f));
}

// The aim pivot's reach: the quaternion limits of the shooter, as angles.
bool InReach(const PlayerManager& player, const glm::vec3& point) {
    engine::Node* pivot = player.node();
    engine::Node* parent = pivot->parent();
    const engine::Node* muzzle = player.shootPosition ? player.shootPosition.get() : pivot;
    glm::vec3 direction = point - muzzle->position();
    if (parent != nullptr) direction = parent->InverseTransformDirection(direction);
    // A point beside or behind the shooter is refused here, which keeps the yaw below within 90
    // degrees either way.
    if (direction.z <= 0.0f) return false;
    const float yaw = std::atan2(direction.x, direction.z);
    const float pitch =
        std::atan2(direction.y, std::sqrt(direction.x * direction.x + direction.z * direction.z));
    // A turn by angle a about one axis has sin(a / 2) as its quaternion component, so the sines
    // compare directly with the limits. The factor 0.95 keeps targets off the very edge of the
    // reach.
    return std::abs(std::sin(yaw / 2.0f)) < PlayerManager::horiRotMaxValue * 0.95f &&
           std::abs(std::sin(pitch / 2.0f)) < PlayerManager::vertRotMaxValue * 0.95f;
}

}  // namespace

AimBot::AimBot(platform::HeadlessPlatform& platform, std::uint32_t seed)
    : platform_(platform), random_(seed) {}

AimBot::~AimBot() {
    // The callback captures this, so the match must not keep it after the bot is gone.
    if (InGameManager* match = hooked_.get()) match->onBulletReached = nullptr;
}

glm::vec2 AimBot::ProjectToScreen(const InGameManager& match, const glm::vec3& world) {
    auto& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const PlayerManager* player = match.ShooterOfTurn();
    const engine::Camera* camera = player != nullptr ? player->playerCamera.get() : nullptr;
    if (camera == nullptr) return glm::vec2(width / 2.0f, height / 2.0f);
    const glm::mat4 viewProjection = camera->ProjectionMatrix(width / height) * camera->ViewMatrix();
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // A point in the camera's own plane has w near zero and no place on the screen; the screen
    // centre stands in for it and avoids the division.
    if (std::abs(clip.w) < 1e-6f) return glm::vec2(width / 2.0f, height / 2.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec2((ndc.x + 1.0f) * 0.5f * width, (ndc.y + 1.0f) * 0.5f * height);
}

glm::vec3 AimBot::PredictDrift(const glm::vec3& windDir, float distance) {
    if (distance <= kMuzzle) return glm::vec3(0.0f);
    // Each step adds the same amount to the sideways speed, so the shifts grow as 1, 2, 3 and sum
    // to n(n + 1) / 2. At a distance of 5.5, 3.5 / 0.36 rounds up to 10 steps, which gives a
    // factor of 55.
    const float steps = std::ceil((distance - kMuzzle) / (kCruiseStep * kStep));
    return windDir * kStep * Common::windPowerAdjustValue * steps * (steps + 1.0f) / 2.0f;
}

// The highest value wins and the nearer piece breaks a tie. Pieces out of reach are skipped before
// the comparison, so a valuable one the pivot can't turn to does not hide a lesser one.
engine::Node* AimBot::ChooseTarget(const InGameManager& match) const {
    engine::Node* stage = match.stageObject();
    const PlayerManager* player = match.ShooterOfTurn();
    if (stage == nullptr || player == nullptr) return nullptr;
    // On a duel range each shooter aims at the own board only.
    if (engine::Node* mine = stage->Find("NormalCircleTarget_My")) {
        engine::Node* rivals = stage->Find("NormalCircleTarget_Rival");
        stage = player == match.mainPlayer.get() || rivals == nullptr ? mine : rivals;
    }
    engine::Node* best = nullptr;
    int bestValue = std::numeric_limits<int>::min();
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Collider* collider : stage->GetComponentsInChildren<engine::Collider>()) {
        engine::Node* piece = collider->node();
        if (!collider->isActiveAndEnabled() || !ShootingRules::IsScorePiece(*piece) ||
            ShootingRules::IsBonusPiece(*piece))
            continue;
        const int value = ShootingRules::PieceValue(*piece);
        // Negative values are refused, but a piece worth 0 can still be chosen, because bestValue
        // starts at the lowest int.
        if (value < 0) continue;
        if (!targetPiece.empty() && piece->name() != targetPiece) continue;
        const glm::vec3 center = PieceAimPoint(*piece);
        if (!InReach(*player, center)) continue;
        const float distance = glm::length(center - player->node()->position());
        if (value > bestValue || (value == bestValue && distance < bestDistance)) {
            best = piece;
            bestValue = value;
            bestDistance = distance;
        }
    }
    return best;
}

// Returns an offset from the aim point, not the point itself. Think draws it once per touch from
// Idle and keeps it in pieceOffset_, so the aim has a fixed goal and does not jitter from frame to
// frame.
glm::vec3 AimBot::PickAimPoint(const InGameManager& match, engine::Node& piece) {
    glm::vec3 offset(0.0f);
    if (aimError > 0.0f || aimErrorPerUnit > 0.0f) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const glm::vec3 toCenter = PieceCenter(piece) - match.ShooterOfTurn()->node()->position();
        const float angle = unit(random_) * 6.2831853f;
        // An aimError of 0.01 with 0.001 per unit gives a reach of 0.03 at 20 units.
        const float reach = aimError + aimErrorPerUnit * glm::length(toCenter);
        // The square root spreads points evenly over the disc's area: a draw of 0.25 gives half
        // the reach, and the circle inside that holds a quarter of the area.
        const float radius = reach * std::sqrt(unit(random_));
        // In the plane facing the shooter.
        const glm::vec3 toPiece = glm::normalize(toCenter);
        glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), toPiece));
        // For a piece straight above or below, the cross product is zero and normalizing it gives
        // no finite vector, so a fixed side is used.
        if (!std::isfinite(side.x)) side = glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 up = glm::cross(toPiece, side);
        offset = side * std::cos(angle) * radius + up * std::sin(angle) * radius;
    }
    return offset;
}

void AimBot::Hook(InGameManager& match) {
    // Runs every frame, so a match that already has the callback is left alone.
    if (hooked_.get() == &match) return;
    hooked_ = &match;
    match.onBulletReached = [this](int points, int bonus) {
        InGameManager* current = hooked_.get();
        Shot shot;
        // The wind noted when the finger lifted, not the match's wind at the moment of arrival.
        shot.wind = windAtRelease_;
        shot.points = points;
        shot.bonus = bonus;
        shot.score =
            current != nullptr && current->stageController ? current->stageController->currentScore : 0;
        shot.rivalShot = current != nullptr && current->ShooterOfTurn() != current->mainPlayer.get();
        shots_.push_back(shot);
        // An arrival during another phase must not cut off a touch in progress.
        if (phase_ == Phase::Released) phase_ = Phase::Idle;
        if (onShot) onShot(shot);
    };
}

void AimBot::Think(InGameManager& match) {
    PlayerManager* player = match.ShooterOfTurn();
    if (player == nullptr) return;
    // The computer plays its own side of a duel.
    if (player != match.mainPlayer.get() && !playsRival) return;
    auto& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    // Counted before the phase runs, so the first call after a change sees 1.
    ++phaseFrames_;
    auto enter = [this](Phase phase) {
        phase_ = phase;
        phaseFrames_ = 0;
    };
    const bool canAim =
        match.isGamePlaying && match.isGameStart && player->isPlayerControl &&
        (match.gameFlowState == InGameFlowState::Start || match.gameFlowState == InGameFlowState::Wait ||
         match.gameFlowState == InGameFlowState::Network_Wait);
    // If aiming stops being allowed with the finger down, it is lifted here so that no touch is
    // left behind, and the next attempt begins from Idle.
    if (!canAim && touching_ && phase_ != Phase::Released) {
        platform_.TouchUp(finger_);
        touching_ = false;
        enter(Phase::Idle);
        return;
    }
    switch (phase_) {
        case Phase::Idle: {
            if (!canAim) return;
            engine::Node* piece = ChooseTarget(match);
            if (piece == nullptr) return;
            piece_ = piece;
            pieceOffset_ = PickAimPoint(match, *piece);
            start_ = finger_ = glm::vec2(width / 2.0f, height / 4.0f);
            platform_.TouchDown(start_);
            touching_ = true;
            settledFrames_ = 0;
            enter(player->playerState == PlayerActionState::FireReady ? Phase::Aiming : Phase::Raising);
            return;
        }
        case Phase::Raising:
            if (player->playerState == PlayerActionState::FireReady) enter(Phase::Aiming);
            return;
        case Phase::Aiming: {
            engine::Node* piece = piece_.get();
            // The piece may go away while it is being aimed at. A new one is chosen, but the
            // offset drawn at touch-down stays.
            if (piece == nullptr || !piece->activeInHierarchy()) {
                piece = ChooseTarget(match);
                if (piece == nullptr) return;
                piece_ = piece;
            }
            const engine::Node* muzzle = player->shootPosition ? player->shootPosition.get() : player->node();
            const glm::vec3 origin = muzzle->position();
            const glm::vec3 forward = muzzle->forward();
            glm::vec3 target = PieceAimPoint(*piece) + pieceOffset_;
            // Depth is measured along the barrel, and the aimed point below uses the same depth,
            // so the difference between the two is sideways only. The minimum keeps that point in
            // front of the muzzle.
            const float depth = std::max(0.1f, glm::dot(target - origin, forward));
            if (leadWind) {
                const float keep =
                    1.0f - (Common::mainUserInfo ? Common::mainUserInfo->GetDecreaseWindPower() : 0.0f);
                // The target is moved against the drift so that the wind carries the bullet back
                // onto the piece. A GetDecreaseWindPower of 0.25 leaves 0.75 of the wind to allow
                // for.
                target -= PredictDrift(match.windVector * 2.0f * keep, depth) * windLeadShare;
            }
            aimPoint_ = target;
            const glm::vec3 aimed = origin + forward * depth;
            const glm::vec2 error = ProjectToScreen(match, target) - ProjectToScreen(match, aimed);
            const float worldError = glm::length(target - aimed);
            const float fov = player->playerCamera ? player->playerCamera->fieldOfView : 30.0f;
            const float degreesPerPixel = fov / height;
            float sway = 0.0f;
            // In the last half of the scope time the same finger offset turns the aim faster. With
            // 1 s left of 4, the sway is (0.5 - 0.25) * 50 = 12.5, and the larger power makes the
            // offset below smaller to match.
            if (ShootingRules::HasScopeTimeLimit() && player->remainZoomTime < player->zoomTime * 0.5f)
                sway = (0.5f - player->remainZoomTime / player->zoomTime) * 50.0f;
            const float power = sway + player->controlPower;
            const float dt = platform_.frameSeconds();
            const float perPixelX = dt * 7.5f * power / width;  // degrees turned per frame per pixel held off
            const float perPixelY = dt * 7.5f * power / height;
            // Wanted degrees divided by degrees per held pixel. With a field of view of 30 over
            // 600 pixels, an error of 10 pixels is 0.5 degrees, of which 0.15 is taken this frame;
            // at 0.001 degrees per pixel the finger is held 150 pixels off.
            glm::vec2 offset(error.x * degreesPerPixel * kCorrectionPerFrame / perPixelX,
                             error.y * degreesPerPixel * kCorrectionPerFrame / perPixelY);
            // The clamp keeps the finger on the screen, so a large error is worked off over
            // several frames.
            finger_ = glm::clamp(start_ + offset, glm::vec2(1.0f), glm::vec2(width - 1.0f, height - 1.0f));
            const bool onMark = worldError < settleTolerance || glm::length(error) < kSettledPixels;
            settledFrames_ = onMark ? settledFrames_ + 1 : 0;
            const bool outOfTime = ShootingRules::HasScopeTimeLimit() && player->remainZoomTime < 1.0f;
            // Three frames on the mark must follow each other, so a swing across it does not fire.
            // With under a second of scope time, or after 720 frames, the shot goes wherever the
            // aim stands.
            if (settledFrames_ >= 3 || outOfTime || phaseFrames_ > 60 * 12) {
                finger_ = start_;  // hold still for the release
                enter(Phase::Settled);
            }
            platform_.TouchMove(finger_);
            return;
        }
        case Phase::Settled:
            // The lift comes one Think after the finger went back to its start, so a platform
            // frame runs in between with the finger at rest.
            windAtRelease_ = match.windVector;
            platform_.TouchUp(finger_);
            touching_ = false;
            enter(Phase::Released);
            return;
        case Phase::Released:
            // A release the shooter ignored (the tutorial wants the 10 ring): take the rifle up again.
            if (phaseFrames_ > 30 && canAim && player->playerState == PlayerActionState::FireReady) {
                // Goes straight to Aiming, since the rifle is still up, and keeps the piece and
                // offset already chosen.
                platform_.TouchDown(start_);
                finger_ = start_;
                touching_ = true;
                settledFrames_ = 0;
                enter(Phase::Aiming);
            } else if (phaseFrames_ > 30 && canAim && player->playerState == PlayerActionState::Wait) {
                // The rifle is down and no arrival was reported, so the next touch starts over
                // with a new piece and offset.
                enter(Phase::Idle);
            }
            return;
    }
}

void AimBot::Frame() {
    if (InGameManager* match = Common::InGmaeManager.get()) {
        Hook(*match);
        Think(*match);
    }
    // Runs without a match too, so the engine keeps stepping until one appears.
    platform_.Frame();
}

// Each frame is played before its check, so even an attempt that is already over costs one frame,
// and a maxFrames of 0 returns false.
bool AimBot::PlayToEnd(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame();
        InGameManager* match = Common::InGmaeManager.get();
        if (match != nullptr && !match->isGamePlaying && match->gameFlowState == InGameFlowState::End) {
            // The finger comes off the screen with the attempt, as a player's would; a finger left down
            // would swallow the next tap on the result panel.
            if (touching_) {
                platform_.TouchUp(finger_);
                touching_ = false;
                phase_ = Phase::Idle;
                phaseFrames_ = 0;
            }
            return true;
        }
    }
    return false;
}

}  // namespace rr
