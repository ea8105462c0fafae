// Keeps each benchmark's real and CPU time per iteration so that a benchmark program can
// print its times as ratios to a reference run in the same process.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tw_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double real = 0, cpu = 0;
    };
    std::map<std::string, Result> results;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            const std::string suffix = r.run_type == Run::RT_Aggregate ? "_" + r.aggregate_name : "";
            // By the function's name, and with its arguments ("BM_x/wide:1") when it has any.
            std::string with_args = r.run_name.function_name;
            if (!r.run_name.args.empty()) with_args += "/" + r.run_name.args;
            results[r.run_name.function_name + suffix] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            results[with_args + suffix] = results[r.run_name.function_name + suffix];
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of repetitions when there are any, else the single run.
    const Result *pick(const std::string &fn) const
    {
        for (const char *suffix : {"_median", "_mean", ""}) {
            const auto it = results.find(fn + suffix);
            if (it != results.end()) return &it->second;
        }
        return nullptr;
    }
    void print_ratio(const std::string &ours, const std::string &theirs, const char *label) const
    {
        const Result *a = pick(ours), *b = pick(theirs);
        if (a && b && b->real > 0 && b->cpu > 0)
            std::printf("%s: real %.3f, cpu %.3f\n", label, a->real / b->real, a->cpu / b->cpu);
    }
};

inline double file_size(const std::string &path)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0.0 : static_cast<double>(n);
}

}  // namespace tw_bench
