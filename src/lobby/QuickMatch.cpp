/*
 * Runs an online match search as a state machine driven by network events and a per-frame Update.
 * Start installs the handlers and begins searching; a connected room moves it to Matched, where
 * start numbers and equipment are exchanged until the rival's equipment makes it Ready. GiveUp
 * leads to the computer rival, either at once or after the server has answered the cancel. The
 * handlers reach the search through a weakly held State block, so events for an ended or replaced
 * search are dropped. Each handler checks the phase first, so an event that does not fit the
 * moment has no effect.
 */
#include "lobby/QuickMatch.h"

#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/MultiAIManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "net/NetworkManager.h"
#include "platform/services/RoomService.h"
#include "profile/UserInfo.h"

namespace rr {

struct QuickMatch::State {
    QuickMatch* owner = nullptr;  // null once the owner is gone: late events then do nothing
    Phase phase = Phase::Idle;
    // Advances only in Update, while matched and before our start number is out.
    float sinceConnected = 0.0f;
    // These three flags belong to one search and make each step of the exchange happen once, even
    // if a packet is repeated.
    bool startNumberSent = false;
    bool rivalStartNumberSeen = false;
    bool playerInfoSent = false;
};

namespace {

void SendPlayerInfo() {
    const UserInfo* user = Common::mainUserInfo.get();
    NetworkManager* network = NetworkManager::Instance();
    if (user == nullptr || network == nullptr) return;
    network->SendPacket(
        net::Packet_PlayerInfo{user->currentRiffleIndex, user->currentBulletIndex, user->currentArmIndex});
}

}  // namespace

QuickMatch::QuickMatch() : state_(std::make_shared<State>()) {
    state_->owner = this;
}

QuickMatch::~QuickMatch() {
    // The handlers stay registered with the network after this. The cleared owner also stops one
    // that holds the state at this moment.
    state_->owner = nullptr;
}

QuickMatch::Phase QuickMatch::phase() const {
    return state_->phase;
}

// Turns true when Update sends our number and stays true until the next Start replaces the state.
bool QuickMatch::sentStartNumber() const {
    return state_->startNumberSent;
}

void QuickMatch::Start(GamePlayMode mode, const std::string& roomCode) {
    NetworkManager* network = NetworkManager::Instance();
    if (network == nullptr) return;
    // A fresh state: events of an earlier search find their owner gone.
    state_->owner = nullptr;
    // A new block also resets the timer and the exchange flags, so nothing carries over from the
    // last rival.
    state_ = std::make_shared<State>();
    state_->owner = this;
    // The network keeps the handlers, so a strong pointer in them would keep the state alive after
    // this object is gone.
    std::weak_ptr<State> weak = state_;
    auto live = [weak]() -> std::shared_ptr<State> {
        auto state = weak.lock();
        return state && state->owner != nullptr ? state : nullptr;
    };

    network->ResetBattleInfo();
    network->rivalPlayerProvidedID.clear();
    network->_OnRoomConnected = [live](bool success) {
        auto state = live();
        if (!state || !success) return;
        // Cancelling is accepted too: a person may join while the cancel is on its way, and the
        // match then wins over the computer.
        if (state->phase != Phase::Searching && state->phase != Phase::Cancelling) return;
        // The phase changes before the callback runs, so a handler that reads it or calls Leave
        // works with the new state.
        state->phase = Phase::Matched;
        state->sinceConnected = 0.0f;
        if (state->owner->onMatched) state->owner->onMatched();
    };
    network->_OnSearchCancelAnswered = [live](bool matched) {
        auto state = live();
        if (!state || state->phase != Phase::Cancelling) return;
        // "matched": a person came first and the room goes on; its room events carry the match.
        if (matched) return;
        state->phase = Phase::Computer;
        if (state->owner->onComputer) state->owner->onComputer();
    };
    network->_OnDisconnectedRival = [live] {
        auto state = live();
        // Before a match there is no rival to lose, so the event is ignored in the earlier phases.
        if (!state || (state->phase != Phase::Matched && state->phase != Phase::Ready)) return;
        state->phase = Phase::Idle;
        if (state->owner->onRivalLost) state->owner->onRivalLost();
    };
    network->_OnDisconnected = [live] {
        auto state = live();
        // Idle and Computer no longer depend on the server, so losing it there is not reported.
        if (!state || state->phase == Phase::Idle || state->phase == Phase::Computer) return;
        state->phase = Phase::Idle;
        if (state->owner->onServerLost) state->owner->onServerLost();
    };
    network->SetEventRecvFunction(net::PacketHeader::FirstStartCheckNo, [live](const net::Packet& packet) {
        auto state = live();
        if (!state || state->phase != Phase::Matched || state->rivalStartNumberSeen) return;
        const auto& check = std::get<net::FirstStartCheck_Packet>(packet);
        state->rivalStartNumberSeen = true;
        // The turn order is the server's (no race, no tie); the number only shows the exchange is done.
        if (BattleInfo* battle = BattleInfo::Instance()) battle->rivalCountryCode = check.countryCode;
        if (NetworkManager* n = NetworkManager::Instance())
            n->LoadRivalUserImage(check.iconImageURL.value_or(""));
        // The answer follows our own start number, so the rival hears them in that order.
        if (state->startNumberSent && !state->playerInfoSent) {
            // Whichever start number comes second triggers the player info. If the rival's comes
            // 0.4 seconds after the match, Update sends ours at about 1 second with the info right
            // behind it; if it comes at 1.3 seconds, the info goes out here.
            state->playerInfoSent = true;
            SendPlayerInfo();
        }
    });
    network->SetEventRecvFunction(net::PacketHeader::SendPlayerInfo, [live](const net::Packet& packet) {
        auto state = live();
        if (!state || state->phase != Phase::Matched) return;
        const auto& info = std::get<net::Packet_PlayerInfo>(packet);
        // An existing rival object is reused and only the fields set below change.
        if (!Common::rivalUserInfo) Common::rivalUserInfo = std::make_shared<UserInfo>();
        Common::rivalUserInfo->currentRiffleIndex = info.rifleIndex;
        Common::rivalUserInfo->currentBulletIndex = info.bulletIndex;
        Common::rivalUserInfo->currentArmIndex = info.armIndex;
        if (const BattleInfo* battle = BattleInfo::Instance())
            Common::rivalUserInfo->countryCode = battle->rivalCountryCode;
        // Ready depends on the rival's equipment alone, and a second copy of the packet is then
        // stopped by the phase check.
        state->phase = Phase::Ready;
        if (state->owner->onReady) state->owner->onReady();
    });
    if (MultiAIManager* ai = MultiAIManager::Instance()) ai->isMultiAIStart = false;
    // Connecting comes last: the handlers are in place and the phase is Searching, so even an
    // immediate event passes their checks.
    state_->phase = Phase::Searching;
    network->ConnectRoom(mode, roomCode);
}

void QuickMatch::GiveUp() {
    // A second call, or one made after a person has joined, does nothing.
    if (state_->phase != Phase::Searching) return;
    NetworkManager* network = NetworkManager::Instance();
    if (!platform::RoomService::Get().online() || network == nullptr) {
        if (network != nullptr) network->LeaveRoom();
        state_->phase = Phase::Computer;
        if (onComputer) onComputer();
        return;
    }
    // Set before the request, because the answer's handler accepts it only in this phase.
    state_->phase = Phase::Cancelling;
    network->CancelSearch();
}

void QuickMatch::Leave() {
    // Going idle first makes the handlers ignore any disconnect that leaving the room sets off.
    state_->phase = Phase::Idle;
    if (NetworkManager* network = NetworkManager::Instance()) network->LeaveRoom();
}

void QuickMatch::Update(float dt) {
    State& state = *state_;
    if (state.phase != Phase::Matched || state.startNumberSent) return;
    // With frames of 0.4 seconds the sum runs 0.4, 0.8, 1.2, and the number goes out on the third.
    state.sinceConnected += dt;
    if (state.sinceConnected < kStartNumberDelay) return;
    NetworkManager* network = NetworkManager::Instance();
    // The flag is still unset here, so the next frame tries again.
    if (network == nullptr) return;
    state.startNumberSent = true;
    net::FirstStartCheck_Packet check;
    check.checkNo = engine::Random::Range(0, 2147483647);
    if (const UserInfo* user = Common::mainUserInfo.get()) check.countryCode = user->countryCode;
    network->SendPacket(check);
    if (state.rivalStartNumberSeen && !state.playerInfoSent) {
        state.playerInfoSent = true;
        SendPlayerInfo();
    }
}

}  // namespace rr
