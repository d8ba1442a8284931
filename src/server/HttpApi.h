#pragma once

namespace httplib {
class Server;
}

namespace rr::server {

class SaveStore;

// The game's HTTP API on a server: accounts, the saved copy with conditional writes, the three leaderboards
// and the achievements. Every call but making an account needs the account's bearer token.
//
//   POST /v1/accounts              {"name"}                       -> 201 {"id", "token"}
//   GET  /v1/me                                                   -> {"id", "name"}
//   GET  /v1/saves/meta | /v1/saves                               -> {"meta"[, "content" (Base64)]} or 404
//   PUT  /v1/saves   If-Match: <generation>  {"meta", "content"}  -> {"meta"}, or 409 {"meta" of the stored}
//   POST /v1/leaderboards/<board>  {"value"}; GET /v1/leaderboards/<board> -> {"entries": [...]}
//   POST /v1/achievements/<id>;    GET /v1/achievements           -> {"unlocked": [...]}
void InstallHttpApi(httplib::Server& server, SaveStore& store);

}  // namespace rr::server
