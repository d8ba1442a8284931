/*
 * Plays a whole duel with the aim bot and no window: against the computer rival, with the bot on
 * both sides, or through the relay against another game. Each way loads the profile afresh, sets
 * up the mode and the players, loads the duel map and then steps frame by frame until the match
 * shows its result or something stops it. BattleInfo is the shared state: the match fills it, and
 * the printing code reads it after a frame or within a shot's callback. A duel against the
 * computer runs as fast as frames can be made, while an online one is held to the clock by
 * RealTimeClock.
 */
#include "app/DuelAutoplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "app/RoomServer.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "lobby/DuelSetUp.h"
#include "lobby/QuickMatch.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/TurnBasedRules.h"
#include "net/NetworkManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/services/RoomService.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"

namespace rr::app {

namespace {

std::string SetResultText(int result) {
    switch (result) {
        case BattleInfo::kSetWonByMe:
            return "won by PLAYER 1";
        case BattleInfo::kSetWonByRival:
            return "won by PLAYER 2";
        case BattleInfo::kSetDrawn:
            return "drawn";
        default:
            return "not played";
    }
}

std::string Distance(float distance) {
    // The miss mark is tested first, and a distance below zero prints as a dash. Others get two
    // decimals: 3.5 becomes "3.50 cm".
    if (distance >= BattleInfo::kMissDistance) return "miss";
    if (distance < 0.0f) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f cm", distance);
    return text;
}

// Steps the engine at the wall clock's pace (times `speed`): a rival on another machine plays in real time.
class RealTimeClock {
  public:
    // A speed below 1 is raised to 1, because Pace divides by it.
    explicit RealTimeClock(int speed)
        : speed_(speed < 1 ? 1 : speed), start_(std::chrono::steady_clock::now()) {}
    void Pace(platform::HeadlessPlatform& platform) {
        ++frames_;
        // The due time is counted from the start, not from the last frame, so delays do not add
        // up: after a slow frame the next ones find their time already past and do not sleep until
        // they have caught up. With frames of 1/60 s and speed 2, frame 120 is due 1 s after the
        // start.
        const auto due =
            start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(frames_ * platform.frameSeconds() / speed_));
        std::this_thread::sleep_until(due);
    }
    // Real seconds since the start, not multiplied by the speed.
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    int speed_;
    std::chrono::steady_clock::time_point start_;
    long long frames_ = 0;
};

// The store, the data tables and the player's profile from the data folder, as the lobby would have them.
UserInfo& LoadPlayer() {
    Prefs::Initialize();
    GameDataBase* data = GameDataBase::GetInstance();
    if (data->stageDatase.empty()) data->LoadData();
    // Replaces any profile already in memory, unlike StartStage, which keeps it. The returned
    // reference is good only as long as Common holds this object.
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    return *Common::mainUserInfo;
}

}  // namespace

bool IsDuelAutoplay(const Options& options) {
    return options.autoplay == "duel-ai" || options.autoplay == "offline-battle";
}

bool StartDuel(engine::Engine& engine, const Options& options, bool report) {
    const bool offline = options.autoplay == "offline-battle";
    int stake = 0;
    // An offline battle has no stake, so an argument given with it is ignored. Text that is not a
    // number counts as stake 0.
    if (!offline && !options.autoplayArgs.empty()) stake = std::atoi(options.autoplayArgs.front().c_str());
    if (!offline && (stake < 0 || stake >= static_cast<int>(Common::multiPrize.size()))) {
        std::fprintf(stderr, "riflerange: there is no stake %d (the stakes are 0 to 4)\n", stake);
        return false;
    }
    UserInfo& user = LoadPlayer();
    GameManager* game = GameManager::Instance();
    // The stake is added to Multi_1, so the modes for the stakes must follow one another in the
    // enum: stake 2 is the second mode after Multi_1.
    const GamePlayMode mode =
        offline ? GamePlayMode::OfflineBattle
                : static_cast<GamePlayMode>(static_cast<int>(GamePlayMode::Multi_1) + stake);
    int price = 0;
    if (!offline) {
        price = game->GetMultiPlayBettingPrice(stake);
        // The autoplay plays the duel, not the lobby's checks: a profile short of the entry gets it first.
        if (user.gold < price) user.SetUserGold(price - user.gold, "AutoplayEntry");
        // Comes before multiWinPrice is read for the report below.
        game->MultiWinPrice(stake);
        DuelSetUp::PrepareComputerRival(mode);
    } else {
        DuelSetUp::PrepareOfflineBattle();
    }
    // Read after the rival is prepared, so that the report names the players of this duel.
    const BattleInfo& battle = *BattleInfo::Instance();
    if (report) {
        std::printf("duel: %s, %s against %s\n",
                    offline ? "offline battle" : ("stake " + std::to_string(stake)).c_str(),
                    battle.playerID.c_str(), battle.rivalPlayerID.c_str());
        std::printf("gold before: %d (entry %d, prize on a win %d)\n", user.gold, price, game->multiWinPrice);
    }
    auto stage = offline ? DuelSetUp::OfflineBattleStageData() : DuelSetUp::MultiStageData(mode);
    return DuelSetUp::LoadDuelMap(engine, stage);
}

int PlayDuel(const Options& options) {
    const bool offline = options.autoplay == "offline-battle";
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    if (!StartDuel(engine, options, true)) return 1;
    UserInfo& user = *Common::mainUserInfo;
    BattleInfo& battle = *BattleInfo::Instance();

    AimBot bot(platform, options.seed);
    bot.aimErrorPerUnit = 0.004f;
    // In an offline battle both sides are played on this machine, so the bot has to shoot for
    // PLAYER 2 as well; in the other mode the computer rival takes its own shots.
    bot.playsRival = offline;
    int shotNumber = 0;
    // The set score as of the last shot. The report of a set is printed after setTurn has moved
    // on, when battle may already hold the next set's score.
    int myScore = 0;
    int rivalScore = 0;
    bot.onShot = [&](const AimBot::Shot& shot) {
        ++shotNumber;
        const char* who = shot.rivalShot ? "PLAYER 2" : "PLAYER 1";
        // A shoot-off is told by distance instead of points. Returning here leaves the two set
        // scores as the last set left them.
        if (battle.isDeathMatch) {
            const float d = shot.rivalShot ? battle.rivalPlayerDMDist : battle.mainPlayerDMDist;
            std::printf("shot %d: %s shoot-off, wind (%.2f, %.2f), %s\n", shotNumber, who,
                        Common::InGmaeManager ? Common::InGmaeManager->windVector.x : 0.0f,
                        Common::InGmaeManager ? Common::InGmaeManager->windVector.y : 0.0f,
                        Distance(d).c_str());
            return;
        }
        myScore = battle.myScore;
        rivalScore = battle.rivalScore;
        std::printf("shot %d: %s wind (%.2f, %.2f) points %d, set score %d-%d\n", shotNumber, who,
                    Common::InGmaeManager ? Common::InGmaeManager->windVector.x : 0.0f,
                    Common::InGmaeManager ? Common::InGmaeManager->windVector.y : 0.0f, shot.points, myScore,
                    rivalScore);
    };
    // 60 * 60 * 15 is 54,000 frames, fifteen minutes of game time at 60 frames a second.
    const int limit = options.frames > 0 ? options.frames : 60 * 60 * 15;
    int setsReported = 0;
    bool shootOffReported = false;
    bool done = false;
    for (int frame = 0; frame < limit && !done; ++frame) {
        bot.Frame();
        // Catches up with the sets finished during this frame: when setTurn goes from 0 to 1, set
        // 1 is printed from entry 0. The bound of 3 keeps the index within the three sets even if
        // setTurn goes further.
        while (setsReported < battle.setTurn && setsReported < 3) {
            std::printf("set %d: %d-%d, %s\n", setsReported + 1, myScore, rivalScore,
                        SetResultText(battle.turnWinInfo[static_cast<std::size_t>(setsReported)]).c_str());
            ++setsReported;
        }
        if (battle.isDeathMatch && !shootOffReported) {
            std::printf("shoot-off from %.1f s of game time\n", engine.time().time);
            shootOffReported = true;
        }
        InGameManager* match = Common::InGmaeManager.get();
        // Checked after the set lines, so the last set is printed before the loop ends. There may
        // be no match manager yet while the map loads.
        done = match != nullptr && match->multiResultShown();
    }
    if (!done) {
        std::printf("end: the duel did not finish (stopped at the frame limit)\n");
        return 1;
    }
    if (battle.isDeathMatch)
        std::printf("shoot-off distances: PLAYER 1 %s, PLAYER 2 %s\n",
                    Distance(battle.mainPlayerDMDist).c_str(), Distance(battle.rivalPlayerDMDist).c_str());
    std::printf("winner: %s after %d shots, %.1f s of game time\n",
                battle.isMyWin ? battle.playerID.c_str() : battle.rivalPlayerID.c_str(), shotNumber,
                engine.time().time);
    std::printf("gold after: %d\n", user.gold);
    PrintStoreNotices(engine);
    // Who won does not matter to the status: a finished duel gives 0, or kExitNotSaved when
    // progress was not saved.
    return SaveStatus(engine);
}

// Checks the stake and the relay first, then searches for a rival, plays, and leaves the room. The
// status is 2 when the stake or the room service cannot be used, 1 when no rival was found or the
// duel did not finish, and kExitNotSaved when a duel was played but its progress was not saved.
int PlayOnlineDuel(const Options& options) {
    int stake = options.autoplayArgs.empty() ? 0 : std::atoi(options.autoplayArgs.front().c_str());
    if (stake < 0 || stake >= static_cast<int>(Common::multiPrize.size())) {
        std::fprintf(stderr, "riflerange: there is no stake %d (the stakes are 0 to 4)\n", stake);
        return 2;
    }
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    std::string error;
    if (!InstallRoomService(options, error)) {
        std::fprintf(stderr, "riflerange: %s\n", error.c_str());
        return 2;
    }
    // Installing the service can succeed without a relay behind it, so being online is a check of
    // its own.
    if (!platform::RoomService::Get().online()) {
        std::fprintf(stderr, "riflerange: an online duel needs the relay: --relay HOST:PORT or --server\n");
        return 2;
    }
    // The profile is loaded only after those checks, so a refused run neither reads it nor tops up
    // its gold.
    UserInfo& user = LoadPlayer();
    GameManager* game = GameManager::Instance();
    const auto mode = static_cast<GamePlayMode>(static_cast<int>(GamePlayMode::Multi_1) + stake);
    const int price = game->GetMultiPlayBettingPrice(stake);
    // The autoplay plays the duel, not the lobby's checks: a profile short of the entry gets it first.
    if (user.gold < price) user.SetUserGold(price - user.gold, "AutoplayEntry");
    game->MultiWinPrice(stake);
    BattleInfo& battle = *BattleInfo::Instance();
    NetworkManager& network = *NetworkManager::Instance();
    // Copied now, after any top-up, because the line with these numbers is printed only once a
    // rival is found.
    const int goldBefore = user.gold;
    const int prize = game->multiWinPrice;

    // The name goes out with the search; the bot plays under its seed.
    battle.playerID = "BOT " + std::to_string(options.seed);
    QuickMatch search;
    search.Start(mode, options.roomCode);
    std::printf("duel: online, stake %d, %s searching%s\n", stake, battle.playerID.c_str(),
                options.roomCode.empty() ? "" : (" with room code " + options.roomCode).c_str());
    std::fflush(stdout);

    // One clock serves the search, the match and the farewell. Time spent loading the map counts
    // too, so the frames after it run without sleeping until they have caught up.
    RealTimeClock clock(options.clockSpeed);
    // Seconds of real time, whatever the clock speed: at speed 4 the search may cover up to 240 s
    // of game time.
    const double searchLimit = 60.0;
    while (search.phase() != QuickMatch::Phase::Ready && clock.seconds() < searchLimit) {
        platform.Frame();
        search.Update(engine::Time::deltaTime());
        clock.Pace(platform);
        // Back at Idle the search is over without a rival, so there is no point in waiting for the
        // time limit.
        if (search.phase() == QuickMatch::Phase::Idle) break;
    }
    if (search.phase() != QuickMatch::Phase::Ready) {
        std::printf("end: no rival was found (%s)\n",
                    search.phase() == QuickMatch::Phase::Idle ? "the room was lost" : "the search timed out");
        // Both ways of failing end here, so a search that timed out does not stay behind in a
        // room.
        network.LeaveRoom();
        return 1;
    }
    std::printf("room: %s, %s against %s (%s), %s shoots first\n", network.roomName.c_str(),
                battle.playerID.c_str(), battle.rivalPlayerID.c_str(), battle.rivalCountryCode.c_str(),
                battle.isFirstPlayer ? battle.playerID.c_str() : battle.rivalPlayerID.c_str());
    std::printf("gold before: %d (entry %d, prize on a win %d)\n", goldBefore, price, prize);
    std::fflush(stdout);
    if (!DuelSetUp::LoadDuelMap(engine, DuelSetUp::MultiStageData(mode))) return 1;

    // playsRival is not set here: the rival's shots are taken by the other game.
    AimBot bot(platform, options.seed);
    bot.aimErrorPerUnit = 0.004f;
    int shotNumber = 0;
    bot.onShot = [&](const AimBot::Shot& shot) {
        ++shotNumber;
        const std::string& who = shot.rivalShot ? battle.rivalPlayerID : battle.playerID;
        const glm::vec3 wind = Common::InGmaeManager ? Common::InGmaeManager->windVector : glm::vec3(0.0f);
        if (battle.isDeathMatch) {
            const float d = shot.rivalShot ? battle.rivalPlayerDMDist : battle.mainPlayerDMDist;
            std::printf("shot %d: %s shoot-off, wind (%.2f, %.2f), %s\n", shotNumber, who.c_str(), wind.x,
                        wind.y, Distance(d).c_str());
        } else {
            // A negative score is printed as 0.
            std::printf("shot %d: %s wind (%.2f, %.2f) points %d\n", shotNumber, who.c_str(), wind.x, wind.y,
                        std::max(0, shot.points));
        }
        // Output to a file or pipe is held back in a buffer; flushing after each shot lets a
        // reader follow the duel as it is played.
        std::fflush(stdout);
    };
    const int limit = options.frames > 0 ? options.frames : 60 * 60 * 15;
    bool decided = false;
    bool lost = false;
    for (int frame = 0; frame < limit && !decided && !lost; ++frame) {
        bot.Frame();
        clock.Pace(platform);
        InGameManager* match = Common::InGmaeManager.get();
        // Either pointer can be null while the maps load, so a frame without a match counts as
        // neither decided nor lost.
        TurnBasedRules* rules = match != nullptr ? match->turnRules() : nullptr;
        decided = match != nullptr && match->multiResultShown();
        lost = rules != nullptr && rules->connectionLost();
        // The match went back to the lobby before it began (the rival left while the maps loaded).
        if (frame > 60 && match == nullptr) break;
    }
    // Fetched again, because the match may have gone since the loop last looked.
    InGameManager* match = Common::InGmaeManager.get();
    const bool rivalLeft = match != nullptr && match->isRivalDisConnected;
    // A result that is shown comes before a lost connection when both are true in the same frame.
    if (decided) {
        std::printf("winner: %s after %d shots%s\n",
                    battle.isMyWin ? battle.playerID.c_str() : battle.rivalPlayerID.c_str(), shotNumber,
                    rivalLeft ? " (the rival left)" : "");
    } else if (lost) {
        std::printf("winner: none (the connection to the relay was lost after %d shots)\n", shotNumber);
    } else {
        std::printf("end: the duel did not finish\n");
    }
    // Leave politely, so the rival hears it at once rather than after the relay's timeout.
    network.LeaveRoom();
    // Ten more frames at the clock's pace give the leave message time to go out before the
    // platform and the engine are torn down on return.
    for (int i = 0; i < 10; ++i) {
        platform.Frame();
        clock.Pace(platform);
    }
    std::printf("gold after: %d\n", user.gold);
    PrintStoreNotices(engine);
    const int saved = SaveStatus(engine);
    // As in the other runners, unsaved progress comes before the outcome of the duel.
    if (saved != 0) return saved;
    // A lost connection counts as an ending, just like a result, and gives 0; 1 is left for a duel
    // that reached neither.
    return decided || lost ? 0 : 1;
}

}  // namespace rr::app
