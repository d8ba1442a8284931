/*
 * Turns the engine's touch list into press, release and click calls on buttons, values for sliders
 * and drags for scroll views. Dispatch keeps one Press per finger, made when the finger lands and
 * dropped when its touch ends or is no longer reported. The hit tests choose the button and the
 * scroll view at touch down, and later phases work on that record instead of searching again,
 * except for the check before a click. Targets are held through Ref and checked for null when
 * used. The ignore switch acts inside the hit tests through Reachable.
 */
#include "ui/UiInput.h"

#include <algorithm>
#include <tuple>

#include "engine/Engine.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::ui {

namespace {

// Every active UI root of the scene, in hierarchy order.
std::vector<UiRoot*> Roots() {
    std::vector<UiRoot*> roots;
    for (const auto& node : engine::Engine::Current().roots()) {
        for (UiRoot* root : node->GetComponentsInChildren<UiRoot>()) {
            if (root->isActiveAndEnabled()) roots.push_back(root);
        }
    }
    return roots;
}

int WidgetDepth(const engine::Node* node) {
    const Widget* widget = node->GetComponent<Widget>();
    return widget != nullptr ? widget->depth : 0;
}

int PanelDepth(const engine::Node* node) {
    const Panel* panel = Panel::Of(node);
    return panel != nullptr ? panel->depth : 0;
}

// A slider is worked through the Button on its own node, so the button of a press is enough to
// find it.
Slider* SliderOf(Button* button) {
    return button != nullptr ? button->node()->GetComponent<Slider>() : nullptr;
}

}  // namespace

UiInput& UiInput::Get() {
    return engine::Engine::Current().Service<UiInput>();
}

void UiInput::SetIgnoreAllTouches(bool ignore) {
    UiInput& input = Get();
    // Only the change from off to on releases buttons; setting the switch again while it is on
    // leaves presses on exempt buttons alone.
    if (ignore && !input.ignoreAll_) input.ReleaseAll();
    input.ignoreAll_ = ignore;
}

bool UiInput::IgnoresAllTouches() {
    return Get().ignoreAll_;
}

void UiInput::AddTouchableWhileIgnoring(engine::Node* node) {
    if (node != nullptr) Get().exempt_.emplace_back(node);
}

// Also clears out entries that no longer refer to a node. Additions are not counted: a node added
// twice is gone after one removal.
void UiInput::RemoveTouchableWhileIgnoring(engine::Node* node) {
    auto& exempt = Get().exempt_;
    exempt.erase(std::remove_if(exempt.begin(), exempt.end(),
                                [&](const engine::Ref<engine::Node>& n) { return !n || n.get() == node; }),
                 exempt.end());
}

bool UiInput::Reachable(const engine::Node* node) const {
    if (!ignoreAll_) return true;
    for (const auto& exempt : exempt_)
        if (const engine::Node* owner = exempt.get();
            owner != nullptr && (node == owner || node->IsChildOf(owner)))
            return true;
    return false;
}

Button* UiInput::HitTest(glm::vec2 screen) const {
    Button* best = nullptr;
    std::tuple<int, int, int> bestKey{0, 0, -1};
    int order = 0;
    for (UiRoot* root : Roots()) {
        glm::vec2 point = root->ScreenToUi(screen);
        for (Button* button : root->node()->GetComponentsInChildren<Button>()) {
            // The counter runs on from root to root, so at equal depths a button under a later
            // root wins.
            int index = order++;
            if (!button->IsTouchable() || !Reachable(button->node())) continue;
            engine::Rect rect;
            if (!button->HitRect(rect) || !RectContains(rect, point)) continue;
            // A list's row scrolled out of its window is not there to be pressed.
            if (engine::Rect clip; ClipRectOf(*button->node(), clip) && !RectContains(clip, point)) continue;
            // Tuples compare from left to right: panel depth 2 with widget depth 0 beats panel
            // depth 1 with widget depth 50, and the index only settles ties.
            std::tuple<int, int, int> key{PanelDepth(button->node()), WidgetDepth(button->node()), index};
            // The null check lets the first hit win whatever its key; a button on a panel of depth
            // -1 would otherwise lose to the starting key.
            if (best == nullptr || key > bestKey) {
                best = button;
                bestKey = key;
            }
        }
    }
    return best;
}

ScrollView* UiInput::ScrollViewAt(glm::vec2 screen) const {
    ScrollView* best = nullptr;
    std::tuple<int, int> bestKey{0, -1};
    int order = 0;
    for (UiRoot* root : Roots()) {
        glm::vec2 point = root->ScreenToUi(screen);
        for (ScrollView* view : root->node()->GetComponentsInChildren<ScrollView>()) {
            int index = order++;
            if (!view->isActiveAndEnabled() || !Reachable(view->node())) continue;
            engine::Rect local = view->ViewRect();
            glm::vec3 lo = root->ToRootSpace(*view->node(), glm::vec3(local.x, local.y, 0.0f));
            glm::vec3 hi = root->ToRootSpace(*view->node(),
                                             glm::vec3(local.x + local.width, local.y + local.height, 0.0f));
            // A mirrored scale can swap the corners, and RectContains needs a positive size. With
            // lo.x 200 and hi.x -40 the rectangle starts at -40 and is 240 wide.
            engine::Rect rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                              std::abs(hi.y - lo.y)};
            if (!RectContains(rect, point)) continue;
            std::tuple<int, int> key{PanelDepth(view->node()), index};
            if (best == nullptr || key > bestKey) {
                best = view;
                bestKey = key;
            }
        }
    }
    return best;
}

// Also null once the finger has started to scroll, since Dispatch then clears the button of the
// press.
Button* UiInput::PressedButton(int fingerId) const {
    for (const Press& press : presses_)
        if (press.fingerId == fingerId) return press.button.get();
    return nullptr;
}

void UiInput::ReleaseAll() {
    // The list is emptied before any button is told, so a release handler that looks at the
    // presses finds none. Fingers still down have no record after this, and their later moves and
    // ends are skipped.
    std::vector<Press> presses = std::move(presses_);
    presses_.clear();
    for (Press& press : presses)
        if (Button* button = press.button.get()) button->NotifyRelease();
}

void UiInput::Dispatch() {
    engine::Engine& engine = engine::Engine::Current();
    std::int64_t frame = engine.time().frameCount;
    if (frame == lastFrame_) return;
    // Set before any handler runs, so a handler that leads back into Dispatch returns at once.
    lastFrame_ = frame;
    if (ignoreAll_ && std::none_of(exempt_.begin(), exempt_.end(), [](const auto& n) { return bool(n); }))
        return;

    for (const engine::Touch& touch : engine.input().touches()) {
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.fingerId == touch.fingerId; });
        switch (touch.phase) {
            case engine::TouchPhase::Began: {
                // A finger that already has a record keeps it; a second Began does not press
                // again.
                if (press != presses_.end()) break;
                Press fresh;
                fresh.fingerId = touch.fingerId;
                fresh.startScreen = touch.position;
                fresh.button = HitTest(touch.position);
                fresh.scrollView = ScrollViewAt(touch.position);
                Button* button = fresh.button.get();
                // Stored before NotifyPress, so a press handler that calls PressedButton or turns
                // on the ignore switch meets this press too. Adding may move the vector's
                // elements, so the iterator found above must not be used after this.
                presses_.push_back(fresh);
                if (button != nullptr) {
                    button->NotifyPress();
                    if (Slider* slider = SliderOf(button); slider != nullptr) {
                        if (const UiRoot* root = UiRoot::Of(button->node()))
                            slider->SetValueFromRootPoint(root->ScreenToUi(touch.position));
                    }
                }
                break;
            }
            case engine::TouchPhase::Moved: {
                if (press == presses_.end()) break;
                Button* button = press->button.get();
                // A press on a slider moves the slider alone; the break keeps a scroll view around
                // it still.
                if (Slider* slider = SliderOf(button); slider != nullptr) {
                    if (const UiRoot* root = UiRoot::Of(button->node()))
                        slider->SetValueFromRootPoint(root->ScreenToUi(touch.position));
                    break;
                }
                ScrollView* view = press->scrollView.get();
                if (view == nullptr) break;
                const UiRoot* root = UiRoot::Of(view->node());
                float scale = root != nullptr ? root->PixelScale() : 1.0f;
                // The threshold is compared in UI units, so it feels alike on different screens:
                // at 1.5 pixels per unit, a 30 pixel move counts as 20.
                if (!press->dragging &&
                    glm::length(touch.position - press->startScreen) / scale >= view->dragThreshold) {
                    // The finger is scrolling, not pressing: the button it started on gets no click.
                    press->dragging = true;
                    if (button != nullptr) button->NotifyRelease();
                    press->button.reset();
                    // The first drag passes the whole way from the start point, so the content
                    // catches up with the finger; later moves pass just the latest delta.
                    view->Drag((touch.position - press->startScreen) / scale);
                } else if (press->dragging) {
                    view->Drag(touch.deltaPosition / scale);
                }
                break;
            }
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled: {
                if (press == presses_.end()) break;
                // Copied and erased first, so the handlers below run with this press already off
                // the list.
                Press done = *press;
                presses_.erase(press);
                Button* button = done.button.get();
                if (button == nullptr) break;
                button->NotifyRelease();
                // The second hit test runs after the release handler, so a button that has since
                // been covered, moved away or made untouchable gets no click. A canceled touch
                // ends with the release.
                if (touch.phase == engine::TouchPhase::Ended && !done.dragging &&
                    HitTest(touch.position) == button)
                    button->NotifyClick();
                break;
            }
            case engine::TouchPhase::Stationary:
                break;
        }
    }
    // Fingers the input no longer reports (a lost touch) let go of their buttons.
    for (auto it = presses_.begin(); it != presses_.end();) {
        bool live = std::any_of(engine.input().touches().begin(), engine.input().touches().end(),
                                [&](const engine::Touch& t) { return t.fingerId == it->fingerId; });
        if (live) {
            ++it;
            continue;
        }
        // Fetched before the erase destroys the record. The erase returns the next position, so
        // the loop steps forward by itself only for live fingers.
        Button* button = it->button.get();
        it = presses_.erase(it);
        if (button != nullptr) button->NotifyRelease();
    }
}

}  // namespace rr::ui
