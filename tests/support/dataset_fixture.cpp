/*
 * Turns a DatasetSpec into the text files and binary matrices of a data set. dataset_files builds
 * all the text in memory and DatasetFiles::write stores it, which lets a test alter a file in
 * between; write_twb makes the matrix of one section separately. The county order from counties_of
 * ties the results together: name offsets, first-county positions, anchors and matrix rows all
 * count in it. Nothing is remembered between calls, so the same spec has to be passed to each of
 * them.
 */
#include "dataset_fixture.h"

#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tw_test {

namespace {

// The two arrays run in parallel, and the length of this one bounds the index into both, so they
// must grow together.
const char *const SectionNames[] = {"econ", "health", "people", "land", "climate", "transport"};
const char *const SectionLongNames[] = {"Economy and jobs", "Health", "People and households",
                                        "Land and farms", "Climate", "Transport"};

// Gives the shortest form at 15 significant digits, so 100 is written as 100 and not as
// 100.000000.
std::string number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Sorts a copy and leaves the order in spec alone. Counties and state.kva both go through here,
// which keeps their numbering in step.
std::vector<StateSpec> by_code(const DatasetSpec &spec)
{
    std::vector<StateSpec> states = spec.states;
    std::stable_sort(states.begin(), states.end(),
                     [](const StateSpec &a, const StateSpec &b) { return a.code < b.code; });
    return states;
}

}  // namespace

// Up to 51 states fit in codes 1 to 56. One more would get code 57, for which the matrices have no
// row, as TWB_STATE_ROWS covers 0 to 56.
DatasetSpec small_dataset(int states, int counties_per_state, int sections, int stats_per_section)
{
    DatasetSpec spec;
    int code = 0;
    for (int s = 0; s < states; s++) {
        // Steps at least once, then on past the unused codes: after 2 comes 3, which is skipped,
        // giving 4.
        do code++;
        while (code == 3 || code == 7 || code == 14 || code == 43 || code == 52);
        // Invented letters that differ for each code: 1 gives AB, and 28 gives BC (28 / 26 = 1, 28
        // % 26 = 2).
        std::string abbrev = {static_cast<char>('A' + code / 26), static_cast<char>('A' + code % 26)};
        spec.states.push_back({code, "State " + std::to_string(code), abbrev, counties_per_state});
    }
    for (int i = 0; i < sections; i++) {
        SectionSpec sec;
        int n = static_cast<int>(std::size(SectionNames));
        sec.name = i < n ? SectionNames[i] : "section" + std::to_string(i);
        // Odd sections leave the optional empty, so both forms of the DataSection= line occur.
        if (i % 2 == 0) sec.long_name = i < n ? SectionLongNames[i] : "Section " + std::to_string(i);
        for (int j = 0; j < stats_per_section; j++) {
            StatSpec st;
            st.slabel = sec.name + "_" + std::to_string(j);
            st.is_int = j % 2;
            st.cntymax = 100 + j;
            st.stmax = 1000 + j;
            sec.stats.push_back(st);
        }
        spec.sections.push_back(sec);
    }
    return spec;
}

// Replaces the counts already in spec. A total of 10 over three states gives 4, 3 and 3, the extra
// one going by the order in spec, not by code. Without states the loop never runs, so nothing is
// divided by zero.
void spread_counties(DatasetSpec &spec, int total)
{
    int n = static_cast<int>(spec.states.size());
    for (int s = 0; s < n; s++) spec.states[s].counties = total / n + (s < total % n ? 1 : 0);
}

std::vector<CountyInfo> counties_of(const DatasetSpec &spec)
{
    std::vector<CountyInfo> out;
    for (const StateSpec &st : by_code(spec)) {
        for (int k = 0; k < st.counties; k++) {
            // The fourth county (k = 3) of state 2 gets 2007. A state can hold 500 counties, up to
            // suffix 999; the next would take the first code of the following state.
            int fips = st.code * 1000 + 2 * k + 1;
            out.push_back({static_cast<int>(out.size()), fips, st.code, "County" + std::to_string(fips)});
        }
    }
    return out;
}

int county_count(const DatasetSpec &spec)
{
    int n = 0;
    for (const StateSpec &st : spec.states) n += st.counties;
    return n;
}

// Both coordinates wrap, at 600 and at 400, so index 600 gives (10, 220) and the pairs repeat only
// from index 1200.
int anchor_x(int i) { return 10 + i % 600; }
int anchor_y(int i) { return 20 + i % 400; }

void DatasetFiles::write() const
{
    std::filesystem::create_directories(data_dir);
    for (const auto &[path, content] : files) write_file(path, content);
}

DatasetFiles dataset_files(const DatasetSpec &spec)
{
    DatasetFiles ds;
    ds.data_dir = spec.data_dir;

    std::string &config = ds.config();
    config = "database= TW_config\n"
             "# generated for a test\n"
             "datapath= " + spec.data_dir + "\n" +
             "nDataSections= " + std::to_string(spec.sections.size()) + "\n";
    for (const SectionSpec &sec : spec.sections) {
        config += "DataSection= " + sec.name;
        if (sec.long_name) config += " |" + *sec.long_name + "|";
        config += "\n";
    }
    // Goes in as it stands, so it has to bring its own line ends.
    config += spec.extra_config;

    for (const SectionSpec &sec : spec.sections) {
        std::string &twd = ds.data(sec.name + ".twd");
        twd = "database= " + sec.name + "\n"
              "# statistics of one section\n"
              "format= ShortLabel CntyUse CntyMin CntyMean CntyMax StUse StMin StMean StMax IsInt "
              "LongLabel tamrof\n";
        for (const StatSpec &st : sec.stats) {
            // Values must follow the order of the format= line. Statistic 1 of econ from
            // small_dataset becomes "econ_1 1 0 50 101 1 0 50 1001 1 Long label of econ_1".
            twd += st.slabel + " " + std::to_string(st.cnty_use) + " " + number(st.cntymin) + " " +
                   number(st.cntymean) + " " + number(st.cntymax) + " " + std::to_string(st.st_use) + " " +
                   number(st.stmin) + " " + number(st.stmean) + " " + number(st.stmax) + " " +
                   std::to_string(st.is_int) + " " +
                   (st.long_label.empty() ? "Long label of " + st.slabel : st.long_label) + "\n";
        }
        twd += "endformat\n";
    }

    std::vector<CountyInfo> counties = counties_of(spec);
    std::string names, rows;
    for (const CountyInfo &c : counties) {
        // The position is the length of names before this name is added, so the row has to come
        // first. Names are joined without separators: County1001 is at 0 and the next one at 10.
        rows += std::to_string(c.fips) + " " + std::to_string(names.size()) + "\n";
        names += c.name;
    }
    ds.data("county.txt") = names;
    ds.data("county.kva") = "database= DOR_kva\n"
                            "namelen= " + std::to_string(names.size()) + "\n"
                            "format= fipscode position tamrof\n" + rows + "endformat\n";

    std::string &state = ds.data("state.kva");
    state = "database= DOR_kva\nformat= fipscode name abbrev position color tamrof\n";
    // Index of the state's first county, a running sum in code order: three states of four
    // counties get 0, 4 and 8.
    int first = 0;
    for (const StateSpec &st : by_code(spec)) {
        state += std::to_string(st.code) + " " + st.name + "  " + st.abbrev + " " + std::to_string(first) +
                 " red\n";
        first += st.counties;
    }
    state += "endformat\n";

    if (spec.anchors) {
        std::string &anchors = ds.data("anchors.kva");
        anchors = "database= DOR_kva\nformat= fipscode x y tamrof\n";
        for (const CountyInfo &c : counties)
            anchors += std::to_string(c.fips) + " " + std::to_string(anchor_x(c.index)) + " " +
                       std::to_string(anchor_y(c.index)) + "\n";
        anchors += "endformat\n";
    }
    return ds;
}

void write_dataset(const DatasetSpec &spec) { dataset_files(spec).write(); }

int state_row(const DatasetSpec &spec, int code) { return county_count(spec) + code; }

// Rows follow one another, each with all its statistics; 12 counties and 3 statistics make (12 +
// 57) * 3 * 4 = 828 bytes. The callback is also asked for state codes that spec doesn't use, so it
// must answer for every row. A section out of range throws.
std::string twb_bytes(const DatasetSpec &spec, int section, const TwbValue &value)
{
    const int rows = county_count(spec) + TWB_STATE_ROWS;
    const int cols = static_cast<int>(spec.sections.at(section).stats.size());
    std::string out;
    out.reserve(static_cast<size_t>(rows) * cols * 4);
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            uint32_t v = static_cast<uint32_t>(value(r, c));
            // Shifting out the low byte first fixes the file's byte order whatever the host's: 258
            // is stored as 02 01 00 00.
            for (int b = 0; b < 4; b++) out += static_cast<char>((v >> (8 * b)) & 0xFF);
        }
    }
    return out;
}

void write_twb(const DatasetSpec &spec, int section, const TwbValue &value)
{
    std::filesystem::create_directories(spec.data_dir);
    // The path is plainly joined, so data_dir has to end in a slash.
    write_file(spec.data_dir + spec.sections.at(section).name + ".twb", twb_bytes(spec, section, value));
}

}  // namespace tw_test
