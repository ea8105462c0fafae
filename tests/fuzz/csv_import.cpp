// Fuzz target: the whole import of a CSV file on the bundled geography, with the writing
// made to fail at any one of its steps. An import either succeeds, and the next start loads
// the new subject with a database of its dictionary's size, or fails and leaves every file
// as it was; it never crashes, hangs or reads out of bounds.
//
// Input: byte 0 chooses the options (bits 0-1 the state values: none, sum, mean; bit 2
// --with-moe; bit 3 --replace; bit 4 the subject "Mine", which exists, else "Fuzzed");
// byte 1 the step of the writing that fails (1 to 12: each write, flush and rename in
// order; 0 and others none) and in its top bits the errno; the rest is the CSV file.
#include "fuzz_support.h"

#include "app/data/csv_import.h"
#include "app/data/data_check.h"
#include "app/data/data_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#ifndef TW_SOURCE_DIR
#error "TW_SOURCE_DIR names the source tree, for the bundled geography"
#endif

namespace {

namespace fs = std::filesystem;

std::string Scratch;  // with its "/"; the working directory
FILE *DevNull = nullptr;
std::map<std::string, std::string> Baseline;  // every file of the data set before an import

std::string read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files an import may change: config.kvc, its backup, and everything in d/.
std::map<std::string, std::string> snapshot()
{
    std::map<std::string, std::string> files;
    for (const char *f : {"config.kvc", "config.kvc.bak"})
        if (fs::exists(Scratch + f)) files[f] = read_all(Scratch + f);
    for (const auto &e : fs::directory_iterator(Scratch + "d"))
        if (e.path().filename() != IMPORT_LOCK_NAME) files["d/" + e.path().filename().string()] = read_all(e.path());
    return files;
}

void load()
{
    fuzz::reset_start_up();
    configure();
    read_data();
}

int Step = 0, FailAt = 0, FailErrno = 0;
int count_step()
{
    return ++Step == FailAt ? FailErrno : 0;
}
int fail_rename(const char *, const char *) { return count_step(); }
int fail_write(const char *) { return count_step(); }

void set_up_once()
{
    if (!Scratch.empty()) return;
    fuzz::catch_fatal_errors();
    Scratch = fuzz::scratch_directory("import");
    fs::create_directory(Scratch + "d");
    for (const char *f : {"county.kva", "county.txt", "state.kva"})
        fs::copy_file(std::string(TW_SOURCE_DIR) + "/data/dbase/" + f, Scratch + "d/" + f);
    fuzz::write_bytes(Scratch + "config.kvc", "database= TW_config\ndatapath= d/\nnDataSections= 0\n", 50);
    if (chdir(Scratch.c_str()) != 0) std::abort();
    DevNull = std::fopen("/dev/null", "w");
    if (!DevNull) std::abort();
    // A subject of the user's already, for --replace.
    load();
    fuzz::write_bytes("in.csv", "fips,v\n01001,1\n", 15);
    ImportOptions o;
    o.csv_path = "in.csv";
    o.subject = "Mine";
    ImportResult r;
    std::string error;
    if (!import_csv(o, &r, &error)) std::abort();
    std::remove("config.kvc.bak");
    Baseline = snapshot();
    load();
}

// Back to the data set of before the import, files and loaded state.
void restore()
{
    for (const auto &e : snapshot())
        if (!Baseline.count(e.first)) std::remove((Scratch + e.first).c_str());
    for (const auto &e : Baseline) fuzz::write_bytes(Scratch + e.first, e.second.data(), e.second.size());
    load();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    set_up_once();
    if (size < 2) return 0;
    static const int errnos[] = {ENOSPC, EIO, EXDEV, EACCES};
    ImportOptions o;
    o.csv_path = "in.csv";
    o.states = (data[0] & 3) == 1 ? StateFill::sum : (data[0] & 3) == 2 ? StateFill::mean : StateFill::none;
    o.with_moe = data[0] & 4;
    o.replace = data[0] & 8;
    o.subject = data[0] & 16 ? "Mine" : "Fuzzed";
    FailAt = data[1] & 15;
    FailErrno = errnos[data[1] >> 6];
    Step = 0;
    fuzz::write_bytes("in.csv", data + 2, size - 2);
    set_import_fault_hook(fail_rename);
    set_import_write_fault_hook(fail_write);
    ImportResult r;
    std::string error;
    int ok = 0;
    try {
        ok = import_csv(o, &r, &error);
    } catch (const fuzz::Fatal &) {
        __builtin_trap();  // an import never ends the program
    }
    set_import_fault_hook(nullptr);
    set_import_write_fault_hook(nullptr);
    if (!ok) {
        if (error.empty() || snapshot() != Baseline) __builtin_trap();
        return 0;
    }
    // The next start loads it, and --check-data finds its database whole.
    try {
        load();
    } catch (const fuzz::Fatal &) {
        __builtin_trap();
    }
    const DataFileRec *rec = nullptr;
    for (const DataFileRec &f : DataFileList.file_recs)
        if (f.name == r.section) rec = &f;
    if (!rec || rec->n_stats != r.n_stats || check_databases(DevNull) != 0) __builtin_trap();
    restore();
    return 0;
}
