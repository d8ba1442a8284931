#pragma once
#include <string>

#include "platform/services/AccountService.h"

namespace rr::engine {
class Preferences;
}

namespace rr::platform {

// The default account: on this machine only and honest about it. The player names it; signing in always
// succeeds; leaderboards and achievements are kept in the player's preference store.
class LocalAccount : public AccountService {
  public:
    static constexpr const char* nameKey = "LocalAccountName";
    static constexpr const char* defaultName = "Player";

    std::string kindLabel() const override { return "Local account"; }
    std::string displayName() const override;
    std::string accountId() const override;
    bool isSignedIn() const override { return signedIn_; }

    void SignIn(bool interactive, Done done) override;
    void SignOut() override { signedIn_ = false; }
    void ReportScore(const std::string& board, std::int64_t value, Done done) override;
    void UnlockAchievement(const std::string& achievementId, Done done) override;
    void FetchScores(const std::string& board,
                     std::function<void(bool ok, std::vector<ScoreEntry>)> done) override;
    void FetchAchievements(std::function<void(bool ok, std::vector<std::string>)> done) override;

    // Names the local account (trimmed, at most 32 characters); false when nothing is left of the name.
    static bool Create(const std::string& name);
    // The id of a local account's cloud copy: derived from its name, so the same name on another data
    // folder finds the same backup, and never a path of the player's making.
    static std::string IdForName(const std::string& name);

  private:
    static engine::Preferences& Store();
    bool signedIn_ = false;
};

}  // namespace rr::platform
