/*
 * Shows a blocking panel, counts the time it stays up and closes it when the wait runs out. Hide
 * switches the node off, and OnDisable then clears the timer and callback for the next Show.
 */
#include "lobby/LoadingTopPanel.h"

#include <utility>

#include "core/Common.h"
#include "engine/Engine.h"

namespace rr {

void LoadingTopPanel::Reflect(engine::TypeBuilder<LoadingTopPanel>& t) {
    t.Field("showLoadingTimer", &LoadingTopPanel::showLoadingTimer);
    t.Call("Hide", &LoadingTopPanel::Hide);
}

void LoadingTopPanel::Show(std::function<void()> onClose) {
    node()->SetActive(true);
    // Calling Show on a visible panel replaces the callback but does not restart the timer.
    closeCallback = std::move(onClose);
}

void LoadingTopPanel::Hide() {
    node()->SetActive(false);
}

bool LoadingTopPanel::IsShown() const {
    return node() != nullptr && node()->activeInHierarchy();
}

void LoadingTopPanel::FixedUpdate() {
    showLoadingTimer += engine::Engine::Current().time().fixedDeltaTime;
    // Exactly the waiting time still waits; only a longer time gives up.
    if (showLoadingTimer <= static_cast<float>(Common::LoadingWaitingTime)) return;
    // Taken out first, so it runs once even if it shows the panel again.
    std::function<void()> callback = std::move(closeCallback);
    closeCallback = nullptr;
    if (callback) callback();
    Hide();
    showLoadingTimer = 0.0f;
}

void LoadingTopPanel::OnDisable() {
    showLoadingTimer = 0.0f;
    closeCallback = nullptr;
}

}  // namespace rr
