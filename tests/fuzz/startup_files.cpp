// Fuzz target: the file-level steps of start-up (configure, the dictionaries, county and
// state records, county names, anchors, the data arrays) and the database check of
// --check-data, on a data directory built from the input. Bad files must end in a fatal
// message (caught here), never in a crash, a hang or a read out of bounds.
//
// Input: the files separated by NUL bytes, in this order: config.kvc, econ.twd, county.kva,
// county.txt, state.kva, anchors.kva, econ.twb (the rest of the input, NUL bytes and all).
// A file not given does not exist. The
// configuration's paths are taken relative to a scratch directory (Home), so a
// configuration with "datapath= d/" reads the files written here.
#include "fuzz_support.h"

#include "app/data/config.h"
#include "app/data/data_check.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Scratch;  // with its trailing "/"
FILE *DevNull = nullptr;

void set_up_once()
{
    if (!Scratch.empty()) return;
    fuzz::catch_fatal_errors();
    Scratch = fuzz::scratch_directory("start");
    std::filesystem::create_directory(Scratch + "d");
    DevNull = std::fopen("/dev/null", "w");
    if (!DevNull) std::abort();
}

void put(const std::string &path, const uint8_t *p, size_t n, bool given)
{
    if (given)
        fuzz::write_bytes(path, p, n);
    else
        std::remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    set_up_once();
    static const char *const Files[] = {"config.kvc", "d/econ.twd",  "d/county.kva", "d/county.txt",
                                        "d/state.kva", "d/anchors.kva", "d/econ.twb"};
    constexpr size_t N = sizeof Files / sizeof *Files;
    size_t at = 0;
    for (size_t f = 0; f < N; f++) {
        // The last file (the database) takes the rest, NUL bytes and all.
        const uint8_t *end = at < size && f + 1 < N
                                 ? static_cast<const uint8_t *>(std::memchr(data + at, 0, size - at))
                                 : nullptr;
        size_t len = end ? static_cast<size_t>(end - (data + at)) : (at < size ? size - at : 0);
        put(Scratch + Files[f], data + at, len, at < size || (f == 0));
        at += len + 1;
    }

    fuzz::reset_start_up();
    std::strcpy(Home, Scratch.c_str());
    try {
        configure();
        read_data();
        fuzz::check_county_names_kept();
        init_list_recs();
        check_databases(DevNull);
    } catch (const fuzz::Fatal &) {
    }
    return 0;
}
