#include "lobby/UiInputLockRunner.h"

#include "engine/Engine.h"
#include "lobby/UiInputLock.h"

namespace rr {

namespace {
// Held by reference, never looked up by name: nothing in a scene can stand in for it.
engine::Ref<UiInputLockRunner> g_runner;
}  // namespace

UiInputLockRunner* UiInputLockRunner::Get() {
    if (UiInputLockRunner* runner = g_runner.get()) return runner;
    engine::Engine& engine = engine::Engine::Current();
    engine::Node* node = engine.CreateNode("UiInputLockRunner");
    engine.DontDestroyOnLoad(node);
    g_runner = node->AddComponent<UiInputLockRunner>();
    return g_runner.get();
}

void UiInputLockRunner::ScheduleUnlock() {
    if (pending_) StopRoutine(pending_);
    pending_ = StartRoutine(UnlockNextFrame());
}

engine::Routine UiInputLockRunner::UnlockNextFrame() {
    co_await engine::NextFrame();
    pending_ = {};
    UiInputLock::UnlockIfIdle();
}

}  // namespace rr
