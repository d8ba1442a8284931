/*
 * Counts a label down in a straight line to 0 as a coroutine: 100 over 2 s shows 75 after 0.5 s.
 */
#include "match/DecreaseCountLabel.h"

#include <algorithm>

#include "core/Format.h"
#include "engine/Engine.h"
#include "ui/Label.h"

namespace rr {

void DecreaseCountLabel::Awake() {
    countLabel = GetComponent<ui::Label>();
}

engine::Routine DecreaseCountLabel::StartCounter(int startValue, float playTime,
                                                 engine::Node* endEventListener, std::string endFunction) {
    engine::Ref<engine::Node> listener(endEventListener);
    float elapsed = 0.0f;
    // A playTime of 0 or less skips the loop and shows "0" at once.
    while (elapsed < playTime) {
        const float t = std::max(0.0f, elapsed / playTime);
        if (countLabel)
            countLabel->SetText(
                FormatNumber(static_cast<int>(static_cast<float>(startValue) * (1.0f - t)), "#,0"));
        elapsed += engine::Time::deltaTime();
        // Leaving before the wait shows the final "0" without another frame's delay.
        if (elapsed >= playTime) break;
        co_await engine::NextFrame();
    }
    if (countLabel) countLabel->SetText("0");
    if (endEventListener != nullptr) engine::SendMessage(listener.get(), endFunction);
}

}  // namespace rr
