#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace rr {

// The hidden object that runs the input lock's delayed unlock; made on first use, kept across scenes.
class UiInputLockRunner : public engine::Component {
  public:
    static UiInputLockRunner* Get();
    // Cancels a pending unlock and schedules a new one for the next frame.
    void ScheduleUnlock();

  private:
    engine::Routine UnlockNextFrame();
    engine::RoutineHandle pending_;
};

}  // namespace rr
