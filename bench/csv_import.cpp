// Importing a user's CSV file at the size of a Census county table: 3142 rows (one per
// county, keyed by GEO_ID, with names "County, State") and 20 columns of numbers, written
// as a new section with its dictionary, database and configuration. Goal: under 200 ms.
// The same table keyed by its names alone, so that every row is matched by its name.
// And a wide subject of 1,625 columns (about 50 MB): its time, and its peak memory, whose
// goal is under 3 times the file's size (the peak resident size of the process while it
// runs, less the size before it, from /proc/self/status).
#include "app/data/config.h"
#include "app/data/csv_import.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "dataset_fixture.h"
#include "test_support.h"
#include "toolkit/log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int COUNTIES = 3142;
constexpr int COLUMNS = 20;
constexpr int WIDE_COLUMNS = 1625;

struct BenchImport {
    std::string dir, config_text, csv_path, name_path, wide_path;
    uintmax_t wide_bytes = 0;
    BenchImport()
    {
        setenv("TARNWICK_HEADLESS", "1", 1);
        char tmpl[] = "/tmp/tarnwick-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        tw_test::DatasetSpec spec = tw_test::small_dataset(51, 1, 1, 2);
        tw_test::spread_counties(spec, COUNTIES);
        tw_test::write_dataset(spec);
        Home[0] = '\0';
        configure();
        read_data();
        config_text = tw_test::read_file("config.kvc");

        std::mt19937 rng(5);
        std::uniform_real_distribution<double> value(0, 5e6);
        std::string csv = "GEO_ID,NAME";
        for (int c = 0; c < COLUMNS; c++) csv += ",S2301_C0" + std::to_string(c) + "_001E";
        csv += "\r\n\"Geography\",\"Geographic Area Name\"";
        for (int c = 0; c < COLUMNS; c++) csv += ",\"Estimate!!Column " + std::to_string(c) + "\"";
        csv += "\r\n";
        for (const tw_test::CountyInfo &ci : tw_test::counties_of(spec)) {
            char geo[32];
            std::snprintf(geo, sizeof geo, "0500000US%05d", ci.fips);
            csv += std::string(geo) + ",\"" + ci.name + " County, State " + std::to_string(ci.state) + "\"";
            for (int c = 0; c < COLUMNS; c++) {
                char v[32];
                std::snprintf(v, sizeof v, c % 4 == 3 ? ",\"%.0f\"" : ",%.1f", value(rng));
                csv += v;
            }
            csv += "\r\n";
        }
        csv_path = dir + "/county_table.csv";
        std::ofstream(csv_path, std::ios::binary) << csv;
        // Without the GEO_ID column: the name is the key.
        std::string by_name;
        for (size_t at = 0; at < csv.size();) {
            const size_t end = csv.find('\n', at) + 1, comma = csv.find(',', at);
            by_name.append(csv, comma + 1, end - comma - 1);
            at = end;
        }
        name_path = dir + "/county_names.csv";
        std::ofstream(name_path, std::ios::binary) << by_name;

        // Written a row at a time, so that the process is small when the import starts.
        wide_path = dir + "/wide_table.csv";
        std::ofstream wide(wide_path, std::ios::binary);
        wide << "GEO_ID,NAME";
        for (int c = 0; c < WIDE_COLUMNS; c++) wide << ",B" << 10000 + c << "_001E";
        wide << "\r\n";
        for (const tw_test::CountyInfo &ci : tw_test::counties_of(spec)) {
            char geo[32];
            std::snprintf(geo, sizeof geo, "0500000US%05d", ci.fips);
            std::string row = std::string(geo) + ",\"" + ci.name + " County, State " + std::to_string(ci.state) + "\"";
            for (int c = 0; c < WIDE_COLUMNS; c++) {
                char v[32];
                std::snprintf(v, sizeof v, ",%.1f", value(rng));
                row += v;
            }
            wide << row << "\r\n";
        }
        wide.close();
        wide_bytes = std::filesystem::file_size(wide_path);
    }
    ~BenchImport()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The data set as it was before an import.
    void restore()
    {
        std::ofstream("config.kvc", std::ios::binary) << config_text;
        for (const char *stem : {"county_table", "county_names", "wide_table"})
            for (const char *ext : {".twd", ".twb"}) std::remove((std::string(DataPath) + stem + ext).c_str());
    }
};

BenchImport &bench_import()
{
    // Built on the first call and then shared, because the library may call the benchmark function
    // several times.
    static BenchImport b;
    return b;
}

// Imports the table again and again, the data set put back between runs (not timed).
void time_imports(benchmark::State &state, BenchImport &b, const ImportOptions &opts)
{
    for (auto _ : state) {
        ImportResult result;
        std::string error;
        if (!import_csv(opts, &result, &error) || result.n_counties != COUNTIES || result.n_stats != COLUMNS) {
            state.SkipWithError(("import failed: " + error + " (" + std::to_string(result.n_counties) +
                                 " counties, " + std::to_string(result.n_stats) + " statistics)").c_str());
            break;
        }
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
    }
}

void BM_ImportCensusCountyTable(benchmark::State &state)
{
    BenchImport &b = bench_import();
    ImportOptions opts;
    opts.csv_path = b.csv_path;
    opts.subject = "County table";
    opts.states = StateFill::sum;
    time_imports(state, b, opts);
    state.SetLabel("3142 rows x 20 columns; goal < 200 ms");
}
BENCHMARK(BM_ImportCensusCountyTable)->Unit(benchmark::kMillisecond);

void BM_ImportCountyTableByName(benchmark::State &state)
{
    BenchImport &b = bench_import();
    ImportOptions opts;
    opts.csv_path = b.name_path;
    opts.subject = "County names";
    time_imports(state, b, opts);
    state.SetLabel("3142 rows keyed by \"County, State\" x 20 columns");
}
BENCHMARK(BM_ImportCountyTableByName)->Unit(benchmark::kMillisecond);

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:").
long status_kb(const char *key)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, std::strlen(key), key) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

void BM_ImportWideSubject(benchmark::State &state)
{
    BenchImport &b = bench_import();
    ImportOptions opts;
    opts.csv_path = b.wide_path;
    opts.subject = "Wide table";
    double peak_mb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The peak resident size starts again from the present one.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = status_kb("VmRSS:");
        state.ResumeTiming();
        ImportResult result;
        std::string error;
        if (!import_csv(opts, &result, &error) || result.n_stats != WIDE_COLUMNS) {
            state.SkipWithError(("import failed: " + error).c_str());
            break;
        }
        state.PauseTiming();
        peak_mb = std::max(peak_mb, (status_kb("VmHWM:") - before) / 1024.0);
        b.restore();
        state.ResumeTiming();
    }
    const double file_mb = b.wide_bytes / (1024.0 * 1024.0);
    state.counters["file_MB"] = file_mb;
    state.counters["peak_MB"] = peak_mb;
    state.counters["peak_per_file"] = peak_mb / file_mb;
    state.SetLabel("3142 rows x 1625 columns; goal: peak < 3x the file");
}
BENCHMARK(BM_ImportWideSubject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
