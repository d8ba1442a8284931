#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "net/MatchPackets.h"
#include "net/PacketChannel.h"

namespace rr::platform {
struct RoomMatch;
}

namespace rr {

// The online match's manager: asks the room layer for a quick match, turns its events into the callbacks the
// duel tab and the match set, and sends and routes the match packets through its packet channel. The turn
// state of the match (whose turn, scores, sets) lives in BattleInfo, which this manager resets and fills.
class NetworkManager : public engine::Component {
  public:
    using Callback = std::function<void()>;

    static void Reflect(engine::TypeBuilder<NetworkManager>& t);
    // The single instance, found among the loaded scenes or created on a persistent "NetworkManager" node.
    static NetworkManager* Instance();

    // A rival that says nothing this long past the turn clock, in its own turn, counts as gone.
    static constexpr float kRivalSilenceMargin = 10.0f;

    bool isMatchStarted = false;
    std::string playerProvidedID;
    std::string rivalPlayerProvidedID;
    // The room's code from the server, for the logs and the autoplay's report.
    std::string roomName;

    Callback _OnLoadedLocalUserIamage;
    Callback _OnLoadedRivalIamage;
    Callback _OnPeerConnected;
    Callback _OnDisconnectedRival;
    Callback _OnDisconnected;
    std::function<void(bool success)> _OnRoomConnected;
    // The answer to CancelSearch: false = cancelled (play the computer), true = a rival came first.
    std::function<void(bool matched)> _OnSearchCancelAnswered;

    void Awake() override;
    void Update() override;

    void InitializeNetwork();
    bool SendPacket(const net::Packet& packet);
    // At most four aim messages a second, on the game clock.
    bool SendMoveAim(const net::Vector3f& rotation);
    void SetEventRecvFunction(net::PacketHeader header, net::PacketChannel::Handler handler);
    // Searches a rival on the stake's own channel (100 + mode, so stakes never mix); `roomCode` pairs only
    // with a game that gives the same code.
    void ConnectRoom(GamePlayMode gamePlayMode, const std::string& roomCode = {});
    // Gives up a search; answered through _OnSearchCancelAnswered.
    void CancelSearch();
    // Idempotent: a second call, or one outside a room, only resets the match state again.
    void LeaveRoom();
    void ResetBattleInfo();
    void ResetScore();
    void SendLoadingCompelte();
    void OnRecvLoadingComplete(const net::Packet& packet);
    void LoadRivalUserImage(const std::string& imageURL);
    // Tells the server how the match ended on this side (kept in its log).
    void ReportResult(bool won);

    // The shot now being played (0 for the first); turn messages of any other are dropped.
    void SetTurn(int turn) { channel_.SetTurn(turn); }
    int turn() const { return channel_.turn(); }
    // Counts the rival's silence from now.
    void StartRivalWatch();
    // The rival said nothing for longer than the turn clock and the margin.
    bool IsRivalSilent() const;

    // Room-layer events.
    void OnMatched(const platform::RoomMatch& match);
    void OnRoomSetupProgress(float percent);
    void OnRoomConnected(bool success);
    void OnPeersConnected(const std::vector<std::string>& participantIds);
    void OnPeersDisconnected(const std::vector<std::string>& participantIds);
    void OnLeftRoom();
    void OnParticipantLeft();
    void OnRealTimeMessageReceived(const std::string& senderId, std::string_view data);
    // A bare room code from the service: 55 and 56 lose the rival, 57 leaves the room when in one; a 57
    // outside a room is ignored (answering it would start the leave loop again).
    void OnRoomCode(int code);

    bool searching() const;
    // Packets flow: a room is connected and no computer-rival match runs.
    bool active() const { return channel_.active(); }

  private:
    void BindRoom();
    void SyncChannel();

    net::PacketChannel channel_;
    bool bound_ = false;
};

}  // namespace rr
