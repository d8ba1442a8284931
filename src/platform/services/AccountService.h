#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/CompletionQueue.h"

namespace rr::platform {

// One line of a leaderboard as the account service reports it.
struct ScoreEntry {
    std::string playerName;
    std::int64_t value = 0;
    bool isMine = false;
};

// The player's game-services account: sign-in, the leaderboards and the achievements. Every result arrives
// through the service's completion queue, so callers get it on the main thread at the next Poll.
class AccountService {
  public:
    using Done = std::function<void(bool ok)>;

    virtual ~AccountService() = default;

    // The current engine's service (a local account unless the platform installed another).
    static AccountService& Get();
    static void Install(std::unique_ptr<AccountService> service);
    static bool Installed();

    // What the interface says the account is ("Local account", or the server's address).
    virtual std::string kindLabel() const = 0;
    virtual std::string displayName() const = 0;
    // The account's id, the key of its cloud copy; empty while there is none.
    virtual std::string accountId() const = 0;
    virtual bool isSignedIn() const = 0;

    virtual void SignIn(bool interactive, Done done) = 0;
    virtual void SignOut() = 0;
    // Keeps the best value the player reached on a board.
    virtual void ReportScore(const std::string& board, std::int64_t value, Done done) = 0;
    virtual void UnlockAchievement(const std::string& achievementId, Done done) = 0;
    virtual void FetchScores(const std::string& board,
                             std::function<void(bool ok, std::vector<ScoreEntry>)> done) = 0;
    virtual void FetchAchievements(std::function<void(bool ok, std::vector<std::string>)> done) = 0;

    // Runs the results that have arrived; called once a frame by the game's sign-in object.
    int Poll() {
        // Held here: a completion may replace this very service.
        std::shared_ptr<CompletionQueue> keep = completions_;
        return keep->RunPending();
    }
    CompletionQueue& completions() { return *completions_; }
    const std::shared_ptr<CompletionQueue>& completions_shared() const { return completions_; }

  protected:
    std::shared_ptr<CompletionQueue> completions_ = std::make_shared<CompletionQueue>();
};

// Board and achievement ids are the game's own short names; anything else is refused before it reaches a
// store key, a file or a request path.
bool IsServiceId(const std::string& id);

}  // namespace rr::platform
