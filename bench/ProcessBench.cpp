// The whole game as a process, start-up included: `riflerange --headless --autoplay stages A-B` over early,
// middle and late stages, each run on a fresh data folder, timed from launch to exit. Reports simulated
// seconds per wall second over the mix (the frames each run says it played, 60 to a second) and per
// processor second of the game processes. The data folders are made under TMPDIR: on a memory file system
// (TMPDIR=/dev/shm) the figure leaves out the disk's flush latency, which every save still pays.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Played {
    bool ok = false;
    double simulatedSeconds = 0.0;
    double cpuSeconds = 0.0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// One game process over a range of stages; its output is read to the end for the frames it played.
Played PlayStagesProcess(const std::string& range) {
    Played result;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "riflerange-process-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return result;
    const std::filesystem::path dir = pattern;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const std::string data = dir.string();
        execl(RR_GAME_BINARY, RR_GAME_BINARY, "--headless", "--autoplay", "stages", range.c_str(),
              "--data-dir", data.c_str(), "--seed", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; pid > 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    const bool exited =
        pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    const std::size_t line = output.rfind("played: ");
    long long frames = 0;
    if (!exited || line == std::string::npos ||
        std::sscanf(output.c_str() + line, "played: %lld frames", &frames) != 1 || frames <= 0)
        return result;
    result.ok = true;
    result.simulatedSeconds = static_cast<double>(frames) / 60.0;
    result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return result;
}

void BM_WholeProcessStagesMix(benchmark::State& state) {
    const std::vector<std::string> ranges = {"1-30", "141-160", "281-300"};
    double simulated = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        for (const std::string& range : ranges) {
            const Played played = PlayStagesProcess(range);
            if (!played.ok) {
                state.SkipWithError(("the game did not play stages " + range + " to the end").c_str());
                return;
            }
            simulated += played.simulatedSeconds;
            cpu += played.cpuSeconds;
        }
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_cpu_s"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["processes"] =
        static_cast<double>(state.iterations()) * static_cast<double>(ranges.size());
}
BENCHMARK(BM_WholeProcessStagesMix)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
