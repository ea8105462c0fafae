// Start-up configuration: config.kvc and the globals it sets.
#pragma once

#include "app/data/data_model.h"

extern char Home[NAME_LEN];
extern const char Config_name[14];
extern char DataPath[NAME_LEN];
extern char InfoPath[NAME_LEN];
extern char InterfaceFile[NAME_LEN];
extern char StMapFile[NAME_LEN];
extern char CntyMapFile[NAME_LEN];
extern char VersionFile[NAME_LEN];
extern int XorLineWidth;
extern int CntyMapMagn;
extern int IntroHelpDesired;
extern char YourState[NAME_LEN];
extern char YourCounty[NAME_LEN];
extern int FindCounty;
extern int UseBstore;
extern int ConfirmQuit;
extern int CntyMapX, CntyMapY;
// Rank only the divisions that have a value of every statistic of the metric (key
// "fullcoverage=", off by default); the Options menu turns it on and off and remembers it.
extern int FullCoverage;
// The window's whole-number scale (key "windowscale="); 0, the default, is the largest that
// fits the display with room to spare.
extern int WindowScale;
extern unsigned char HighlightBorderColor, BorderColor;

// An installed copy's per-user configuration, in the per-user directory (its working
// directory): remembered settings and the user's own subjects, whose files are in
// User_data_dir there. It is read after the installed configuration.
extern const char User_config_name[9];
extern const char User_data_dir[7];
// The text the per-user configuration starts from.
extern const char *const User_config_start;

// Whether the configuration is an installed copy's (Home is the installed app directory).
bool installed_copy();

// Reads Home + "config.kvc", then for an installed copy the per-user configuration when there
// is one; stops the program on failure.
void configure();
// KVgenreader callback for the configuration; data points at the int section counter.
int config_reader(char *buffer, int status, void *data);

// out = dir + name + ext, as a path of at most 80 characters. 0 (out untouched) when the
// path would be longer.
int compose_path(char *out, const char *dir, const char *name, const char *ext = "");

// The path of the configuration file: Home + Config_name.
const char *config_path();

// The file of a data section with the extension ext (".twd", ".twb"), in its directory.
std::string section_path(const DataFileRec &rec, const char *ext);

// Writes "key value" into config.kvc in place of the key's line (or at its end), keeping
// every other line; an installed copy, whose configuration is never written, writes it
// into the per-user configuration (made when missing). The file is read, changed and
// written under the data directory's lock, which an import holds while it runs, so that
// neither loses what the other wrote. 1 done; 0 when the file cannot be read or written,
// with a warning in the error log and *error (when given) saying why in a user's words
// ("cannot write |config.kvc|: the disk is full").
int remember_setting(const char *key, const char *value, std::string *error = nullptr);

// Puts every configuration global back to its default.
void reset_config();
