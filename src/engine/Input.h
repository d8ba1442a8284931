#pragma once
#include <deque>
#include <glm/glm.hpp>
#include <vector>

namespace rr::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen; positions in pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, Space, Return, Left, Right, Up, Down, F1, F12, Count };

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Input of the current frame, fed by the platform. Raw events queue up and are applied at the start of each
// frame, one change per finger per frame, so a press and release in one frame still shows as two frames.
class InputState {
  public:
    // Platform side.
    void QueueTouchDown(int fingerId, glm::vec2 position);
    void QueueTouchMove(int fingerId, glm::vec2 position);
    void QueueTouchUp(int fingerId, glm::vec2 position);
    void QueueKey(Key key, bool down);
    void SetScreenSize(int width, int height);
    void SetSafeArea(Rect area) { safeArea_ = area; }
    // Asks the platform to keep the screen from dimming or sleeping while the game runs.
    void SetKeepScreenAwake(bool keep) { keepScreenAwake_ = keep; }
    bool keepScreenAwake() const { return keepScreenAwake_; }
    // Applies queued events; the engine calls it at the start of each frame.
    void BeginFrame();

    // Game side.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKey(Key key) const { return held_[static_cast<int>(key)]; }
    bool GetKeyDown(Key key) const { return pressed_[static_cast<int>(key)]; }
    bool GetKeyUp(Key key) const { return released_[static_cast<int>(key)]; }
    bool backKeyDown() const { return GetKeyDown(Key::Back); }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Rect safeArea() const;

  private:
    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        Key key = Key::Back;
    };
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    bool held_[static_cast<int>(Key::Count)] = {};
    bool pressed_[static_cast<int>(Key::Count)] = {};
    bool released_[static_cast<int>(Key::Count)] = {};
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    Rect safeArea_{};
    bool safeAreaSet_ = false;
    bool keepScreenAwake_ = false;
};

}  // namespace rr::engine
