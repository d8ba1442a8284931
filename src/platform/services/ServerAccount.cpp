/*
 * Turns account requests into JSON calls on a shared ServerConnection and the replies into plain
 * results for the game. The id stays here while the token is handed to the connection, which adds
 * it to the calls it sends. A request that fails its local checks gets a failure posted to
 * completions_, the queue that also carries the server's replies, so done runs from that queue
 * either way. Create stands apart: it needs no ServerAccount, and the id and token it delivers are
 * what the constructor takes.
 */
#include "platform/services/ServerAccount.h"

#include <nlohmann/json.hpp>

namespace rr::platform {
namespace {
// The false turns exceptions off: a malformed body becomes a discarded value whose is_object() is
// false, so the callers' shape checks turn it down like any other wrong answer.
nlohmann::json Parse(const std::string& body) {
    return nlohmann::json::parse(body, nullptr, false);
}
}  // namespace

ServerAccount::ServerAccount(std::shared_ptr<ServerConnection> connection, std::string accountId,
                             std::string token)
    : connection_(std::move(connection)), id_(std::move(accountId)) {
    // Goes through connection_ because the parameter has already been moved from. The token
    // replaces whatever the shared connection held before.
    connection_->SetToken(std::move(token));
}

void ServerAccount::Create(ServerConnection& connection, const std::string& name,
                           const std::shared_ptr<CompletionQueue>& queue, std::function<void(Created)> done) {
    nlohmann::json body = {{"name", name}};
    connection.Call("POST", "/v1/accounts", body.dump(), {}, queue,
                    [done = std::move(done)](ServerReply reply) {
                        Created created;
                        nlohmann::json j = Parse(reply.body);
                        // A 2xx status alone is not enough: {"id":"a7"} without a token ends in
                        // the else branch, and as reply.error is empty then, the caller reads "the
                        // server sent no account".
                        if (reply.ok() && j.is_object() && j.value("id", "").size() > 0 &&
                            j.value("token", "").size() > 0) {
                            created.ok = true;
                            created.id = j["id"].get<std::string>();
                            created.token = j["token"].get<std::string>();
                        } else {
                            created.error = reply.error.empty() ? "the server sent no account" : reply.error;
                        }
                        if (done) done(std::move(created));
                    });
}

void ServerAccount::SignIn(bool, Done done) {
    if (id_.empty() || !connection_->hasToken()) {
        completions_->Post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    connection_->Call("GET", "/v1/me", {}, {}, completions_,
                      [this, done = std::move(done)](ServerReply reply) {
                          nlohmann::json j = Parse(reply.body);
                          // Signed in means the server named this same id. A failed repeat clears
                          // an earlier sign-in, while name_ keeps its last value.
                          signedIn_ = reply.ok() && j.is_object() && j.value("id", "") == id_;
                          if (signedIn_) name_ = j.value("name", "");
                          if (done) done(signedIn_);
                      });
}

void ServerAccount::ReportScore(const std::string& board, std::int64_t value, Done done) {
    // The board becomes part of the request path, so it has to pass this check before it is joined
    // on.
    if (!IsServiceId(board)) {
        completions_->Post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    nlohmann::json body = {{"value", value}};
    connection_->Call("POST", "/v1/leaderboards/" + board, body.dump(), {}, completions_,
                      [done = std::move(done)](ServerReply reply) {
                          if (done) done(reply.ok());
                      });
}

void ServerAccount::UnlockAchievement(const std::string& achievementId, Done done) {
    if (!IsServiceId(achievementId)) {
        completions_->Post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // The path already names the achievement, so the body is just an empty JSON object.
    connection_->Call("POST", "/v1/achievements/" + achievementId, "{}", {}, completions_,
                      [done = std::move(done)](ServerReply reply) {
                          if (done) done(reply.ok());
                      });
}

void ServerAccount::FetchScores(const std::string& board,
                                std::function<void(bool, std::vector<ScoreEntry>)> done) {
    if (!IsServiceId(board)) {
        completions_->Post([done = std::move(done)] {
            if (done) done(false, {});
        });
        return;
    }
    connection_->Call("GET", "/v1/leaderboards/" + board, {}, {}, completions_,
                      [done = std::move(done)](ServerReply reply) {
                          std::vector<ScoreEntry> entries;
                          nlohmann::json j = Parse(reply.body);
                          bool ok =
                              reply.ok() && j.is_object() && j.contains("entries") && j["entries"].is_array();
                          if (ok)
                              for (const auto& e : j["entries"])
                                  if (e.is_object() && e.contains("value") && e["value"].is_number_integer())
                                      entries.push_back({e.value("name", ""), e["value"].get<std::int64_t>(),
                                                         e.value("mine", false)});
                          if (done) done(ok, std::move(entries));
                      });
}

void ServerAccount::FetchAchievements(std::function<void(bool, std::vector<std::string>)> done) {
    connection_->Call(
        "GET", "/v1/achievements", {}, {}, completions_, [done = std::move(done)](ServerReply reply) {
            std::vector<std::string> unlocked;
            nlohmann::json j = Parse(reply.body);
            // An empty "unlocked" array gives ok with an empty list, so ok is what tells "nothing
            // unlocked yet" from a failed fetch.
            bool ok = reply.ok() && j.is_object() && j.contains("unlocked") && j["unlocked"].is_array();
            if (ok)
                for (const auto& id : j["unlocked"])
                    if (id.is_string()) unlocked.push_back(id.get<std::string>());
            if (done) done(ok, std::move(unlocked));
        });
}

}  // namespace rr::platform
