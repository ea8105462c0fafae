// Fuzz target: the county table (county.kva) with the names file (county.txt). The state
// records are made to fit the counties read, so that start-up gets past them and every
// check of the names runs; a start-up that succeeds must leave every county's name inside
// the names text. Bad files end in a fatal message (caught here).
//
// Input: county.kva, a NUL byte, then county.txt (the rest, NUL bytes and all).
#include "fuzz_support.h"

#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "toolkit/file_handle.h"
#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string Scratch;  // with its trailing "/"

void set_up_once()
{
    if (!Scratch.empty()) return;
    fuzz::catch_fatal_errors();
    Scratch = fuzz::scratch_directory("names");
}

void put(const std::string &name, const void *p, size_t n) { fuzz::write_bytes(Scratch + name, p, n); }

// A state table whose ranges hold the counties in the order read: each state code takes
// the index of its first county. Counties of one state apart, or states out of order, still
// fail, as they should.
std::string fitting_states()
{
    std::string text = "database= DOR_kva\nformat= fipscode name abbrev position color tamrof\n";
    bool seen[NUM_STATE_SLOTS] = {};
    for (int i = 0; i < NumCounties; i++) {
        unsigned s = County[i].fips / 1000;
        if (s >= NUM_STATE_SLOTS || seen[s]) continue;
        seen[s] = true;
        text += std::to_string(s) + " State" + std::to_string(s) + "  S" + std::to_string(s % 10) + " " +
                std::to_string(i) + " red\n";
    }
    return text + "endformat\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    set_up_once();
    const uint8_t *nul = static_cast<const uint8_t *>(std::memchr(data, 0, size));
    size_t kva_len = nul ? static_cast<size_t>(nul - data) : size;
    put("county.kva", data, kva_len);
    put("county.txt", nul ? nul + 1 : data, nul ? size - kva_len - 1 : 0);

    // First the county table alone, for the states that fit it.
    fuzz::reset_start_up();
    try {
        FileHandle fp(std::fopen((Scratch + "county.kva").c_str(), "r"));
        if (!fp || !KVgenreader(fp.get(), county_reader, "DOR_kva", nullptr)) return 0;
    } catch (const fuzz::Fatal &) {
        return 0;
    }
    std::string states = fitting_states();
    put("state.kva", states.data(), states.size());
    const std::string config = "database= TW_config\ndatapath= ./\nnDataSections= 0\n";
    put("config.kvc", config.data(), config.size());

    fuzz::reset_start_up();
    std::strcpy(Home, Scratch.c_str());
    try {
        configure();
        read_data();
    } catch (const fuzz::Fatal &) {
        return 0;
    }
    fuzz::check_county_names_kept();
    return 0;
}
