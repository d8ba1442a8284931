/*
 * Turns the command line into a ServerOptions and supplies the usage text. The parser walks the
 * arguments once, overwriting the defaults the caller's struct came with, and stops at the first
 * bad one with a message in `error`. Options read before that point stay changed, so the struct
 * should be used only after a true result.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <string_view>

namespace rr::server {

// The defaults named here are written out by hand and must be changed together with the
// initialisers in ServerOptions.h.
std::string ServerUsage() {
    return "usage: riflerange-server [options]\n"
           "  --port N        listen on port N (default 8080; 0 picks a free port, printed at start)\n"
           "  --relay-port N  run the duel relay on udp port N (default: the same number as --port; 0 picks "
           "a\n"
           "                  free port, printed at start)\n"
           "  --no-relay      no duel relay, only the HTTP API\n"
           "  --bind ADDRESS  listen on this address (default 127.0.0.1)\n"
           "  --data-dir DIR  keep the database in DIR (default ./riflerange-server-data)\n"
           "  --cert FILE     serve https with this certificate (PEM) ...\n"
           "  --key FILE      ... and this private key (PEM)\n"
           "  --help          this text\n";
}

bool ParseServerOptions(int argc, char** argv, ServerOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. Whatever follows is accepted, even if it starts with dashes.
        auto value = [&](std::string& out) {
            // The comma expression sets the message and then yields false, so one return does
            // both.
            if (i + 1 >= argc) return error = std::string(arg) + " needs a value", false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--port") {
            if (!value(text)) return false;
            char* end = nullptr;
            long port = std::strtol(text.c_str(), &end, 10);
            // strtol stops at the first character it cannot use: "80x" leaves end at the x and is
            // refused, as is text with no digits. The range test also catches values too big for a
            // long, which strtol clamps.
            if (end == text.c_str() || *end != '\0' || port < 0 || port > 65535)
                return error = "--port needs a number from 0 to 65535, not " + text, false;
            options.port = static_cast<int>(port);
        } else if (arg == "--relay-port") {
            if (!value(text)) return false;
            char* end = nullptr;
            long port = std::strtol(text.c_str(), &end, 10);
            // Negative numbers are refused, so the default of -1 stays distinguishable from any
            // port typed in.
            if (end == text.c_str() || *end != '\0' || port < 0 || port > 65535)
                return error = "--relay-port needs a number from 0 to 65535, not " + text, false;
            options.relayPort = static_cast<int>(port);
        } else if (arg == "--no-relay") {
            options.relay = false;
        } else if (arg == "--bind") {
            if (!value(options.bind)) return false;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--cert") {
            if (!value(options.certFile)) return false;
        } else if (arg == "--key") {
            if (!value(options.keyFile)) return false;
        } else {
            return error = "unknown option " + std::string(arg), false;
        }
    }
    // Checked after the loop, so the two options may come in either order.
    if (options.certFile.empty() != options.keyFile.empty())
        return error = "--cert and --key go together", false;
    return true;
}

}  // namespace rr::server
