// 2,000 saves of small files into a folder that is empty and into one that holds 20,000 other files:
// a save's cost must not depend on what else its folder holds. Each save alone (synced, as the save
// commands do) and all in one batch synced at its end (as the batch export does, where the folder's
// share of a save's cost shows most). The folders lie in the system's temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/safe_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 2000;

struct Folder {
    fs::path path;
    explicit Folder(int others)
        : path(fs::temp_directory_path() / ("vx_bench_saves_" + std::to_string(::getpid()) + "_" + std::to_string(others))) {
        fs::remove_all(path);
        fs::create_directories(path);
        for (int i = 0; i < others; ++i) {
            const std::string name = (path / ("other" + std::to_string(i) + ".dat")).string();
            ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
    }
    ~Folder() { fs::remove_all(path); }
};

void saves(benchmark::State& state, bool batch) {
    Folder folder(static_cast<int>(state.range(0)));
    std::vector<std::string> targets;
    for (int i = 0; i < kSaves; ++i) targets.push_back((folder.path / ("save" + std::to_string(i) + ".csv")).string());
    const std::string content(4096, 'x');
    for (auto _ : state) {
        std::optional<safefile::DeferredSync> together;
        if (batch) together.emplace();
        for (const std::string& t : targets)
            if (safefile::WriteFileSafely(t, content) != 0) {
                state.SkipWithError("a save failed");
                return;
            }
        if (together && together->finish() != 0) state.SkipWithError("the batch's sync failed");
    }
    state.SetItemsProcessed(state.iterations() * kSaves);
}

void BM_SavesEachSynced(benchmark::State& state) { saves(state, false); }
BENCHMARK(BM_SavesEachSynced)->ArgName("others")->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavesInOneBatch(benchmark::State& state) { saves(state, true); }
BENCHMARK(BM_SavesInOneBatch)->ArgName("others")->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
