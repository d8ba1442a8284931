// The duel relay under load: a few hundred scripted games on 127.0.0.1 pairing and relaying turns through a
// real riflerange-server process. Reports rooms paired per second, relay latency percentiles and the
// server's peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/services/EnetRoom.h"

namespace {

using Clock = std::chrono::steady_clock;

// Our server on a free port with its output in a temporary folder, killed by pid at the end.
class ServerRun {
  public:
    // Forks the server with its standard output sent to a log file, then polls that file until the
    // server names its relay port. If the port never shows up, port_ stays 0, and callers take
    // that as a failed start.
    ServerRun() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "riflerange-relay-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        const std::string log = (dir_ / "out.log").string();
        // The descriptor closes itself on exec, while the copy dup2 makes as standard output does
        // not inherit that flag and stays open in the server.
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out, 1);
            const std::string data = dir_.string();
            // Port 0 asks the system for a free port, so runs do not collide; the number chosen is
            // known only from the log. execl returns only on failure, and _exit then ends the
            // child without running the cleanup it copied from the benchmark.
            execl(RR_SERVER_BINARY, RR_SERVER_BINARY, "--port", "0", "--relay-port", "0", "--data-dir",
                  data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out);
        const std::string mark = "relay on udp://127.0.0.1:";
        // At most 500 tries with 20 ms between them, about ten seconds in all.
        for (int i = 0; i < 500 && port_ == 0; ++i) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            auto at = text.str().find(mark);
            // The line must be complete before it is read: a port 45123 caught half written as 451
            // would otherwise be taken for the real one.
            if (at != std::string::npos && text.str().find('\n', at) != std::string::npos)
                port_ = std::atoi(text.str().c_str() + at + mark.size());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ServerRun() {
        // The test matters: kill with a pid of -1 would signal every process this user may signal.
        // Waiting after the kill reaps the child, so it is gone before its folder is removed.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    int port() const { return port_; }
    // The server's peak resident memory so far, in KiB.
    long PeakKiB() const {
        // The kernel keeps this high-water mark for the process's whole life, so the figure never
        // falls between readings. The text after the six characters of the label is parsed up to
        // its unit; 0 means the line was not found.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return 0;
    }

  private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// One scripted player, two of which make a room; the callbacks set in the benchmark fill in the
// fields after room.
struct Game {
    std::unique_ptr<rr::platform::EnetRoomService> room;
    bool matched = false;
    bool first = false;
    int received = 0;
};

// Takes its own copy to sort, so the caller's list keeps its order. The index is cut down to a
// whole number: for 1000 values and p 0.99, 0.99 * 999 is 989.01, which picks index 989. An empty
// list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_RelayPairsAndRelaysTurns(benchmark::State& state) {
    rr::engine::Log::SetPrintLevel(3);
    const int games = static_cast<int>(state.range(0));
    const int turnsPerRoom = 20;
    ServerRun server;
    if (server.port() == 0) {
        state.SkipWithError("the server did not start");
        return;
    }
    for (auto _ : state) {
        // Sized once and never grown, because the callbacks below hold references to its elements
        // and a reallocation would leave them dangling.
        std::vector<Game> all(static_cast<std::size_t>(games));
        std::vector<double> latencies;
        const auto start = Clock::now();
        for (int i = 0; i < games; ++i) {
            Game& game = all[static_cast<std::size_t>(i)];
            game.room = std::make_unique<rr::platform::EnetRoomService>(
                rr::platform::RoomServerAddress{"127.0.0.1", server.port()});
            rr::platform::RoomEvents events;
            events.onMatched = [&game](const rr::platform::RoomMatch& m) {
                game.matched = true;
                game.first = m.isFirstPlayer;
            };
            events.onMessage = [&game, &latencies](const std::string&, std::string_view data) {
                // Each turn carries the moment it was sent.
                const auto sent = std::chrono::nanoseconds(std::atoll(std::string(data).c_str()));
                // Sender and receiver live in this one process and read the same steady clock, so
                // the two moments can be subtracted directly.
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch() - sent)
                        .count());
                ++game.received;
            };
            // The events are set before the match is asked for, so that no pairing can arrive
            // unheard.
            game.room->SetEvents(events);
            game.room->CreateQuickMatch(103, {"", "Bot" + std::to_string(i), "KR"});
        }
        auto serviceAll = [&] {
            for (auto& game : all)
                game.room->Service();
        };
        // The 30 seconds run from before the first room was made; when they are up, the benchmark
        // goes on with the games that did pair.
        const auto deadline = start + std::chrono::seconds(30);
        while (Clock::now() < deadline &&
               std::count_if(all.begin(), all.end(), [](const Game& g) { return g.matched; }) < games)
            serviceAll();
        const double pairSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long matched = std::count_if(all.begin(), all.end(), [](const Game& g) { return g.matched; });

        // The first player of every room plays its turns, one every few frames, as a match would.
        const int expected = static_cast<int>(matched / 2) * turnsPerRoom;
        // Turns go out without waiting for the earlier ones to arrive. With 100 games paired there
        // are 50 rooms, so 1000 arrivals are expected, one for each turn.
        for (int turn = 0; turn < turnsPerRoom; ++turn) {
            for (auto& game : all)
                if (game.matched && game.first)
                    game.room->SendMessageToAll(std::to_string(Clock::now().time_since_epoch().count()));
            for (int frame = 0; frame < 3; ++frame)
                serviceAll();
        }
        // Turns still on their way get a fresh 30 seconds; if some never arrive, the relayed
        // counter shows fewer than expected.
        const auto relayDeadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < relayDeadline && static_cast<int>(latencies.size()) < expected)
            serviceAll();

        state.counters["rooms_per_s"] = static_cast<double>(matched / 2) / pairSeconds;
        state.counters["paired_games"] = static_cast<double>(matched);
        state.counters["relayed"] = static_cast<double>(latencies.size());
        state.counters["latency_p50_ms"] = Percentile(latencies, 0.50);
        state.counters["latency_p90_ms"] = Percentile(latencies, 0.90);
        state.counters["latency_p99_ms"] = Percentile(latencies, 0.99);
        state.counters["server_peak_kib"] = static_cast<double>(server.PeakKiB());
        // The extra rounds after leaving give the departures a chance to go out before the rooms
        // are destroyed.
        for (auto& game : all)
            game.room->LeaveRoom();
        for (int frame = 0; frame < 20; ++frame)
            serviceAll();
    }
}
// Each argument runs the function anew with its own server, so the peak memory at 400 games does
// not include the run at 100.
BENCHMARK(BM_RelayPairsAndRelaysTurns)->Arg(100)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
