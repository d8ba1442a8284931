// rr_balance: the aim bot plays numbered stages headless and writes one CSV row per attempt, for the
// balance report (tools/balance_report.py runs several of these side by side and draws the plots).
//
//     rr_balance --stages 1-300 --seeds 3 [--out FILE] [--assets DIR]
//                [--aim-error 0.01] [--aim-error-per-metre 0] [--wind-lead 1]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/Common.h"
#include "core/EnumNames.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageTrial.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/Prefs.h"

namespace {

// Turns command-line options into a grid of stage and seed attempts, plays them one after another
// and prints each outcome beside the stage's own limits. Parse fills Args, and main then points
// the data folder at a scratch directory, loads the stage table once to learn how many stages
// there are, and runs the loop. Stage numbers count from 1 up to the point of play, where one is
// subtracted to get the table key. The exit status is 2 for bad arguments, 1 for a failed setup
// and 0 otherwise.
struct Args {
    int first = 1;  // stage numbers as the player sees them
    int last = 300;
    int seeds = 3;
    rr::TrialAim aim;
    std::string out;
    std::string assets;
};

// Accepts whole decimal numbers from 1 to 100000 and leaves value untouched on failure. The end
// pointer catches empty text and trailing characters, so "12x" fails; a number too big for long is
// clamped by strtol and then fails the upper limit.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || parsed < 1 || parsed > 100000) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Takes 0 to most, both included. The test is written as !(parsed >= 0) because strtof also reads
// "nan", which compares false with everything and would slip past parsed < 0.
bool ParseFloat(const char* text, float most, float& value) {
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    if (end == text || *end != '\0' || !(parsed >= 0.0f) || parsed > most) return false;
    value = parsed;
    return true;
}

// "5" gives 5 to 5 and "1-300" gives 1 to 300. The split is at the first dash, so "-5" fails on an
// empty first half, "1-2-3" on the rest "2-3", and "9-3" on the order check.
bool ParseRange(const std::string& text, int& first, int& last) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseInt(text, first)) return false;
        last = first;
        return true;
    }
    return ParseInt(text.substr(0, dash), first) && ParseInt(text.substr(dash + 1), last) && first <= last;
}

const char* Usage() {
    return "usage: rr_balance [--stages A-B] [--seeds N] [--out FILE] [--aim-error E] [--assets DIR]\n"
           "                  [--aim-error-per-metre E] [--wind-lead SHARE]\n"
           "  plays stages A to B (numbered from 1) with seeds 1 to N and writes one CSV row per attempt\n";
}

// An option given last without its value matches no branch and ends in the final else, just like
// an unknown one. When an option is repeated, the later value wins.
bool Parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--stages" && hasValue) {
            if (!ParseRange(argv[++i], args.first, args.last)) return false;
        } else if (arg == "--seeds" && hasValue) {
            if (!ParseInt(argv[++i], args.seeds)) return false;
        } else if (arg == "--out" && hasValue) {
            args.out = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            args.assets = argv[++i];
        } else if (arg == "--aim-error" && hasValue) {
            if (!ParseFloat(argv[++i], 10.0f, args.aim.error)) return false;
        } else if (arg == "--aim-error-per-metre" && hasValue) {
            if (!ParseFloat(argv[++i], 1.0f, args.aim.errorPerUnit)) return false;
        } else if (arg == "--wind-lead" && hasValue) {
            if (!ParseFloat(argv[++i], 2.0f, args.aim.windLeadShare)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The attempts save a profile when they clear: keep it in a folder of our own, removed at the end.
std::filesystem::path ScratchDataDir() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string;
    // afterwards it holds the name of the new folder. An empty path tells main that this failed.
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-balance-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        std::fputs(Usage(), stderr);
        return 2;
    }
    if (!args.assets.empty()) rr::engine::Paths::SetAssetsDir(args.assets);
    const std::filesystem::path scratch = ScratchDataDir();
    if (scratch.empty()) {
        std::fprintf(stderr, "rr_balance: cannot make a scratch data folder\n");
        return 1;
    }
    // Set before the first Prefs::Initialize, so that no engine here starts with another data
    // folder.
    rr::engine::Paths::SetDataDir(scratch);
    rr::RegisterGameComponents();
    // Kept outside the block because the engine used for counting is destroyed at its end, before
    // any attempt creates its own.
    int count = 0;
    {
        rr::engine::Engine engine;
        rr::Prefs::Initialize();
        rr::GameDataBase* data = rr::GameDataBase::GetInstance();
        data->LoadData();
        count = static_cast<int>(data->stageDatase.size());
    }
    int status = 0;
    // Keys start at 0, so with 300 stages the highest valid number is 300, played as key 299.
    if (args.last > count) {
        std::fprintf(stderr, "rr_balance: there is no stage %d (the stages are 1 to %d)\n", args.last, count);
        status = 1;
    }
    std::FILE* out = args.out.empty() ? stdout : std::fopen(args.out.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "rr_balance: cannot write %s\n", args.out.c_str());
        status = 1;
    }
    // A failed check skips the attempts but still reaches the closing and scratch removal below.
    if (status == 0) {
        // These 18 names must keep the same order as the values of the row printed in the loop.
        std::fprintf(out,
                     "index,seed,map,finished,end,score,score0,score1,score2,medal,shots,limit_bullet,"
                     "bullets_left,seconds_used,limit_time,clock_left,timed_out,rush\n");
        for (int number = args.first; number <= args.last; ++number) {
            for (int seed = 1; seed <= args.seeds; ++seed) {
                // A fresh engine per attempt, as a player's fresh launch of the stage.
                rr::engine::Engine engine;
                rr::platform::HeadlessPlatform platform(engine);
                rr::Prefs::Initialize();
                const rr::StageTrial trial =
                    rr::PlayStageTrial(platform, number - 1, static_cast<std::uint32_t>(seed), args.aim);
                const rr::StageData& stage = *rr::GameDataBase::GetInstance()->stageDatase.at(number - 1);
                // MedalType::Size stands for no medal here and has to be caught before EnumName is
                // asked for a name.
                const std::string medal =
                    trial.medal == rr::MedalType::Size ? "None" : std::string(rr::EnumName(trial.medal));
                std::fprintf(out, "%d,%d,%s,%d,%s,%d,%d,%d,%d,%s,%d,%d,%d,%.2f,%d,%.2f,%d,%d\n", trial.index,
                             seed, stage.mapSceneName.c_str(), trial.finished ? 1 : 0,
                             std::string(rr::EnumName(trial.endState)).c_str(), trial.score, stage.score0,
                             stage.score1, stage.score2, medal.c_str(), trial.shots, stage.limitBullet,
                             trial.bulletsLeft, trial.secondsUsed, stage.limitTime, trial.clockLeft,
                             trial.timedOut ? 1 : 0, stage.isRushMode ? 1 : 0);
                // Each finished row leaves the buffer at once, so a run stopped midway keeps the
                // attempts already played.
                std::fflush(out);
            }
        }
    }
    if (out != nullptr && out != stdout) std::fclose(out);
    // With an error code, remove_all reports a failed deletion without throwing, and the exit
    // status stays that of the run.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
