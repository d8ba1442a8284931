/*
 * Keeps at most one countdown running: Start goes through Reset, which stops a waiting routine
 * before it starts the next.
 */
#include "shooting/AudoDelayDeactive.h"

#include "engine/Node.h"

namespace rr {

void AudoDelayDeactive::Reflect(engine::TypeBuilder<AudoDelayDeactive>& t) {
    t.Field("lifeTime", &AudoDelayDeactive::lifeTime);
    t.Call("Reset", &AudoDelayDeactive::Reset);
}

void AudoDelayDeactive::Start() {
    Reset();
}

void AudoDelayDeactive::Reset() {
    // A reset restarts the count rather than adding a second one.
    if (pending_) StopRoutine(pending_);
    pending_ =
        node()->activeInHierarchy() ? StartRoutine(DeactivateLater(lifeTime)) : engine::RoutineHandle{};
}

engine::Routine AudoDelayDeactive::DeactivateLater(float delay) {
    co_await engine::WaitSeconds(delay);
    // Cleared before the object goes off, so a later Reset does not try to stop this routine.
    pending_ = engine::RoutineHandle{};
    node()->SetActive(false);
}

}  // namespace rr
