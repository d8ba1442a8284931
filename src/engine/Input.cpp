/*
 * Turns raw touch and key events into a per-frame snapshot that game code can poll. The queue
 * functions only append to one shared queue, and nothing they add is visible until BeginFrame
 * drains it. BeginFrame first ages the state left from the previous frame, then applies events in
 * arrival order, and puts those that would hide an earlier change back in the queue for the next
 * frame.
 */
#include "engine/Input.h"

#include <algorithm>

namespace rr::engine {

void InputState::QueueTouchDown(int fingerId, glm::vec2 position) {
    queue_.push_back({Event::Kind::Down, fingerId, position});
}
void InputState::QueueTouchMove(int fingerId, glm::vec2 position) {
    queue_.push_back({Event::Kind::Move, fingerId, position});
}
void InputState::QueueTouchUp(int fingerId, glm::vec2 position) {
    queue_.push_back({Event::Kind::Up, fingerId, position});
}
void InputState::QueueKey(Key key, bool down) {
    Event event{down ? Event::Kind::KeyDown : Event::Kind::KeyUp};
    event.key = key;
    queue_.push_back(event);
}

void InputState::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

Rect InputState::safeArea() const {
    // Until an area with a positive width is supplied, the whole screen stands in, 540 by 960 at
    // the default size.
    if (safeAreaSet_ || safeArea_.width > 0) return safeArea_;
    return Rect{0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

void InputState::BeginFrame() {
    // Touches that ended last frame are gone; the rest are stationary until an event says otherwise.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    // Press and release flags last one frame, while held_ is left alone because it carries over
    // until a key-up.
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);

    std::vector<int> changedFingers;
    std::vector<Key> changedKeys;
    std::deque<Event> deferred;
    while (!queue_.empty()) {
        Event event = queue_.front();
        queue_.pop_front();
        bool isKey = event.kind == Event::Kind::KeyDown || event.kind == Event::Kind::KeyUp;
        bool busy = isKey ? std::find(changedKeys.begin(), changedKeys.end(), event.key) != changedKeys.end()
                          : std::find(changedFingers.begin(), changedFingers.end(), event.fingerId) !=
                                changedFingers.end();
        // Holding back every later event of a busy finger or key keeps their order: down, up, down
        // for one key takes three frames.
        if (busy) {
            deferred.push_back(event);
            continue;
        }
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == event.fingerId; });
        switch (event.kind) {
            case Event::Kind::Down:
                if (touch != touches_.end()) break;  // already down: ignore the repeat
                touches_.push_back(Touch{event.fingerId, event.position, glm::vec2(0.0f), TouchPhase::Began});
                changedFingers.push_back(event.fingerId);
                break;
            case Event::Kind::Move:
                if (touch == touches_.end()) break;
                // Several moves in one frame merge into one.
                if (touch->phase == TouchPhase::Began) {
                    deferred.push_back(event);
                    break;
                }
                // Moves do not mark the finger as changed, so deltas add up: from x 10, moves to
                // 14 and 20 give 4 + 6 = 10.
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
                touch->phase = TouchPhase::Moved;
                break;
            case Event::Kind::Up:
                if (touch == touches_.end()) break;
                // A release waits a frame after a move so that Moved is seen before Ended. Down,
                // move and up queued together give Began, Moved and Ended on three successive
                // frames.
                if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Moved) {
                    deferred.push_back(event);
                    changedFingers.push_back(event.fingerId);
                    break;
                }
                touch->deltaPosition = event.position - touch->position;
                touch->position = event.position;
                touch->phase = TouchPhase::Ended;
                changedFingers.push_back(event.fingerId);
                break;
            case Event::Kind::KeyDown:
                // A repeated down on a key that is already held does not count as a new press.
                if (!held_[static_cast<int>(event.key)]) pressed_[static_cast<int>(event.key)] = true;
                held_[static_cast<int>(event.key)] = true;
                changedKeys.push_back(event.key);
                break;
            case Event::Kind::KeyUp:
                if (held_[static_cast<int>(event.key)]) released_[static_cast<int>(event.key)] = true;
                held_[static_cast<int>(event.key)] = false;
                changedKeys.push_back(event.key);
                break;
        }
    }
    // queue_ is empty here, so the deferred events come first next frame, ahead of anything queued
    // meanwhile.
    queue_ = std::move(deferred);
}

}  // namespace rr::engine
