#pragma once
#include <memory>
#include <string>

#include "platform/services/AccountService.h"
#include "platform/services/ServerConnection.h"

namespace rr::platform {

// An account on our server. Its id and token come from the server when the account is made and are kept
// by the game in its encrypted preferences; they are never logged or shown.
class ServerAccount : public AccountService {
  public:
    ServerAccount(std::shared_ptr<ServerConnection> connection, std::string accountId, std::string token);

    std::string kindLabel() const override { return "Server account (" + connection_->address() + ")"; }
    std::string displayName() const override { return name_; }
    std::string accountId() const override { return id_; }
    bool isSignedIn() const override { return signedIn_; }

    void SignIn(bool interactive, Done done) override;
    void SignOut() override { signedIn_ = false; }
    void ReportScore(const std::string& board, std::int64_t value, Done done) override;
    void UnlockAchievement(const std::string& achievementId, Done done) override;
    void FetchScores(const std::string& board,
                     std::function<void(bool ok, std::vector<ScoreEntry>)> done) override;
    void FetchAchievements(std::function<void(bool ok, std::vector<std::string>)> done) override;

    // Makes a new account named `name` on the server; `done` gets its id and token, or the reason.
    struct Created {
        bool ok = false;
        std::string id, token, error;
    };
    static void Create(ServerConnection& connection, const std::string& name,
                       const std::shared_ptr<CompletionQueue>& queue, std::function<void(Created)> done);

    const std::shared_ptr<ServerConnection>& connection() const { return connection_; }

  private:
    std::shared_ptr<ServerConnection> connection_;
    std::string id_;
    std::string name_;
    bool signedIn_ = false;
};

}  // namespace rr::platform
