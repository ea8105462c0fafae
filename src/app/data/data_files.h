// The statistics dictionaries (.twd) of the data sections, the county records
// (county.kva), the county names (county.txt), the state records (state.kva) and the
// optional map anchors (anchors.kva), all in DataPath; read once at start-up.
#pragma once

#include "app/data/data_model.h"
#include "toolkit/keyword_reader.h"

// Loads every file above and allocates every data array. Returns only on success; every
// failure is fatal.
void read_data();

// Sizes every value, colour and rank array, the metric record and the list records from
// NumCounties, as read_data does after the files (fatal when memory runs out).
void allocate_data_arrays();

// The eleven columns of a dictionary's format statement, compared without regard to case.
bool is_dictionary_format(int numwords, const char keywords[][KV_FORMAT_WORD_LEN]);

// ---- reader callbacks for KVgenreader ------------------------------------------------------

// Counts the statistic lines of a dictionary. data: the section's DataFileRec.
int stat_counter(char *buffer, int status, void *data);

// Fills the records of one section; the lines must match the count of stat_counter.
struct StatReadPass {
    StatNameRec *first;  // the section's first record in Stats.list
    int n_stats;         // records of the section
    int filled;          // records filled so far
};
int stat_reader(char *buffer, int status, void *data);  // data: StatReadPass

// Fill County (NumCounties, CntyStringLen) and State (NumStates), and the anchors. No data.
int county_reader(char *buffer, int status, void *data);
int state_reader(char *buffer, int status, void *data);
int anchor_reader(char *buffer, int status, void *data);

// ---- checks of the geography, fatal on failure ------------------------------------------------

// Name positions within the names text and in county order.
void check_county_names(const char *county_path);
// Every county lies in the county range of the state its FIPS code names.
void check_county_states(const char *county_path, const char *state_path);

// Start-up steps 1 to 4: Home set (empty, or the installed data of settle_places),
// configuration, data files, list records. Returns only on success.
void start_data(const char *home = "");
