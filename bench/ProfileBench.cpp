// The profile's save and load paths: every purchase, reward and shot that changes the profile pays for a
// save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "profile/SecurityPlayerPrefs.h"
#include "profile/Serializer.h"
#include "profile/UserInfo.h"

namespace {

// A fresh engine over a temporary data folder (never the player's), the shipped data tables and a
// played-looking profile in use.
class ProfileBench {
  public:
    ProfileBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "riflerange-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        rr::engine::Paths::SetDataDir(dir_);
        rr::engine::Log::SetPrintLevel(3);
        engine_ = std::make_unique<rr::engine::Engine>();
        rr::GameDataBase::GetInstance()->LoadData();
        rr::Common::mainUserInfo = std::make_shared<rr::UserInfo>();
        rr::UserInfo& user = *rr::Common::mainUserInfo;
        user.Init();
        for (std::size_t i = 0; i < user.singleModeBestScore.size(); ++i)
            user.singleModeBestScore[i] = int(i) * 37;
        for (auto& medal : user.currentMedalTypes)
            medal = rr::MedalType::SilverMedal;
        user.gold = 123456;
        user.SaveData();
    }
    ~ProfileBench() {
        rr::Common::mainUserInfo.reset();
        engine_.reset();
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    rr::UserInfo& user() { return *rr::Common::mainUserInfo; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<rr::engine::Engine> engine_;
};

// Serialise, encrypt, write the store to a temporary file, flush it to disk and rename it into place.
void BM_UserInfoSaveData(benchmark::State& state) {
    ProfileBench bench;
    for (auto _ : state) {
        bench.user().gold += 1;
        bench.user().SaveData();
    }
    state.counters["stages"] = double(bench.user().currentMedalTypes.size());
}
BENCHMARK(BM_UserInfoSaveData)->Unit(benchmark::kMicrosecond);

// Read the entry from the store in memory, decrypt, check, deserialise and replace the profile in use.
void BM_UserInfoLoadData(benchmark::State& state) {
    ProfileBench bench;
    for (auto _ : state) {
        bench.user().LoadData();
        benchmark::DoNotOptimize(rr::Common::mainUserInfo.get());
    }
}
BENCHMARK(BM_UserInfoLoadData)->Unit(benchmark::kMicrosecond);

// As at start-up: read the preference file from disk first.
void BM_UserInfoLoadDataFromDisk(benchmark::State& state) {
    ProfileBench bench;
    for (auto _ : state) {
        rr::engine::Engine::Current().preferences().Load();
        bench.user().LoadData();
        benchmark::DoNotOptimize(rr::Common::mainUserInfo.get());
    }
}
BENCHMARK(BM_UserInfoLoadDataFromDisk)->Unit(benchmark::kMicrosecond);

// The parts of a save without the disk: the record and its encrypted entry.
void BM_ProfileSerializeAndEncrypt(benchmark::State& state) {
    ProfileBench bench;
    for (auto _ : state) {
        std::string entry =
            rr::SecurityPlayerPrefs::EncodeEntry(rr::Serializer::ObjectToStringSerialize(bench.user()));
        benchmark::DoNotOptimize(entry.data());
    }
}
BENCHMARK(BM_ProfileSerializeAndEncrypt)->Unit(benchmark::kMicrosecond);

}  // namespace
