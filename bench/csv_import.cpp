// Importing a user's CSV file at the size of a Census county table: 3142 rows (one per
// county, keyed by GEO_ID, with names "County, State") and 20 columns of numbers, written
// as a new section with its dictionary, database and configuration. Goal: under 200 ms.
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
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// One fixture builds a scratch data set and a CSV file, and the benchmark imports that CSV again
// and again. The fixture makes its scratch directory the working directory, so relative names such
// as config.kvc resolve there. After each successful import the timer is paused while the fixture
// puts back the saved configuration and deletes the section's two files, so the next import starts
// from the same files.
constexpr int COUNTIES = 3142;
constexpr int COLUMNS = 20;

struct BenchImport {
    std::string dir, config_text, csv_path;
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
        // Taken before any import, since restore() writes this text back.
        config_text = tw_test::read_file("config.kvc");

        // The fixed seed repeats the same table from run to run.
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> value(0, 5e6);
        std::string csv = "GEO_ID,NAME";
        for (int c = 0; c < COLUMNS; c++) csv += ",S2301_C0" + std::to_string(c) + "_001E";
        csv += "\r\n\"Geography\",\"Geographic Area Name\"";
        for (int c = 0; c < COLUMNS; c++) csv += ",\"Estimate!!Column " + std::to_string(c) + "\"";
        csv += "\r\n";
        for (const tw_test::CountyInfo &ci : tw_test::counties_of(spec)) {
            char geo[32];
            // Zero padding keeps five digits: fips 1001 becomes 0500000US01001.
            std::snprintf(geo, sizeof geo, "0500000US%05d", ci.fips);
            csv += std::string(geo) + ",\"" + ci.name + " County, State " + std::to_string(ci.state) + "\"";
            for (int c = 0; c < COLUMNS; c++) {
                char v[32];
                // Columns 3, 7, 11, 15 and 19 are quoted whole numbers, the rest unquoted with one
                // decimal: 1234.56 is written as "1235" or as 1234.6.
                std::snprintf(v, sizeof v, c % 4 == 3 ? ",\"%.0f\"" : ",%.1f", value(rng));
                csv += v;
            }
            csv += "\r\n";
        }
        csv_path = dir + "/county_table.csv";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // an import opens it.
        std::ofstream(csv_path, std::ios::binary) << csv;
    }
    ~BenchImport()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The data set as it was before an import.
    void restore()
    {
        std::ofstream("config.kvc", std::ios::binary) << config_text;
        std::remove((std::string(DataPath) + "county_table.twd").c_str());
        std::remove((std::string(DataPath) + "county_table.twb").c_str());
    }
};

BenchImport &bench_import()
{
    // Built on the first call and then shared, because the library may call the benchmark function
    // several times.
    static BenchImport b;
    return b;
}

void BM_ImportCensusCountyTable(benchmark::State &state)
{
    BenchImport &b = bench_import();
    ImportOptions opts;
    opts.csv_path = b.csv_path;
    opts.subject = "County table";
    opts.states = StateFill::sum;
    for (auto _ : state) {
        ImportResult result;
        std::string error;
        // The counts are checked too, so an import that drops rows or columns cannot pass as a
        // fast one.
        if (!import_csv(opts, &result, &error) || result.n_counties != COUNTIES || result.n_stats != COLUMNS) {
            state.SkipWithError(("import failed: " + error).c_str());
            break;
        }
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
    }
    state.SetLabel("3142 rows x 20 columns; goal < 200 ms");
}
BENCHMARK(BM_ImportCensusCountyTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
