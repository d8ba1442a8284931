/*
 * Counts open requests to block touches; the last Pop only schedules the unlock, and UnlockIfIdle
 * checks the count again when it runs.
 */
#include "lobby/UiInputLock.h"

#include "lobby/UiInputLockRunner.h"
#include "ui/UiInput.h"

namespace rr {

void UiInputLock::Push(engine::Node* owner) {
    ++_lockCount;
    ui::UiInput::SetIgnoreAllTouches(true);
    ui::UiInput::AddTouchableWhileIgnoring(owner);
}

void UiInputLock::Pop(engine::Node* owner) {
    if (owner != nullptr) ui::UiInput::RemoveTouchableWhileIgnoring(owner);
    // An extra Pop stops here, so the count never goes negative.
    if (_lockCount <= 0) return;
    --_lockCount;
    if (_lockCount == 0) UiInputLockRunner::Get()->ScheduleUnlock();
}

void UiInputLock::UnlockIfIdle() {
    if (_lockCount == 0) ui::UiInput::SetIgnoreAllTouches(false);
}

void UiInputLock::ResetOnLoad() {
    _lockCount = 0;
    ui::UiInput::SetIgnoreAllTouches(false);
}

}  // namespace rr
