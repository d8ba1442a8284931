#include "lobby/UiInputLock.h"

#include "lobby/UiInputLockRunner.h"
#include "ui/UiInput.h"

namespace rr {

void UiInputLock::Push() {
    ++_lockCount;
    ui::UiInput::SetIgnoreAllTouches(true);
}

void UiInputLock::Pop() {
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
