#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Handle.h"

namespace rr::engine {
class Node;
}

namespace rr::ui {

class Button;
class ScrollView;

// The toolkit's touch handling for the current engine: each frame it hit-tests new touches to the topmost
// touchable button (highest panel depth, then widget depth, then the later in the hierarchy), reports press
// on down and click on up inside the same button, and turns touches dragged across a scroll view into
// scrolling. One switch makes it ignore every touch (input lock, loading blockers).
class UiInput {
  public:
    // The current engine's instance.
    static UiInput& Get();

    // While set, touches are not dispatched at all; buttons held when it is set are released without a click.
    static void SetIgnoreAllTouches(bool ignore);
    static bool IgnoresAllTouches();
    // While touches are ignored, those on buttons under these nodes still count: the page that took the
    // input lock keeps its own close button.
    static void AddTouchableWhileIgnoring(engine::Node* node);
    static void RemoveTouchableWhileIgnoring(engine::Node* node);

    // The topmost touchable button under a screen point (pixels, origin bottom-left), or null; a button
    // inside a scroll view counts only within the view's window.
    Button* HitTest(glm::vec2 screen) const;
    // The topmost active scroll view whose window holds the screen point, or null.
    ScrollView* ScrollViewAt(glm::vec2 screen) const;
    // The button a finger holds down, or null.
    Button* PressedButton(int fingerId) const;

    // Handles this frame's touches; later calls in the same frame do nothing (every UI root calls it).
    void Dispatch();

  private:
    struct Press {
        int fingerId = 0;
        engine::Ref<Button> button;
        engine::Ref<ScrollView> scrollView;
        glm::vec2 startScreen{0.0f};
        bool dragging = false;
    };

    void ReleaseAll();

    // Under one of the exempt nodes (always true while touches are accepted).
    bool Reachable(const engine::Node* node) const;

    bool ignoreAll_ = false;
    std::vector<engine::Ref<engine::Node>> exempt_;
    std::int64_t lastFrame_ = -1;
    std::vector<Press> presses_;
};

}  // namespace rr::ui
