/*
 * Suspends and resumes timed coroutines. Awaiting a wait object records in the promise what the
 * routine waits for, stamped with the current frame, and control goes back to whoever resumed it.
 * Awaiting another routine links the two promises both ways and jumps into the child, whose end
 * clears the link and jumps back to the parent.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace rr::engine {

Routine RoutinePromise::get_return_object() {
    return Routine(Routine::Handle::from_promise(*this));
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> self) noexcept {
    RoutinePromise& promise = self.promise();
    promise.done = true;
    if (promise.parent) {
        // Back to the routine that awaited this one, at once.
        Routine::Handle parent = promise.parent;
        // The link and the Child wait are cleared before the parent runs on, since its next
        // co_await may set new ones.
        parent.promise().child = {};
        parent.promise().wait = {};
        return parent;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    awaiting.promise().child = handle_;
    awaiting.promise().wait = RoutineWait{RoutineWait::Kind::Child};
    handle_.promise().parent = awaiting;
    return handle_;
}

namespace {
void SetWait(Routine::Handle handle, RoutineWait::Kind kind, double until) {
    RoutineWait& wait = handle.promise().wait;
    wait.kind = kind;
    wait.until = until;
    wait.frame = Engine::Current().time().frameCount;
    // The wait object is reused, so an earlier predicate is dropped here; WaitUntil therefore sets
    // its own after this call.
    wait.predicate = nullptr;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle handle) const {
    SetWait(handle, RoutineWait::Kind::ScaledSeconds, Engine::Current().time().time + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle handle) const {
    SetWait(handle, RoutineWait::Kind::RealSeconds, Engine::Current().time().unscaledTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    SetWait(handle, RoutineWait::Kind::NextFrame, 0.0);
}

void WaitUntil::await_suspend(Routine::Handle handle) const {
    SetWait(handle, RoutineWait::Kind::Until, 0.0);
    handle.promise().wait.predicate = predicate;
}

}  // namespace rr::engine
