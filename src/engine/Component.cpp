/*
 * Passes a component's routine and delayed-call requests to the current engine, naming the
 * component as owner when one starts so that the engine can find and stop them later. SetEnabled
 * and isActiveAndEnabled work from the component's own flags and the state of its node.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace rr::engine {

Component::~Component() {
    lifetime_.Expire();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active node only the flag changes; Engine::OnNodeActivated reads enabled_ later
    // and sends OnEnable then.
    if (node_ == nullptr || !node_->activeInHierarchy() || !Engine::HasCurrent()) return;
    if (enabled)
        Engine::Current().AttachComponent(node_, this);
    else
        Engine::Current().NotifyDisable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ != nullptr && node_->activeInHierarchy() && !destroying_;
}

std::string_view Component::TypeName() const {
    return type_ != nullptr ? std::string_view(type_->name) : "Component";
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(this);
}
bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return Engine::Current().IsRoutineRunning(handle);
}

void Component::Invoke(std::string name, float delaySeconds) {
    Engine::Current().Invoke(this, std::move(name), delaySeconds);
}
void Component::CancelInvoke(std::string_view name) {
    Engine::Current().CancelInvoke(this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().IsInvoking(this, name);
}

}  // namespace rr::engine
