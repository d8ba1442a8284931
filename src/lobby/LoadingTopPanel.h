#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The full-screen loading blocker (its layout catches every touch). It gives up by itself: after
// Common::LoadingWaitingTime seconds shown it runs its close callback once and hides.
class LoadingTopPanel : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LoadingTopPanel>& t);

    // Shows the panel; the callback (if any) runs when it gives up, not when it is hidden otherwise.
    void Show(std::function<void()> onClose = {});
    void Hide();
    bool IsShown() const;

    void FixedUpdate() override;
    // Hidden in any way: the timer and the callback are dropped.
    void OnDisable() override;

    float showLoadingTimer = 0.0f;
    std::function<void()> closeCallback;
};

}  // namespace rr
