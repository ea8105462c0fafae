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

// Reads Home + "config.kvc"; stops the program on failure.
void configure();
// KVgenreader callback for the configuration; data points at the int section counter.
int config_reader(char *buffer, int status, void *data);

// out = dir + name + ext, as a path of at most 80 characters. 0 (out untouched) when the
// path would be longer.
int compose_path(char *out, const char *dir, const char *name, const char *ext = "");

// The path of the configuration file: Home + Config_name.
const char *config_path();

// Writes "key value" into config.kvc in place of the key's line (or at its end), keeping
// every other line. 1 done; 0 for an installed copy, whose configuration is not written,
// and when the file cannot be read or written (with a warning in the error log).
int remember_setting(const char *key, const char *value);

// Puts every configuration global back to its default.
void reset_config();
