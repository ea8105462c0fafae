// Small generated data sets for tests: config.kvc in the working directory, and in its
// data directory the dictionaries (.twd), county.kva, county.txt, state.kva, optionally
// anchors.kva, and database matrices (.twb) on request.
//
// Counties are numbered state by state in FIPS order; county k (from 0) of the state with
// code s has FIPS code s * 1000 + 2k + 1 and the name "County<fips>".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw_test {

struct StatSpec {
    std::string slabel;
    int cnty_use = 1, st_use = 1, is_int = 0;
    double cntymin = 0, cntymean = 50, cntymax = 100;
    double stmin = 0, stmean = 50, stmax = 100;
    std::string long_label;  // empty: "Long label of <slabel>"
};

struct SectionSpec {
    std::string name;                      // file stem and tag
    std::optional<std::string> long_name;  // between bars on its DataSection= line
    std::vector<StatSpec> stats;
};

struct StateSpec {
    int code;  // FIPS code, 0 to 56
    std::string name;
    std::string abbrev;
    int counties;
};

struct DatasetSpec {
    std::string data_dir = "dbase/";  // datapath= of config.kvc, relative to the working directory
    std::vector<SectionSpec> sections;
    std::vector<StateSpec> states;    // written in FIPS order whatever the order here
    bool anchors = false;             // anchors.kva with a preset for every county
    std::string extra_config;         // appended to config.kvc
};

// states states with counties_per_state counties each, taking the FIPS codes of the real
// states in order (1, 2, 4, 5, 6, 8, ...: 3, 7, 14, 43 and 52 are no states); sections
// sections of stats_per_section statistics, the even ones with a long name.
DatasetSpec small_dataset(int states = 3, int counties_per_state = 4, int sections = 2,
                          int stats_per_section = 3);

// Spreads total counties over the states of spec (the first ones get one more).
void spread_counties(DatasetSpec &spec, int total);

struct CountyInfo {
    int index;  // county index in county.kva
    int fips;
    int state;  // state code
    std::string name;
};
std::vector<CountyInfo> counties_of(const DatasetSpec &spec);
int county_count(const DatasetSpec &spec);
// Anchor preset of county index i when spec.anchors is set.
int anchor_x(int i);
int anchor_y(int i);

// The text files of a data set by path relative to the working directory; edit them
// before write() to build broken ones.
struct DatasetFiles {
    std::string data_dir;
    std::map<std::string, std::string> files;

    std::string &config() { return files["config.kvc"]; }
    std::string &data(const std::string &name) { return files[data_dir + name]; }
    void write() const;  // creates the data directory
};

DatasetFiles dataset_files(const DatasetSpec &spec);
void write_dataset(const DatasetSpec &spec);  // dataset_files(spec).write()

// ---- database matrices -------------------------------------------------------------------

constexpr int32_t TWB_MISSING = -900000000;  // the stored missing value
constexpr int TWB_STATE_ROWS = 57;

// Rows 0 .. N-1 are the counties, row N + s the state with code s; one 32-bit
// little-endian integer (value x 100) per statistic of the section.
using TwbValue = std::function<int32_t(int row, int stat)>;
int state_row(const DatasetSpec &spec, int code);
std::string twb_bytes(const DatasetSpec &spec, int section, const TwbValue &value);
void write_twb(const DatasetSpec &spec, int section, const TwbValue &value);

}  // namespace tw_test
