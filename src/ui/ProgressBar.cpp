/*
 * Keeps a bar's value within 0..1, passes it on as the foreground's fill amount and only then
 * tells the listener, if the value really changed.
 */
#include "ui/ProgressBar.h"

#include <algorithm>

namespace rr::ui {

void ProgressBar::Reflect(engine::TypeBuilder<ProgressBar>& t) {
    t.Field("value", &ProgressBar::value).Field("foreground", &ProgressBar::foreground);
}

void ProgressBar::SetValue(float newValue) {
    float clamped = std::clamp(newValue, 0.0f, 1.0f);
    bool changed = clamped != value;
    value = clamped;
    Apply();
    if (changed && onChange) onChange(value);
}

void ProgressBar::Apply() {
    // Clamped again because value is a public field and can be written without SetValue.
    value = std::clamp(value, 0.0f, 1.0f);
    if (Sprite* sprite = foreground.get()) sprite->SetFillAmount(value);
}

}  // namespace rr::ui
