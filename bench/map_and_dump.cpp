// The maps of the bundled data set and a screen dump of them, as the program draws and saves
// them: the state map and the county map at magnification 8 decoded from their pictures and
// drawn into their fields (county unemployment 2009 in five classes), then the whole screen
// (the maps, a graph of the sorted values, titles) written as a GIF by our dump path and by
// giflib from the same framebuffer in the same run. Prints our GIF time and size as ratios
// to giflib's. With TW_BENCH_PNG=<directory> the drawn screen is also saved there as PNG
// and as our GIF, and the state map coloured by state as a second PNG.
#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/data/stats_db.h"
#include "app/startup.h"
#include "app/views/map_drawing.h"
#include "giflib_encoder.h"
#include "ratio_reporter.h"
#include "toolkit/command_table.h"
#include "toolkit/file_handle.h"
#include "toolkit/gif_writer.h"
#include "toolkit/log.h"
#include "toolkit/screen_dump.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const BenchInterface = R"(
(mapcol0 63 63 42)
(mapcol1 63 50 22)
(mapcol2 62 34 12)
(mapcol3 52 16 6)
(mapcol4 36 4 4)
(mapbrdrcolor 24 24 28)
(HighlightBdr 0 40 63)
(gpcolor 0 0 36)
ALIAS(notypecol lgray)
ALIAS(badpixcol peach)
REDRAWFUNC(NoRedraw)
WINDOW(root 0 0 640 480 black bluegray black 0 0 0)
WINDOW(Graph 0 28 640 214 black white black 1 0 0)
WINDOW(Map 0 244 640 206 black lgray black 1 0 0)
FIELD(StMap 8 12 300 178 white)
FIELD(CntyMap 316 12 316 178 white)
)";

int no_redraw(const char *, int, int, int) { return 1; }
const IntrFunction Commands[] = {{"NoRedraw", no_redraw}};

std::string Dir;
int StMapX, StMapY;

bool dump_ours(const char *path);

void fail(const char *what)
{
    std::fprintf(stderr, "map_and_dump: %s\n", what);
    std::exit(1);
}

void draw_state_map()
{
    KVsetcurrentnamedwindow("Map");
    draw_map(CNTY, 0, 0, 0, 0, 1, "StMap", 5000, HighlightSt, CCDBColor.data(), StMapFile);
}

void draw_county_map()
{
    KVsetcurrentnamedwindow("Map");
    draw_map(CNTY, static_cast<int>(MAP_SCALE * CntyMapX), static_cast<int>(MAP_SCALE * CntyMapY), 0, 0, CntyMapMagn,
             "CntyMap", HighlightCnty, 5000, CCDBColor.data(), CntyMapFile);
}

// A graph of the sorted county values as the graph view shows one: axes, ticks, labels, the
// curve and a drag bar.
void draw_graph()
{
    KVsetcurrentnamedwindow("Graph");
    std::vector<double> v;
    for (int i = 0; i < NumCounties; i++)
        if (CntyData[i] != MISSING) v.push_back(CntyData[i]);
    std::sort(v.begin(), v.end());
    const int x0 = 60, y0 = 20, x1 = 420, y1 = 180;
    KVsetcolor(KVconvertcolor("black"));
    KVsetfont(SMALL);
    KVwdrawline(x0, y0, x0, y1);
    KVwdrawline(x0, y1, x1, y1);
    char text[32];
    for (int t = 0; t <= 5; t++) {
        const int ty = y1 - t * (y1 - y0) / 5, tx = x0 + t * (x1 - x0) / 5;
        KVwdrawline(x0 - 4, ty, x0, ty);
        KVwdrawline(tx, y1, tx, y1 + 4);
        std::snprintf(text, sizeof text, "%.0f", v.front() + t * (v.back() - v.front()) / 5);
        KVwwritemsg(x0 - 30, ty + 4, text);
        std::snprintf(text, sizeof text, "%d", t * static_cast<int>(v.size()) / 5);
        KVwwritemsg(tx - 8, y1 + 16, text);
    }
    KVwwritemsg(x0, y0 - 6, "Unemployment rate, percent of labour force, 2009");
    KVsetcolor(KVconvertcolor("gpcolor"));
    int px = x0, py = y1;
    for (size_t i = 0; i < v.size(); i += 4) {
        const int x = x0 + static_cast<int>(i * (x1 - x0) / v.size());
        const int y = y1 - static_cast<int>((v[i] - v.front()) / (v.back() - v.front()) * (y1 - y0));
        KVwdrawline(px, py, x, y);
        px = x, py = y;
    }
    KVsetcolor(KVconvertcolor("mapcol4"));
    KVwfillrect(250, y0, 3, y1 - y0);
    KVsetcolor(KVconvertcolor("black"));
    for (int i = 0; i < 10; i++) {
        std::snprintf(text, sizeof text, "County %d, XX", i * 311);
        KVwwritemsg(440, 30 + 16 * i, text);
    }
}

void draw_screen()
{
    KVdrawnamedwindow("root", NOBSTORE, 0);
    KVsetcurrentnamedwindow("root");
    KVsetcolor(KVconvertcolor("white"));
    KVsetfont(LARGE);
    KVwwritemsg(12, 20, "Tarnwick: unemployment rate by county, 2009");
    KVdrawnamedwindow("Graph", NOBSTORE, 0);
    draw_graph();
    KVdrawnamedwindow("Map", NOBSTORE, 0);
    draw_state_map();
    draw_county_map();
    KVsetcurrentnamedwindow("Map");
    draw_map_dragbox(StMapX, StMapY);
}

// Loads the bundled data (through a link, so the data path stays short), maps one statistic
// and draws the screen.
void setup(const std::string &source)
{
    std::filesystem::create_directory_symlink(source + "/data/dbase", Dir + "/dbase");
    std::ifstream in(source + "/data/app/config.kvc");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "datapath= ../dbase/";
    const size_t at = config.find(from);
    if (at == std::string::npos) fail("no data path in config.kvc");
    config.replace(at, from.size(), "datapath= dbase/");
    std::ofstream(Dir + "/config.kvc") << config;
    std::ofstream(Dir + "/bench.inf") << BenchInterface;
    if (chdir(Dir.c_str()) != 0) fail("cannot enter the temporary directory");

    start_data();
    int stat = -1;
    for (int s = 0; s < Stats.numstats; s++)
        if (std::string(Stats.list[s].slabel) == "Unemployment_rate") stat = s;
    // Read before the interface exists, so that no progress window is drawn; the states'
    // values only serve the PNG of the state map.
    if (stat < 0 || !get_pick_data(STATE, stat, StData.data()) || !get_pick_data(CNTY, stat, CntyData.data()))
        fail("no unemployment rate");

    KVregistercommands(Commands, 1);
    KVinterfaceinit("bench", "bench.inf", NOBSTORE, "w", 16, 0, nullptr);
    set_color_resolver(KVconvertcolor);
    convertdata(CNTY, CntyData.data(), 0);
    HighlightBorderColor = static_cast<unsigned char>(KVconvertcolor("HighlightBdr"));
    BorderColor = static_cast<unsigned char>(KVconvertcolor("mapbrdrcolor"));

    // The magnifier box around Washington, DC, on the state map; the county in it highlighted.
    int cwd, cht;
    KVgetfieldrect("StMap", &StMapX, &StMapY, nullptr, nullptr, nullptr);
    KVgetfieldrect("CntyMap", nullptr, nullptr, &cwd, &cht, nullptr);
    CntyMapMagn = 8;
    for (int i = 0; i < NumCounties; i++)
        if (County[i].fips == 11001) HighlightCnty = static_cast<int16_t>(i);
    HighlightSt = 24;  // Maryland
    draw_screen();  // the first drawing records the county anchors
    const Countyrec &dc = County[HighlightCnty];
    compute_map_dragbox(dc.map_x, dc.map_y, CntyMapMagn, MAP_SCALE, 300, 178, cwd, cht, &CntyMapX, &CntyMapY, &CntyMapWd,
                        &CntyMapHt);
    draw_screen();
}

// The screen as drawn, and the state map coloured by the states' own values.
void save_pngs(const std::string &dir)
{
    KVPsave_png((dir + "/map_screen.png").c_str());
    dump_ours((dir + "/map_screen.gif").c_str());
    int stat = -1;
    for (int s = 0; s < Stats.numstats; s++)
        if (std::string(Stats.list[s].slabel) == "Unemployment_rate") stat = s;
    const std::vector<unsigned char> county_colours = CCDBColor;
    const double lo = MinCCDBData, hi = MaxCCDBData;
    MinCCDBData = Stats.list[stat].stmin;
    MaxCCDBData = Stats.list[stat].stmax;
    convertdata(STATE, StData.data(), 0);
    KVsetcurrentnamedwindow("Map");
    draw_map(STATE, 0, 0, 0, 0, 1, "StMap", 5000, HighlightSt, CCDBColor.data(), StMapFile);
    KVPsave_png((dir + "/map_states.png").c_str());
    CCDBColor = county_colours;
    MinCCDBData = lo;
    MaxCCDBData = hi;
    draw_screen();
    dump_ours("/dev/null");
}

void BM_DrawStateMap(benchmark::State &state)
{
    for (auto _ : state) draw_state_map();
}
BENCHMARK(BM_DrawStateMap)->Unit(benchmark::kMillisecond);

void BM_DrawCountyMapMagnified8(benchmark::State &state)
{
    for (auto _ : state) draw_county_map();
}
BENCHMARK(BM_DrawCountyMapMagnified8)->Unit(benchmark::kMillisecond);

bool dump_ours(const char *path)
{
    FileHandle out = open_file(path, "wb");
    if (GIF_Create(out.get(), 640, 480, 16, 6) != KVGIF_OK) return false;
    return KVPscreen_to_gif() == 1;
}

#ifdef TW_HAVE_GIFLIB
// The same framebuffer rows, read through the platform as our dump reads them.
bool dump_giflib(const char *path)
{
    return tw_bench::giflib_encode(path, Interface_Palette, [](int y, unsigned char *buf) { return KVPget_row(y, buf); });
}
#endif

// Encoding to /dev/null: creating files costs more than encoding on some file systems.
void BM_TarnwickGifDump(benchmark::State &state)
{
    for (auto _ : state)
        if (!dump_ours("/dev/null")) state.SkipWithError("our GIF dump failed");
}
BENCHMARK(BM_TarnwickGifDump)->Unit(benchmark::kMillisecond);

#ifdef TW_HAVE_GIFLIB
void BM_GiflibDump(benchmark::State &state)
{
    for (auto _ : state)
        if (!dump_giflib("/dev/null")) state.SkipWithError("giflib failed");
}
BENCHMARK(BM_GiflibDump)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("TARNWICK_HEADLESS", "1", 1);
    char tmpl[] = "/tmp/tw-map-XXXXXX";
    const char *d = mkdtemp(tmpl);
    if (!d) return 1;
    Dir = d;
    const std::string source = TW_SOURCE_DIR;
    setup(source);

    // One dump first: its progress marks stay (the redraw function does nothing), so every
    // measured dump and giflib see the same screen.
    dump_ours("/dev/null");
    if (const char *png = std::getenv("TW_BENCH_PNG")) save_pngs(png);
    dump_ours("size-ours.gif");
#ifdef TW_HAVE_GIFLIB
    dump_giflib("size-giflib.gif");
#endif
    const double ours_bytes = tw_bench::file_size("size-ours.gif"), giflib_bytes = tw_bench::file_size("size-giflib.gif");

    tw_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nscreen GIF size: ours %.0f bytes", ours_bytes);
    if (giflib_bytes > 0) std::printf(", giflib %.0f bytes, ratio %.4f", giflib_bytes, ours_bytes / giflib_bytes);
    std::printf("\n");
    reporter.print_ratio("BM_TarnwickGifDump", "BM_GiflibDump", "screen GIF time ours / giflib");
    KVreset_toolkit();
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(Dir, ec);
    return 0;
}
