#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Enums.h"

namespace rr {

// The online half of the duel tab: a quick match on the stake's channel, the start exchange with a person
// (country and equipment; the server has already said who shoots first), and the computer rival when the
// search is given up. Shared by the duel tab and the online duel autoplay; every event reaches it through
// NetworkManager on the main thread.
class QuickMatch {
  public:
    enum class Phase {
        Idle,        // no search
        Searching,   // in the stake's queue
        Cancelling,  // the computer's wait ran out; the server has not answered the cancel yet
        Matched,     // a person is in the room; start number and equipment are being exchanged
        Ready,       // both sides know each other: the map may load
        Computer,    // nobody was found: the computer plays the rival
    };

    QuickMatch();
    ~QuickMatch();
    QuickMatch(const QuickMatch&) = delete;
    QuickMatch& operator=(const QuickMatch&) = delete;

    // A person joined: the rival's card is in BattleInfo (name, country).
    std::function<void()> onMatched;
    // The rival's equipment arrived: load the map.
    std::function<void()> onReady;
    // The search was given up and the server confirmed nobody came first: play the computer.
    std::function<void()> onComputer;
    // The rival left before the map loaded.
    std::function<void()> onRivalLost;
    // The server connection was lost while searching or matched.
    std::function<void()> onServerLost;

    // Starts the search for the mode (Multi_1 … Multi_5); `roomCode` pairs only with the same code.
    void Start(GamePlayMode mode, const std::string& roomCode = {});
    // The computer's wait ran out. Without a room service the computer takes over at once; otherwise the
    // server's answer decides, so a late match never races the computer.
    void GiveUp();
    // Leaves the search or the room (idempotent).
    void Leave();
    // Once a frame: the start number goes out one second after the room opened.
    void Update(float dt);

    Phase phase() const;
    // Whether the start number was sent and the rival's player info has come.
    bool sentStartNumber() const;

    // Seconds between the room opening and the start number.
    static constexpr float kStartNumberDelay = 1.0f;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace rr
