/*
 * Counts a label up from zero to a final number over a set time, one update per frame, then can
 * wait and message a listener node.
 */
#include "match/IncreaseCountLabel.h"

#include <algorithm>

#include "core/Format.h"
#include "engine/Engine.h"
#include "ui/Label.h"

namespace rr {

void IncreaseCountLabel::Awake() {
    countLabel = GetComponent<ui::Label>();
}

engine::Routine IncreaseCountLabel::StartCounter(int endValue, float playTime, engine::Node* endEventListener,
                                                 std::string endFunction, float eventDelayTime) {
    engine::Ref<engine::Node> listener(endEventListener);
    float elapsed = 0.0f;
    while (elapsed < playTime) {
        // With endValue 200 and playTime 2, half a second gives t = 0.25 and shows 50. A playTime
        // of zero or less skips the loop, so this never divides by zero.
        const float t = std::max(0.0f, elapsed / playTime);
        if (countLabel)
            countLabel->SetText(FormatNumber(static_cast<int>(t * static_cast<float>(endValue)), "#,###"));
        elapsed += engine::Time::deltaTime();
        if (elapsed >= playTime) break;
        co_await engine::NextFrame();
    }
    if (countLabel) countLabel->SetText(FormatNumber(endValue, "#,###"));
    if (endEventListener == nullptr) co_return;
    co_await engine::WaitSeconds(eventDelayTime);
    engine::SendMessage(listener.get(), endFunction);
}

}  // namespace rr
