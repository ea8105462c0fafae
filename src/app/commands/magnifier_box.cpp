// Placeholder: the magnifier box at start-up and its magnification.
#include "app/commands/main_commands.h"
#include "app/commands/map_interaction.h"

void init_map_dragbox() {}
int find_user_cnty() { return 1; }
int change_cnty_map_magn(const char *, int, int, int) { return 1; }
