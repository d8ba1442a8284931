/*
 * Answers the game's HTTP calls by turning each request into calls on a SaveStore and the results
 * into JSON. InstallHttpApi registers one lambda per route; apart from account creation, each
 * handler starts with Caller, which maps the bearer token to an account id or has already written
 * a 401. Where a body is expected, it is parsed without exceptions and checked for shape and
 * limits, so a malformed request is refused before any write. The store is the state the handlers
 * share, and their answers go out through Reply and Refuse. An upload takes the longest path:
 * generation header, Base64, size and checksum, then the conditional write.
 */
#include "server/HttpApi.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <array>
#include <nlohmann/json.hpp>

#include "server/SaveStore.h"

namespace rr::server {
namespace {

using nlohmann::json;

// Limit on the decoded copy, 1,048,576 bytes. Its Base64 text is 1,398,104 characters, which is
// why the limits on text and payload are set at twice this value: the encoded form and its JSON
// wrapping must still fit.
constexpr std::size_t kMaxCopyBytes = 1 << 20;
constexpr std::size_t kMaxNameLength = 32;
// The game's three boards: stage experience, time-race total, duel winnings.
constexpr std::array<const char*, 3> kBoards = {"stage_experience", "time_race_total", "duel_winnings"};

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Returns nothing, like Reply, so a handler can write the error and leave in one statement: return
// Refuse(...).
void Refuse(httplib::Response& res, int status, const std::string& why) {
    Reply(res, status, json{{"error", why}});
}

bool IsBoard(const std::string& board) {
    for (const char* known : kBoards)
        if (board == known) return true;
    return false;
}

// The route's pattern admits the same characters, so for calls through it the length limit of 64
// is what this check adds.
bool IsAchievementId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

// Gives 64 lower-case hex digits, the high half of each byte first: 0x3c becomes "3c". The upload
// check compares this text exactly, so a digest sent in upper case does not match.
std::string Sha256Hex(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Strict decoder: the text is checked here first because EVP_DecodeBlock itself tolerates white
// space around the data. Empty text passes and gives an empty vector.
std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0 || text.size() > kMaxCopyBytes * 2) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A '=' is accepted in the last two places alone; anywhere else it refuses the whole text.
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                  c == '/' || (c == '=' && i + 2 >= text.size());
        if (!ok) return std::nullopt;
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    // EVP_DecodeBlock counts padding as zero bytes and reports three bytes for every four
    // characters, so the padding has to be taken off afterwards. "TQ==" reports 3, and the two
    // checks below lower that to the single real byte.
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t length = static_cast<std::size_t>(n);
    if (!text.empty() && text.back() == '=') --length;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --length;
    out.resize(length);
    return out;
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    // Every started group of three bytes takes four characters, so 4 bytes need 8. EVP_EncodeBlock
    // also writes a closing zero, which falls on the string's own terminator and needs no extra
    // room.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

json MetaJson(const SaveMeta& meta) {
    return json{{"generation", meta.generation}, {"saveDate", meta.saveDate}, {"device", meta.device},
                {"level", meta.level},           {"gold", meta.gold},         {"size", meta.size},
                {"sha256", meta.sha256}};
}

// The account of the call's bearer token, or nothing (and a 401 already in `res`).
std::optional<std::string> Caller(SaveStore& store, const httplib::Request& req, httplib::Response& res) {
    // A missing header reads as an empty string, and "Bearer " with nothing after it fails the
    // length test, so neither reaches Authenticate. The scheme is matched with its exact case.
    const std::string header = req.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    std::optional<std::string> account;
    if (header.size() > scheme.size() && header.compare(0, scheme.size(), scheme) == 0)
        account = store.Authenticate(header.substr(scheme.size()));
    if (!account) Refuse(res, 401, "a valid bearer token is needed");
    return account;
}

// With exceptions off, broken JSON comes back as a discarded value. It is not an object, so the
// is_object() test in each handler refuses it together with wrong shapes.
json Body(const httplib::Request& req) {
    return json::parse(req.body, nullptr, false);
}

}  // namespace

// The lambdas hold the store by reference, so it must outlive the server. httplib runs handlers on
// a pool of threads, so several of them can be inside the store at once.
void InstallHttpApi(httplib::Server& server, SaveStore& store) {
    server.set_payload_max_length(kMaxCopyBytes * 2 + 4096);

    server.Post("/v1/accounts", [&store](const httplib::Request& req, httplib::Response& res) {
        json body = Body(req);
        // A missing name or one of another type becomes the empty string and is refused by the
        // same check as an empty one.
        std::string name = body.is_object() && body.contains("name") && body["name"].is_string()
                               ? body["name"].get<std::string>()
                               : "";
        if (name.empty() || name.size() > kMaxNameLength)
            return Refuse(res, 400, "an account needs a name of 1 to 32 bytes");
        auto account = store.CreateAccount(name);
        if (!account) return Refuse(res, 500, "the account could not be stored");
        // The one reply in this API that carries the token; the game has to keep it for its later
        // calls.
        Reply(res, 201, json{{"id", account->id}, {"token", account->token}});
    });

    server.Get("/v1/me", [&store](const httplib::Request& req, httplib::Response& res) {
        auto account = Caller(store, req, res);
        if (!account) return;
        Reply(res, 200, json{{"id", *account}, {"name", store.AccountName(*account)}});
    });

    // Gives the generation that a later PUT has to name, without sending the content.
    server.Get("/v1/saves/meta", [&store](const httplib::Request& req, httplib::Response& res) {
        auto account = Caller(store, req, res);
        if (!account) return;
        auto meta = store.SaveMetaOf(*account);
        if (!meta) return Refuse(res, 404, "no copy yet");
        Reply(res, 200, json{{"meta", MetaJson(*meta)}});
    });

    server.Get("/v1/saves", [&store](const httplib::Request& req, httplib::Response& res) {
        auto account = Caller(store, req, res);
        if (!account) return;
        auto copy = store.Save(*account);
        if (!copy) return Refuse(res, 404, "no copy yet");
        Reply(res, 200, json{{"meta", MetaJson(copy->meta)}, {"content", ToBase64(copy->content)}});
    });

    server.Put("/v1/saves", [&store](const httplib::Request& req, httplib::Response& res) {
        auto account = Caller(store, req, res);
        if (!account) return;
        const std::string ifMatch = req.get_header_value("If-Match");
        std::int64_t expected = -1;
        try {
            std::size_t used = 0;
            // stoll throws on a missing header, on a quoted value such as "3" in quotation marks
            // and on overflow, and it stops early at text like 3abc. Comparing the used length
            // catches that last case, so each of them ends as -1 and gets the 428.
            expected = std::stoll(ifMatch, &used);
            if (used != ifMatch.size()) expected = -1;
        } catch (...) {
            expected = -1;
        }
        if (expected < 0) return Refuse(res, 428, "a write names the generation it replaces (If-Match)");
        json body = Body(req);
        if (!body.is_object() || !body.contains("meta") || !body["meta"].is_object() ||
            !body.contains("content") || !body["content"].is_string())
            return Refuse(res, 400, "a copy is {\"meta\", \"content\"}");
        const json& m = body["meta"];
        auto content = FromBase64(body["content"].get<std::string>());
        if (!content || content->size() > kMaxCopyBytes) return Refuse(res, 400, "the content is not Base64");
        SaveMeta meta;
        try {
            // at() throws when a member is missing and get() when its type does not fit; both end
            // in the 400 below. The generation is not read from the client's record.
            meta.saveDate = m.at("saveDate").get<std::int64_t>();
            meta.device = m.at("device").get<std::string>();
            meta.level = m.at("level").get<std::int64_t>();
            meta.gold = m.at("gold").get<std::int64_t>();
            meta.size = m.at("size").get<std::int64_t>();
            meta.sha256 = m.at("sha256").get<std::string>();
        } catch (...) {
            return Refuse(res, 400, "the record of the copy is incomplete");
        }
        if (meta.device.size() > 64) return Refuse(res, 400, "the device name is too long");
        // Both values are taken over the decoded bytes, not the Base64 text: content "TQ==" must
        // come with size 1. This catches a copy damaged on its way before it replaces the stored
        // one.
        if (meta.size != static_cast<std::int64_t>(content->size()) || meta.sha256 != Sha256Hex(*content))
            return Refuse(res, 400, "the copy does not match its size and checksum");
        switch (store.PutSave(*account, expected, meta, *content)) {
            case SaveStore::PutResult::Written:
                return Reply(res, 200, json{{"meta", MetaJson(meta)}});
            case SaveStore::PutResult::Conflict:
                return Reply(res, 409, json{{"error", "the copy changed"}, {"meta", MetaJson(meta)}});
            case SaveStore::PutResult::Failed:
                return Refuse(res, 500, "the copy could not be stored");
        }
    });

    server.Post(R"(/v1/leaderboards/([a-z_]+))",
                [&store](const httplib::Request& req, httplib::Response& res) {
                    auto account = Caller(store, req, res);
                    if (!account) return;
                    const std::string board = req.matches[1];
                    if (!IsBoard(board)) return Refuse(res, 404, "no such leaderboard");
                    json body = Body(req);
                    // Tests the JSON type, not the value: 10 is accepted, while 10.0 is a floating
                    // number and is refused.
                    if (!body.is_object() || !body.contains("value") || !body["value"].is_number_integer())
                        return Refuse(res, 400, "a score is {\"value\": whole number}");
                    if (!store.ReportScore(*account, board, body["value"].get<std::int64_t>()))
                        return Refuse(res, 500, "the score could not be stored");
                    // Reads the score back, so the answer is what the store holds and not an echo
                    // of the request.
                    Reply(res, 200, json{{"value", store.ScoreOf(*account, board).value_or(0)}});
                });

    server.Get(
        R"(/v1/leaderboards/([a-z_]+))", [&store](const httplib::Request& req, httplib::Response& res) {
            auto account = Caller(store, req, res);
            if (!account) return;
            const std::string board = req.matches[1];
            if (!IsBoard(board)) return Refuse(res, 404, "no such leaderboard");
            json entries = json::array();
            // At most ten rows are asked for. "mine" compares account ids, not display names, and
            // the ids themselves stay out of the reply.
            for (const BoardEntry& entry : store.TopScores(board, 10))
                entries.push_back(
                    {{"name", entry.name}, {"value", entry.value}, {"mine", entry.account == *account}});
            Reply(res, 200, json{{"entries", entries}});
        });

    server.Post(R"(/v1/achievements/([a-z0-9_-]+))",
                [&store](const httplib::Request& req, httplib::Response& res) {
                    auto account = Caller(store, req, res);
                    if (!account) return;
                    const std::string id = req.matches[1];
                    if (!IsAchievementId(id)) return Refuse(res, 400, "no such achievement id");
                    if (!store.Unlock(*account, id))
                        return Refuse(res, 500, "the achievement could not be stored");
                    Reply(res, 200, json{{"id", id}});
                });

    server.Get("/v1/achievements", [&store](const httplib::Request& req, httplib::Response& res) {
        auto account = Caller(store, req, res);
        if (!account) return;
        Reply(res, 200, json{{"unlocked", store.Unlocked(*account)}});
    });
}

}  // namespace rr::server
