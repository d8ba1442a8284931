#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The real-time room layer: pairs this game with a rival searching the same queue and carries the room's
// messages (match packets) between the two.
//
// How the match and the lobby use it (the rival of an online duel sits on top of this):
//   1. Set the events (SetEvents), then CreateQuickMatch(100 + mode, me) when the player picks a stake.
//   2. onMatched arrives with the rival's card and who shoots first (decided by the server, never a tie);
//      onRoomConnected(true) follows at once. From then on SendMessageToAll(bytes) reaches the rival only,
//      in order, as onMessage there.
//   3. To give up the search (the computer-rival timer ran out) call CancelSearch and wait for
//      onSearchCancelAnswered: false = cancelled, play the computer; true = a rival was matched first,
//      play the rival (onMatched has come or comes next).
//   4. onPeerLeft(55) = the rival left, onPeerLeft(56) = the rival went missing (timed out).
//   5. LeaveRoom is idempotent; it is answered by onLeftRoom once. A lost server connection also ends in
//      onLeftRoom (and nothing else), so the match settles exactly once.
// Every event is delivered from Service(), which the game calls once per frame on the main thread.

namespace rr::platform {

// Who a player is, as the room shows it to the rival.
struct RoomPlayer {
    std::string providedId;  // the room service's id
    std::string playerId;    // display name
    std::string countryCode;
};

struct RoomMatch {
    std::string room;  // the room's code, for logs and reports
    RoomPlayer rival;
    bool isFirstPlayer = false;
};

struct RoomEvents {
    std::function<void(const RoomMatch&)> onMatched;
    std::function<void(bool success)> onRoomConnected;
    std::function<void(bool matched)> onSearchCancelAnswered;
    std::function<void(int code)> onPeerLeft;  // kEnemyLeft or kEnemyMissing
    std::function<void()> onLeftRoom;
    std::function<void(const std::string& senderId, std::string_view data)> onMessage;
    // A message the server refused ("size", "rate", "no room"); it reached nobody.
    std::function<void(const std::string& reason)> onDropped;
};

enum class RoomState {
    Idle,       // no search, no room
    Searching,  // in a quick-match queue
    InRoom,     // paired; messages flow
};

class RoomService {
  public:
    static constexpr int kEnemyLeft = 55;
    static constexpr int kEnemyMissing = 56;
    static constexpr int kLeftRoom = 57;

    virtual ~RoomService() = default;

    // roomCode: pairs only with a game that gives the same code (tests, friends); empty = anyone.
    virtual void CreateQuickMatch(int channel, const RoomPlayer& me, const std::string& roomCode = {}) = 0;
    virtual void CancelSearch() = 0;
    virtual void SendMessageToAll(std::string_view data) = 0;
    virtual void LeaveRoom() = 0;
    // Tells the server how the match ended for this side (kept in its log).
    virtual void ReportResult(bool won) = 0;
    virtual void Service() = 0;
    virtual RoomState state() const = 0;
    // False for the default: no room service, the lobby plays the computer rival.
    virtual bool online() const { return true; }

    void SetEvents(RoomEvents events) { events_ = std::move(events); }
    const RoomEvents& events() const { return events_; }

    static RoomService& Get();
    static void Install(std::unique_ptr<RoomService> service);

  protected:
    RoomEvents events_;
};

// No room service: a search finds nobody, so the lobby's computer-rival fallback takes over.
class NoRoomService : public RoomService {
  public:
    void CreateQuickMatch(int, const RoomPlayer&, const std::string&) override { searching_ = true; }
    void CancelSearch() override;
    void SendMessageToAll(std::string_view) override {}
    void LeaveRoom() override { searching_ = false; }
    void ReportResult(bool) override {}
    void Service() override;
    RoomState state() const override { return searching_ ? RoomState::Searching : RoomState::Idle; }
    bool online() const override { return false; }

  private:
    bool searching_ = false;
    bool cancelAnswerDue_ = false;
};

}  // namespace rr::platform
