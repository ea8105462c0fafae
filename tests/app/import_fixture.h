// What the import tests share: a working directory whose data set is loaded as start-up
// loads it, again after each import, and the values an import stored, read from its file.
#pragma once

#include <filesystem>

#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/data/stats_db.h"
#include "test_support.h"

#include <climits>
#include <cstdint>
#include <string>

namespace tw_test {

class ImportTest : public TempDirTest {
protected:
    void TearDown() override
    {
        reset_all();
        TempDirTest::TearDown();
    }
    static void reset_all()
    {
        Config = ConfigState{};
        reset_data_model();
        reset_stats_db();
    }
    // The bundled geography (counties, their names, states) in d/, with no section, loaded.
    static void load_bundled_geography()
    {
        std::filesystem::create_directory("d");
        for (const char *f : {"county.kva", "county.txt", "state.kva"})
            std::filesystem::copy_file(source_dir() + "/data/dbase/" + f, std::string("d/") + f);
        write_file("config.kvc", "database= TW_config\ndatapath= d/\nnDataSections= 0\n");
        load();
    }
    // What the program does at start-up.
    static void load()
    {
        reset_all();
        configure();
        read_data();
    }
    // Value of statistic k of the section stem (x 100, or the missing code) in database row;
    // INT32_MIN for a row the file does not hold.
    static int32_t stored(const std::string &stem, int n_stats, int row, int k)
    {
        std::string b = read_file(std::string(DataPath) + stem + ".twb");
        size_t at = 4 * (static_cast<size_t>(row) * n_stats + k);
        if (row < 0 || at + 4 > b.size()) return INT32_MIN;
        uint32_t u = 0;
        for (int i = 0; i < 4; i++) u |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
        return static_cast<int32_t>(u);
    }
};

}  // namespace tw_test
