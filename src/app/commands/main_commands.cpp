// Placeholder: the menus' small commands.
#include "app/commands/main_commands.h"

int menu(const char *, int, int, int) { return 1; }
int maincmd(const char *, int, int, int) { return 1; }
int file_help(const char *, int, int, int) { return 1; }
int data_help(const char *, int, int, int) { return 1; }
int view_help(const char *, int, int, int) { return 1; }
int pref_help(const char *, int, int, int) { return 1; }
int versioncmd(const char *, int, int, int) { return 1; }
int helpnext(const char *, int, int, int) { return 1; }
int helpprev(const char *, int, int, int) { return 1; }
int helpdone(const char *, int, int, int) { return 1; }
int okay(const char *, int, int, int) { return 1; }
int graph_done(const char *, int, int, int) { return 1; }
int info(const char *, int, int, int) { return 1; }
int quit(const char *, int, int, int) { return 1; }
int no_op(const char *, int, int, int) { return 1; }
int confirmquit(const char *, int, int, int) { return 1; }
int doquit(const char *, int, int, int) { return 1; }
int cancelquit(const char *, int, int, int) { return 1; }
int confirmdump(const char *, int, int, int) { return 1; }
int set_format(const char *, int, int, int) { return 1; }
int dumpscreen(const char *, int, int, int) { return 1; }
int canceldump(const char *, int, int, int) { return 1; }
int key_func(const char *, int, int, int) { return 1; }
int sborder(const char *, int, int, int) { return 1; }
int dbthickness(const char *, int, int, int) { return 1; }
int rank_vs_val(const char *, int, int, int) { return 1; }
int set_graph_style(const char *, int, int, int) { return 1; }
int do_intro(const char *, int, int, int) { return 1; }
int draw_state_map() { return 1; }
int draw_county_map() { return 1; }
void show_dump_format() {}
