// What several fuzz targets share: fatal errors turned into an exception, a headless
// toolkit started on an interface of the target's own, and a start-up state reset between
// runs.
#pragma once

#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

struct Fatal {};
inline void throwing_hook(int) { throw Fatal{}; }

// Headless (a fatal error's pause then advances a virtual clock) and fatal errors thrown.
inline void catch_fatal_errors()
{
    setenv("TARNWICK_HEADLESS", "1", 1);
    KVset_fatal_hook(throwing_hook);
}

// Writes interface as inf_file in the working directory and starts the toolkit on it
// without backing store.
inline void start_toolkit(const char *inf_file, const char *interface)
{
    catch_fatal_errors();
    FILE *f = std::fopen(inf_file, "wb");
    if (!f) std::abort();
    std::fputs(interface, f);
    std::fclose(f);
    KVinterfaceinit("fuzz", inf_file, NOBSTORE, "w", 16, 0, nullptr);
    std::atexit(KVreset_toolkit);  // the model's texts are freed before the tables go
}

// Writes n bytes at p to path (an empty file for n 0).
inline void write_bytes(const std::string &path, const void *p, size_t n)
{
    FILE *fp = std::fopen(path.c_str(), "wb");
    if (!fp) std::abort();
    if (n) std::fwrite(p, 1, n, fp);
    std::fclose(fp);
}

// A new directory in the temporary directory ($TMPDIR, best a tmpfs: every run writes its
// files there) named after stem, removed at exit; returned with its "/".
inline std::string scratch_directory(const char *stem)
{
    static std::string dir;
    std::string tmpl =
        (std::filesystem::temp_directory_path() / (std::string("tarnwick-fuzz-") + stem + "-XXXXXX")).string();
    if (!mkdtemp(&tmpl[0])) std::abort();
    dir = tmpl + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}

// Forgets the configuration, the data and the logs of the previous run.
inline void reset_start_up()
{
    KVreset_logs();
    std::remove("error.log");
    Config = ConfigState{};
    reset_data_model();
    KVreset_reader();
}

// What a successful start-up promises the rest of the program about the county names.
inline void check_county_names_kept()
{
    if (static_cast<int>(CntyString.size()) != CntyStringLen) __builtin_trap();
    for (int i = 0; i < NumCounties; i++) {
        int end = i + 1 < NumCounties ? County[i + 1].namepos : CntyStringLen;
        if (County[i].namepos > end || end > CntyStringLen) __builtin_trap();
    }
}

}  // namespace fuzz
