#include "app/DuelAutoplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "lobby/DuelSetUp.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "platform/headless/HeadlessPlatform.h"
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
    if (distance >= BattleInfo::kMissDistance) return "miss";
    if (distance < 0.0f) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f cm", distance);
    return text;
}

}  // namespace

bool IsDuelAutoplay(const Options& options) {
    return options.autoplay == "duel-ai" || options.autoplay == "offline-battle";
}

bool StartDuel(engine::Engine& engine, const Options& options, bool report) {
    const bool offline = options.autoplay == "offline-battle";
    int stake = 0;
    if (!offline && !options.autoplayArgs.empty()) stake = std::atoi(options.autoplayArgs.front().c_str());
    if (!offline && (stake < 0 || stake >= static_cast<int>(Common::multiPrize.size()))) {
        std::fprintf(stderr, "riflerange: there is no stake %d (the stakes are 0 to 4)\n", stake);
        return false;
    }
    Prefs::Initialize();
    GameDataBase* data = GameDataBase::GetInstance();
    if (data->stageDatase.empty()) data->LoadData();
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    UserInfo& user = *Common::mainUserInfo;
    GameManager* game = GameManager::Instance();
    const GamePlayMode mode =
        offline ? GamePlayMode::OfflineBattle
                : static_cast<GamePlayMode>(static_cast<int>(GamePlayMode::Multi_1) + stake);
    int price = 0;
    if (!offline) {
        price = game->GetMultiPlayBettingPrice(stake);
        // The autoplay plays the duel, not the lobby's checks: a profile short of the entry gets it first.
        if (user.gold < price) user.SetUserGold(price - user.gold, "AutoplayEntry");
        game->MultiWinPrice(stake);
        DuelSetUp::PrepareComputerRival(mode);
    } else {
        DuelSetUp::PrepareOfflineBattle();
    }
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
    bot.playsRival = offline;
    int shotNumber = 0;
    int myScore = 0;
    int rivalScore = 0;
    bot.onShot = [&](const AimBot::Shot& shot) {
        ++shotNumber;
        const char* who = shot.rivalShot ? "PLAYER 2" : "PLAYER 1";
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
    const int limit = options.frames > 0 ? options.frames : 60 * 60 * 15;
    int setsReported = 0;
    bool shootOffReported = false;
    bool done = false;
    for (int frame = 0; frame < limit && !done; ++frame) {
        bot.Frame();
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
    return SaveStatus(engine);
}

}  // namespace rr::app
