#pragma once
#include <functional>
#include <map>
#include <string>

namespace rr::platform {

// The answer to one web request. `ok` only for an HTTP status 200 … 299 with the whole body read.
struct WebResult {
    bool ok = false;
    long status = 0;    // HTTP status, 0 when no answer came
    std::string body;   // the answer's text
    std::string error;  // why it failed, in plain words
};

// HTTP requests on a worker thread (libcurl); the callback runs later on the main thread, in a frame of the
// engine that started the request. Only http:// and https:// addresses are fetched; every request gives up
// after `timeoutSeconds`.
namespace WebRequest {
using Callback = std::function<void(const WebResult&)>;

// A form POST (fields sent as application/x-www-form-urlencoded).
void PostForm(const std::string& url, const std::map<std::string, std::string>& fields, Callback callback,
              long timeoutSeconds = 15);
void Get(const std::string& url, Callback callback, long timeoutSeconds = 15);
// Requests started and not yet handed back.
int pendingCount();
}  // namespace WebRequest

}  // namespace rr::platform
