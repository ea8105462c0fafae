// The magnifier box on the state map: its size and place at start-up, the user's own
// county, and the magnification of the county map.
#include "app/commands/app_state.h"
#include "app/commands/main_commands.h"
#include "app/commands/map_interaction.h"
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/views/map_drawing.h"
#include "app/views/pick_window.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <cstdio>

namespace {

// t rounded as the box sizes are: the integer part, one more when the fraction is over 0.5.
int box_size(int field_size)
{
    float t = static_cast<float>(field_size) / (static_cast<float>(CntyMapMagn) * MAP_SCALE);
    int whole = static_cast<int>(t);
    return t - static_cast<float>(whole) > 0.5f ? whole + 1 : whole;
}

}  // namespace

void init_map_dragbox()
{
    int cwd = 0, cht = 0, swd = 0, sht = 0;
    KVgetfieldrect("CntyMap", nullptr, nullptr, &cwd, &cht, nullptr);
    KVgetfieldrect("StMap", nullptr, nullptr, &swd, &sht, nullptr);
    CntyMapWd = box_size(cwd);
    CntyMapHt = box_size(cht);
    // The box's corner is relative to the state map's origin, so the centre is too.
    if (CntyMapX < 0 || CntyMapY < 0) {
        CntyMapX = swd / 2 - CntyMapWd / 2;
        CntyMapY = sht / 2 - CntyMapHt / 2;
    }
}

int find_user_cnty()
{
    if (YourCounty[0] && YourState[0]) {
        char wanted[2 * NAME_LEN + 4];
        std::snprintf(wanted, sizeof wanted, "%s, %s", YourCounty, YourState);
        for (int i = 0; i < NumCounties; i++) {
            char name[NAME_LEN] = "";
            division_name(name, i, CNTY);
            if (KVstricmp(name, wanted) != 0) continue;
            if (KVstricmp(State[County[i].fips / 1000].abbrev, YourState) != 0) continue;
            KVelog(0, "Found %s County (#%d) for magnifier box\n", YourCounty, i);
            UserCnty = static_cast<int16_t>(i);
            HighlightCnty = static_cast<int16_t>(i);
            return 1;
        }
    }
    KVelog(0, "Can't find %s County, %s for magnifier box\n", YourCounty, YourState);
    return 1;
}

int change_cnty_map_magn(const char *item, int, int, int)
{
    if (item && KVstricmp(item, "Mag") == 0) {
        if (CntyMapMagn <= 1) return 1;  // already at the end of the range
        if (CntyMapMagn == 8) KVenablemenuitem("Prefs", "Shr");
        CntyMapMagn--;
        if (CntyMapMagn <= 1) KVdisablemenuitem("Prefs", "Mag");
    } else {
        if (CntyMapMagn >= 8) return 1;
        if (CntyMapMagn == 1) KVenablemenuitem("Prefs", "Mag");
        CntyMapMagn++;
        if (CntyMapMagn >= 8) KVdisablemenuitem("Prefs", "Shr");
    }
    const bool active = window_shown("Map");
    int sx, sy, swd, sht, cwd, cht;
    KVgetfieldrect("StMap", &sx, &sy, &swd, &sht, nullptr);
    KVgetfieldrect("CntyMap", nullptr, nullptr, &cwd, &cht, nullptr);
    if (active) {
        KVsetcurrentnamedwindow("Map");
        KVsetlinesize(XorLineWidth);
        draw_map_dragbox(sx, sy);
    }
    compute_map_dragbox(CntyMapX + CntyMapWd / 2, CntyMapY + CntyMapHt / 2, CntyMapMagn, MAP_SCALE,
                        swd, sht, cwd, cht, &CntyMapX, &CntyMapY, &CntyMapWd, &CntyMapHt);
    if (!active) return 1;
    KVsetlinesize(XorLineWidth);
    draw_map_dragbox(sx, sy);
    return draw_county_map();
}
