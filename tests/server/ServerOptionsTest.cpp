/*
 * Checks how server command lines become relay settings: each row of a table goes through Parse,
 * which builds an argv and hands it to ParseServerOptions, and rejected rows are checked only for
 * an error that names the option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/ServerOptions.h"

namespace {

bool Parse(std::vector<std::string> args, rr::server::ServerOptions& options, std::string& error) {
    args.insert(args.begin(), "riflerange-server");
    std::vector<char*> argv;
    // The pointers aim into args, so they are taken after the insert above, which may move the
    // strings.
    for (auto& arg : args)
        argv.push_back(arg.data());
    return rr::server::ParseServerOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

}  // namespace

TEST(ServerOptions, TheRelayPortDefaultsToTheHttpNumberAndCanBeChosenOrTurnedOff) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int relayPort;
        bool relay;
    } cases[] = {
        {{}, true, -1, true},
        {{"--relay-port", "0"}, true, 0, true},
        {{"--relay-port", "7777", "--port", "8080"}, true, 7777, true},
        {{"--no-relay"}, true, -1, false},
        {{"--relay-port", "65536"}, false, 0, true},
        {{"--relay-port", "-1"}, false, 0, true},
        {{"--relay-port", "12x"}, false, 0, true},
        {{"--relay-port"}, false, 0, true},
    };
    for (const auto& c : cases) {
        rr::server::ServerOptions options;
        std::string error;
        const bool ok = Parse(c.args, options, error);
        std::string line;
        for (const auto& arg : c.args)
            line += arg + " ";
        ASSERT_EQ(ok, c.ok) << line << error;
        // relayPort and relay in a rejected row are placeholders; 65536, one past the largest
        // port, must fail and name --relay-port.
        if (!ok) {
            EXPECT_NE(error.find("--relay-port"), std::string::npos) << line << error;
            continue;
        }
        EXPECT_EQ(options.relayPort, c.relayPort) << line;
        EXPECT_EQ(options.relay, c.relay) << line;
    }
}
