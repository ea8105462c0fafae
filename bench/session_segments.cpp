// The parts of a session script between its screenshot lines, timed headless as the browser
// benchmark (bench/web.sh) times them in the page: bench/sessions/done.txt maps a county
// statistic and ranks counties, and each benchmark is the Done of one of them (its press
// and release, the drawing, and the screenshot line that closes the part).
#include "program_session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Part {
    std::string ends_with; // the screenshot that closes it
    std::string lines;
};

// The script cut after each screenshot line, with its files in dir.
std::vector<Part> parts(const std::string &dir)
{
    std::ifstream f(std::string(TW_SOURCE_DIR) + "/bench/sessions/done.txt");
    std::vector<Part> out(1);
    for (std::string line; std::getline(f, line);) {
        for (size_t at; (at = line.find("@OUT@")) != std::string::npos;) line.replace(at, 5, dir);
        out.back().lines += line + "\n";
        if (line.rfind("screenshot ", 0) == 0) {
            out.back().ends_with = std::filesystem::path(line.substr(11)).filename().string();
            out.emplace_back();
        }
    }
    return out;
}

// Each iteration starts the program afresh and times only the part that ends with shot.
void time_part(benchmark::State &state, const char *shot)
{
    setenv("TARNWICK_HEADLESS", "1", 1);
    const std::string app = tw_session::scratch_app_dir();
    const std::vector<Part> script = parts(app);
    for (auto _ : state) {
        tw_session::start(app);
        // The first part closes the introduction, which this start does not show.
        for (size_t i = 1; i < script.size(); i++) {
            if (script[i].ends_with == shot) {
                auto t0 = std::chrono::steady_clock::now();
                tw_session::run(script[i].lines);
                auto t1 = std::chrono::steady_clock::now();
                state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
                break;
            }
            tw_session::run(script[i].lines);
        }
        tw_session::stop();
    }
}

void BM_MapStatisticDone(benchmark::State &state) { time_part(state, "map_done.png"); }
void BM_RankingPickDone(benchmark::State &state) { time_part(state, "dials_open.png"); }
void BM_RankingDialsDone(benchmark::State &state) { time_part(state, "rank_done.png"); }
BENCHMARK(BM_MapStatisticDone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_RankingPickDone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_RankingDialsDone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
