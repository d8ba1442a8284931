/*
 * Joins the room service, the packet channel and the shared BattleInfo into one online match.
 * Awake registers the loading handler, resets the match state and binds the room's events;
 * ConnectRoom then starts a search, OnMatched fills in the rival and who shoots first, and
 * OnRoomConnected starts the silence watch. Update pumps the service, whose events end in the
 * callbacks set from outside. BattleInfo::isConnected is the master copy of the connection state,
 * and SyncChannel carries it into the channel, so code that changes the flag has to sync
 * afterwards.
 */
#include "net/NetworkManager.h"

#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/services/RoomService.h"
#include "profile/UserInfo.h"

namespace rr {

namespace {

constexpr const char* kRivalIcon = "Graphics/Texture/man_icon_red";

BattleInfo* Battle() {
    return BattleInfo::Instance();
}

}  // namespace

void NetworkManager::Reflect(engine::TypeBuilder<NetworkManager>&) {}

NetworkManager* NetworkManager::Instance() {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("NetworkManager: no engine");
        return nullptr;
    }
    return engine::Engine::Current().Singleton<NetworkManager>("NetworkManager");
}

void NetworkManager::Awake() {
    InitializeNetwork();
}

void NetworkManager::InitializeNetwork() {
    if (BattleInfo* battle = Battle()) battle->rivalPlayerID.clear();
    // The handler is stored in channel_, a member of this object, so the captured pointer does not
    // outlive the manager. A later registration for the same packet kind replaces it.
    SetEventRecvFunction(net::PacketHeader::LoadingComplete,
                         [this](const net::Packet& packet) { OnRecvLoadingComplete(packet); });
    ResetBattleInfo();
    BindRoom();
}

void NetworkManager::BindRoom() {
    // Bound again on every search: the service may have been replaced since (the command line installs it).
    platform::RoomEvents events;
    events.onMatched = [this](const platform::RoomMatch& match) { OnMatched(match); };
    events.onRoomConnected = [this](bool success) { OnRoomConnected(success); };
    events.onSearchCancelAnswered = [this](bool matched) {
        engine::Log::Info(std::string("[NetworkManager] search cancel answered: ") +
                          (matched ? "matched" : "cancelled"));
        if (_OnSearchCancelAnswered) _OnSearchCancelAnswered(matched);
    };
    events.onPeerLeft = [this](int code) { OnRoomCode(code); };
    events.onLeftRoom = [this] { OnLeftRoom(); };
    events.onMessage = [this](const std::string& sender, std::string_view data) {
        OnRealTimeMessageReceived(sender, data);
    };
    events.onDropped = [](const std::string& reason) {
        engine::Log::Warning("[NetworkManager] a message was refused by the room: " + reason);
    };
    platform::RoomService::Get().SetEvents(std::move(events));
    bound_ = true;
}

void NetworkManager::Update() {
    // The room's events arrive here, on the main thread, once a frame.
    platform::RoomService::Get().Service();
}

// Copies both gates of the channel from their owners. A missing BattleInfo counts as disconnected
// and a missing MultiAIManager as no computer rival. Sends and receives call this first, because
// either flag can be changed elsewhere without this manager being told.
void NetworkManager::SyncChannel() {
    const BattleInfo* battle = Battle();
    const MultiAIManager* ai = MultiAIManager::Instance();
    channel_.SetConnected(battle != nullptr && battle->isConnected);
    channel_.SetComputerRival(ai != nullptr && ai->isMultiAIStart);
}

bool NetworkManager::SendPacket(const net::Packet& packet) {
    SyncChannel();
    return channel_.SendPacket(packet);
}

bool NetworkManager::SendMoveAim(const net::Vector3f& rotation) {
    SyncChannel();
    return channel_.SendMoveAim(rotation, engine::Time::time());
}

void NetworkManager::SetEventRecvFunction(net::PacketHeader header, net::PacketChannel::Handler handler) {
    channel_.SetEventRecvFunction(header, std::move(handler));
}

// The events are bound before the search is requested, so its answer already finds the callbacks
// in place.
void NetworkManager::ConnectRoom(GamePlayMode gamePlayMode, const std::string& roomCode) {
    GameManager::Instance()->gamePlayMode = gamePlayMode;
    BindRoom();
    const BattleInfo* battle = Battle();
    platform::RoomPlayer me;
    // Without a BattleInfo, or with an empty id in it, the player goes by the fixed name PLAYER.
    me.playerId = battle != nullptr && !battle->playerID.empty() ? battle->playerID : std::string("PLAYER");
    if (const UserInfo* user = Common::mainUserInfo.get()) me.countryCode = user->countryCode;
    // A mode whose enum value is 2, for example, searches on channel 102.
    const int channel = 100 + static_cast<int>(gamePlayMode);
    engine::Log::Info("[NetworkManager] CreateQuickMatch " + std::to_string(channel));
    platform::RoomService::Get().CreateQuickMatch(channel, me, roomCode);
}

void NetworkManager::CancelSearch() {
    platform::RoomService::Get().CancelSearch();
}

bool NetworkManager::searching() const {
    return platform::RoomService::Get().state() == platform::RoomState::Searching;
}

// An idle service is not asked to leave, but the local state is reset either way. Clearing
// isConnected here is what keeps OnLeftRoom quiet when the service later confirms this leave, so a
// deliberate exit is not reported as a lost connection.
void NetworkManager::LeaveRoom() {
    engine::Log::Info("[NetworkManager] Request LeaveRoom ");
    platform::RoomService& room = platform::RoomService::Get();
    if (room.state() != platform::RoomState::Idle) room.LeaveRoom();
    if (BattleInfo* battle = Battle()) battle->isConnected = false;
    ResetBattleInfo();
}

void NetworkManager::ResetBattleInfo() {
    isMatchStarted = false;
    roomName.clear();
    if (BattleInfo* battle = Battle()) {
        // The rival's loading message may already have come in when a reset happens, so the flag
        // is carried over the reset. OnMatched is the place that clears it for a new rival.
        const bool rivalLoaded = battle->isRivalLoadingComplete;
        battle->ResetBattleInfo();
        battle->isConnected = false;
        battle->isFirstPlayer = false;
        battle->isMyTurn = false;
        battle->isRivalLoadingComplete = rivalLoaded;
        battle->rivalPlayerID.clear();
        battle->rivalCountryCode.clear();
    }
    // A new match counts its shots from 0. With the old number left in the channel, the turn
    // messages of the next match would be dropped as belonging to another turn.
    channel_.SetTurn(0);
    // Runs after isConnected was cleared, so the channel stops sending and accepting packets here.
    SyncChannel();
    Common::rivalUserInfo.reset();
}

void NetworkManager::ResetScore() {
    if (BattleInfo* battle = Battle()) battle->ResetScore();
}

void NetworkManager::SendLoadingCompelte() {
    SendPacket(net::Packet_LoadingCompelte{});
}

// The arrival alone is the signal; the packet's content is not read.
void NetworkManager::OnRecvLoadingComplete(const net::Packet&) {
    if (BattleInfo* battle = Battle()) battle->isRivalLoadingComplete = true;
}

void NetworkManager::LoadRivalUserImage(const std::string&) {
    // The address is never filled by this game; the rival always shows the built-in picture.
    if (BattleInfo* battle = Battle()) battle->rivalPlayerImage = kRivalIcon;
    if (_OnLoadedRivalIamage) _OnLoadedRivalIamage();
}

void NetworkManager::ReportResult(bool won) {
    platform::RoomService::Get().ReportResult(won);
}

void NetworkManager::StartRivalWatch() {
    channel_.StartWatch(engine::Time::time());
}

// With a turn clock of 20 seconds the rival counts as silent once more than 30 seconds have passed
// since the last readable packet or the start of the watch. An inactive channel gives false,
// judged by the flags of the last SyncChannel.
bool NetworkManager::IsRivalSilent() const {
    return channel_.RivalSilentFor(engine::Time::time(), Common::multiMaxTime + kRivalSilenceMargin);
}

// Sets the connection flag already at the match, ahead of OnRoomConnected, which later confirms or
// withdraws it.
void NetworkManager::OnMatched(const platform::RoomMatch& match) {
    BattleInfo* battle = Battle();
    if (battle == nullptr) return;
    // The server decides who shoots first, so the two games can neither race nor tie.
    battle->isConnected = true;
    battle->isFirstPlayer = match.isFirstPlayer;
    battle->isMyTurn = match.isFirstPlayer;
    // A flag left from an earlier rival would make this one look loaded before its own message
    // arrives.
    battle->isRivalLoadingComplete = false;
    rivalPlayerProvidedID = match.rival.providedId;
    battle->rivalPlayerID = match.rival.playerId;
    battle->rivalCountryCode = match.rival.countryCode;
    roomName = match.room;
    SyncChannel();
    engine::Log::Info("Pro:" + engine::QuoteText(rivalPlayerProvidedID) +
                      ",ID:" + engine::QuoteText(battle->rivalPlayerID) +
                      ",Code:" + engine::QuoteText(battle->rivalCountryCode));
}

void NetworkManager::OnRoomSetupProgress(float percent) {
    engine::Log::Info("[NetworkManager] > OnRoomSetupProgress Percent: " + std::to_string(percent));
}

void NetworkManager::OnRoomConnected(bool success) {
    engine::Log::Info(std::string("[NetworkManager] OnRoomConnected ") + (success ? "True" : "False"));
    if (BattleInfo* battle = Battle()) battle->isConnected = success;
    // The channel is synced before the callback below runs, so a listener that sends a packet at
    // once is not refused because of an outdated flag.
    SyncChannel();
    // Nothing heard yet counts from the moment the room opened.
    StartRivalWatch();
    if (_OnRoomConnected) _OnRoomConnected(success);
}

// The callback fires once for the whole list, not once per participant.
void NetworkManager::OnPeersConnected(const std::vector<std::string>& participantIds) {
    for (const std::string& id : participantIds)
        engine::Log::Info("[NetworkManager] PeerConnected " + engine::QuoteText(id));
    if (_OnPeerConnected) _OnPeerConnected();
}

// The ids are not used, which is why OnRoomCode can pass an empty list.
void NetworkManager::OnPeersDisconnected(const std::vector<std::string>&) {
    if (_OnDisconnectedRival) _OnDisconnectedRival();
}

void NetworkManager::OnLeftRoom() {
    BattleInfo* battle = Battle();
    // Only a room that was still connected ends here; our own leave has already cleared the flag.
    if (battle == nullptr || !battle->isConnected) return;
    engine::Log::Info("[NetworkManager] OnLeftRoom");
    battle->isConnected = false;
    SyncChannel();
    if (_OnDisconnected) _OnDisconnected();
}

void NetworkManager::OnParticipantLeft() {
    engine::Log::Info("[NetworkManager] OnParticipantLeft ");
}

void NetworkManager::OnRealTimeMessageReceived(const std::string& senderId, std::string_view data) {
    SyncChannel();
    channel_.OnRealTimeMessageReceived(senderId, data, engine::Time::time());
}

// The connection state is read once, before the switch, because the cases below change it.
void NetworkManager::OnRoomCode(int code) {
    const BattleInfo* battle = Battle();
    const bool inRoom = battle != nullptr && battle->isConnected;
    switch (code) {
        case platform::RoomService::kEnemyLeft:
        case platform::RoomService::kEnemyMissing:
            if (!inRoom) break;
            engine::Log::Info("[NetworkManager] the rival is gone (" + std::to_string(code) + ")");
            // Cleared before the callback, so the loss of a rival is reported once: if both rival
            // codes arrive, the second finds inRoom false and stops at the check above.
            if (BattleInfo* b = Battle()) b->isConnected = false;
            SyncChannel();
            OnPeersDisconnected({});
            break;
        case platform::RoomService::kLeftRoom:
            // A search still under way counts as well, although no room is connected yet.
            if (inRoom || searching()) LeaveRoom();
            break;
        default:
            break;
    }
}

}  // namespace rr
