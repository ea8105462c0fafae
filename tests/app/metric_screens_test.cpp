// The user's metric on the screen, on the bundled data and the shipped interface file: the
// set-rank window with its dials, "Done" and cancel, the scores on the maps, and the
// spreadsheet with its ring of rows, its scrolling and its sorts.
#include "program_session.h"
#include "test_support.h"

#include "app/commands/pick_states.h"
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/on_show.h"
#include "app/data/stats_db.h"
#include "app/views/graph_view.h"
#include "app/views/pick_window.h"
#include "app/views/scroll_bars.h"
#include "app/views/set_rank.h"
#include "app/views/spreadsheet.h"
#include "app/views/view_layout.h"
#include "toolkit/lists.h"
#include "toolkit/toolkit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace tw_session;

namespace {

int stat_index(const char *slabel)
{
    for (int i = 0; i < Stats.numstats; i++)
        if (std::strcmp(Stats.list[i].slabel, slabel) == 0) return i;
    ADD_FAILURE() << "no statistic " << slabel;
    return 0;
}

int item_status(const char *menu, const char *item)
{
    int m = getname(Popups, InfState.numpopups, menu, "popup");
    int i = KVgetmenuitemnum(menu, item);
    return Popups[m].item[i].active;
}

// Screen position of a point relative to a drag area of "SetRank" or "SpreadSheet".
struct Pt {
    int x, y;
};
Pt at(const char *win, const char *area, int relx, int rely)
{
    int wx, wy, ax, ay;
    KVgetwindowspecs(win, &wx, &wy, nullptr, nullptr, nullptr);
    KVgetdragareaspecs(win, area, &ax, &ay, nullptr, nullptr, nullptr, nullptr);
    return {wx + ax + relx, wy + ay + rely};
}

std::string click(Pt p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

bool button_enabled(const char *win, const char *name)
{
    int status = 0;
    KVgetbuttonspecs(win, name, nullptr, nullptr, nullptr, nullptr, &status);
    return status == ENABLED;
}

// Screen centre of a button.
Pt button_centre(const char *win, const char *name)
{
    int wx, wy, x, y, wd, ht;
    KVgetwindowspecs(win, &wx, &wy, nullptr, nullptr, nullptr);
    KVgetbuttonspecs(win, name, &x, &y, &wd, &ht, nullptr);
    return {wx + x + wd / 2, wy + y + ht / 2};
}

// Screen point on digit box `digit` of a dial, upper or lower half.
Pt dial_point(const char *type, int slot, int digit, bool upper, int precision, int width,
              double max, double min)
{
    std::string area = type + std::to_string(slot);
    int wd = 0, ht = 0;
    KVgetdragareaspecs("SetRank", area.c_str(), nullptr, nullptr, &wd, &ht, nullptr, nullptr);
    for (int x = 0; x < wd; x++) {
        int n = 0;
        if (odometer_digit_at(type, slot, precision, width, max, min, x, &n) == digit)
            return at("SetRank", area.c_str(), x + 3, upper ? 3 : ht - 3);
    }
    ADD_FAILURE() << "no digit " << digit << " on " << area;
    return {0, 0};
}

// The weighted mean distance of the design notes, from the raw database values.
std::vector<double> independent_scores(division d)
{
    const int n = d == STATE ? NUM_STATE_SLOTS : NumCounties;
    std::vector<double> sum(n, 0.0), wsum(n, 0.0);
    std::vector<bool> out(n, false);
    double wmax = 0;
    for (int k = 0; k < RankRec->n; k++) wmax = std::max(wmax, RankRec->stats[k].weight);
    for (int k = 0; k < RankRec->n; k++) {
        const RankStatT &r = RankRec->stats[k];
        const StatNameRec &s = Stats.list[r.stat];
        double mn = d == STATE ? s.stmin : s.cntymin, mx = d == STATE ? s.stmax : s.cntymax;
        double lo = mn + (mx - mn) * r.min, hi = mn + (mx - mn) * r.max;
        double far = std::max(hi - r.target, r.target - lo);
        std::vector<int32_t> raw;
        EXPECT_TRUE(read_stat_column(d, r.stat, DB_READ_PICK, nullptr, raw));
        for (int i = 0; i < n; i++) {
            if (raw[i] == DB_MISSING_CODE) continue;
            double v = raw[i] * 0.01;
            if (v < lo || v > hi) {
                out[i] = true;
                continue;
            }
            double w = r.weight / wmax;
            sum[i] += w * std::fabs(r.target - v) / far;
            wsum[i] += w;
        }
    }
    std::vector<double> score(n, MISSING);
    for (int i = 0; i < n; i++)
        if (!out[i] && wsum[i] > 0) score[i] = 1000 * sum[i] / wsum[i];
    return score;
}

class MetricScreens : public tw_test::TempDirTest {
protected:
    void TearDown() override
    {
        stop();
        tw_test::TempDirTest::TearDown();
    }
    void begin(bool copy_dbase = false)
    {
        app_ = lay_out(dir_ + "/tree", {}, copy_dbase);
        start(app_);
    }
    // What the pick window hands over on "Done" for a metric: the statistics with their
    // means as targets and weight 100, then the set-rank window.
    void open_metric(division d, const std::vector<int> &stats)
    {
        NewDivType = d;
        initRankRec(RankRec->picks, &RankRec->pick_n);
        for (size_t k = 0; k < stats.size(); k++) {
            RankStatT &r = RankRec->picks[k];
            const StatNameRec &s = Stats.list[stats[k]];
            r.stat = stats[k];
            r.target = d == CNTY ? s.cntymean : s.stmean;
            r.weight = 100.0;
            r.min = 0.0;
            r.max = 1.0;
        }
        RankRec->pick_n = static_cast<int>(stats.size());
        RankRec->new_stats = RankRec->picks;
        RankRec->new_n = RankRec->pick_n;
        DivType = d;
        setranks(DivType, 21);
    }
    void done() { run(click(button_centre("SetRank", "Done"))); }
    std::string app_;
};

// ---- the whole road for counties ----------------------------------------------------------

TEST_F(MetricScreens, CountyMetricFromDialsToMapsAndSpreadsheet)
{
    begin();
    const int unemp = stat_index("Unemployment_rate"), lf = stat_index("Labour_force"),
              inc = stat_index("Income_1980");
    open_metric(CNTY, {unemp, lf, inc});
    EXPECT_STREQ(UpperWin, "SetRank");
    EXPECT_STREQ(ViewPair, "RaMa");
    EXPECT_TRUE(button_enabled("SetRank", "Done"));  // the statistics differ from the metric in force
    save_png(dir_ + "/setrank3.png");

    const StatNameRec &u = Stats.list[unemp];
    RankStatT &t0 = RankRec->new_stats[0];
    // Unemployment 1.20 .. 30.10: four boxes (tens, units, tenths, hundredths).
    const double before = t0.target;
    run(click(dial_point("ValOdom", 0, 1, true, 2, 12, u.cntymax, u.cntymin)));
    EXPECT_NEAR(t0.target, before + 1, 1e-9);
    run(click(dial_point("ValOdom", 0, 3, false, 2, 12, u.cntymax, u.cntymin)));
    EXPECT_NEAR(t0.target, before + 1 - 0.01, 1e-9);
    // Up to the top: the step stops at the maximum, the next one rings the bell.
    const int bells = KVPbell_count();
    for (int i = 0; i < 4; i++) run(click(dial_point("ValOdom", 0, 0, true, 2, 12, u.cntymax, u.cntymin)));
    EXPECT_DOUBLE_EQ(t0.target, u.cntymax);
    EXPECT_EQ(KVPbell_count(), bells + 1);

    // The Mean box of slot 1 puts the target back on the mean.
    RankRec->new_stats[1].target = Stats.list[lf].cntymin;
    int mean_x = -1;
    for (int x = 0; x < 300 && mean_x < 0; x++)
        if (rank_var_vals(1, 0, x, 4) == 2) mean_x = x;
    ASSERT_GE(mean_x, 0);
    run(click(at("SetRank", "ValsLbl1", mean_x + 2, 4)));
    EXPECT_DOUBLE_EQ(RankRec->new_stats[1].target, Stats.list[lf].cntymean);

    // The weight of slot 2 down to 0; lower still rings the bell.
    run(click(dial_point("WgtOdom", 2, 0, false, 0, 3, 100, 0)));
    EXPECT_EQ(RankRec->new_stats[2].weight, 0.0);
    run(click(dial_point("WgtOdom", 2, 2, false, 0, 3, 100, 0)));
    EXPECT_EQ(KVPbell_count(), bells + 2);
    save_png(dir_ + "/setrank3_edited.png");

    done();
    EXPECT_EQ(ProgramState, 2);
    EXPECT_EQ(RankRec->n, 3);
    EXPECT_EQ(RankRec->stats[0].target, u.cntymax);
    EXPECT_FALSE(button_enabled("SetRank", "Done"));
    for (const char *item : {"GrMa", "GrSp", "SpMa", "RaSp", "RaGr"})
        EXPECT_EQ(item_status("View", item), ENABLED) << item;
    EXPECT_EQ(item_status("View", "RaMa"), DISABLED);

    // Scores: the weighted mean distance, the weight-0 statistic not counting.
    std::vector<double> want = independent_scores(CNTY);
    for (int i : {0, 1, 100, 1500, NumCounties - 1}) {
        if (want[i] == MISSING)
            EXPECT_EQ(CntyData[i], MISSING) << i;
        else
            EXPECT_NEAR(CntyData[i], want[i], 1e-6) << i;
    }
    // The maps: every county coloured by its score class.
    for (int i = 0; i < NumCounties; i += 97) {
        int cls = color_class(CNTY, i, CntyData[i], MaxCCDBData - MinCCDBData, true);
        int want_col = cls < 0 ? KVconvertcolor("White")
                               : KVconvertcolor(("MapCol" + std::to_string(cls)).c_str());
        EXPECT_EQ(CCDBColor[i], want_col) << i;
    }

    // The spreadsheet: every county, best score first.
    set_views("SpMa", 0);
    EXPECT_EQ(ListRecs[4].n_items, 3142);
    EXPECT_EQ(ListRecs[5].n_items, 3142);
    double prev = -1;
    for (int r = 0; r < NumCounties; r++) {
        double sc = CntyData[spread_division(r)];
        if (sc == MISSING) continue;
        EXPECT_GE(sc, prev) << r;
        prev = sc;
    }
    save_png(dir_ + "/spread.png");
}

}  // namespace

namespace {

// The values of the metric's statistics for the division in spreadsheet row r, read
// straight from the database files.
std::vector<double> direct_row(int r)
{
    std::vector<double> out;
    int div = spread_division(r);
    int row = DivType == STATE ? state_row(div) : div;
    for (int k = 0; k < RankRec->n; k++) {
        const StatNameRec &s = Stats.list[RankRec->stats[k].stat];
        const DataFileRec &f = DataFileList.file_recs[s.file_n];
        std::string path = std::string(DataPath) + f.name + ".twb";
        FILE *fp = std::fopen(path.c_str(), "rb");
        int32_t v = 0;
        std::fseek(fp, 4L * (static_cast<long>(f.n_stats) * row + s.stat_n), SEEK_SET);
        EXPECT_EQ(std::fread(&v, 4, 1, fp), 1u);
        std::fclose(fp);
        out.push_back(db_value(v));
    }
    return out;
}

void expect_states_only()
{
    std::vector<bool> seen(NUM_STATE_SLOTS, false);
    for (int r = 0; r < ListRecs[5].n_items; r++) {
        int s = spread_division(r);
        ASSERT_GE(s, 0);
        ASSERT_LT(s, NUM_STATE_SLOTS);
        EXPECT_NE(State[s].abbrev[0], '\0') << "row " << r << " is slot " << s;
        EXPECT_FALSE(seen[s]);
        seen[s] = true;
    }
}

// Without backing store the progress window of the ranking leaves no trace: after the dials'
// Done the screen is what a full redraw draws.
TEST_F(MetricScreens, WithoutBackingStoreDoneLeavesNoProgressWindow)
{
    SessionOptions opt;
    opt.config_lines = {"introhelpdesired= false", "bstore= false"};
    start(lay_out(dir_ + "/tree", opt));
    open_metric(CNTY, {stat_index("Unemployment_rate"), stat_index("Income_1980")});
    done();
    ASSERT_EQ(ProgramState, 2);
    ASSERT_FALSE(shown("CalcStatus"));
    const std::vector<unsigned char> ranked = screen();
    redraw_all();
    EXPECT_TRUE(screen() == ranked);
}

TEST_F(MetricScreens, StateMetricListsTheFiftyOneStatesInBothOrders)
{
    begin();
    const int inc = stat_index("Med_income_2015"), unemp = stat_index("Unemployment_rate");
    open_metric(STATE, {inc, unemp});
    done();
    EXPECT_EQ(DivType, STATE);
    set_views("SpMa", 0);
    ASSERT_EQ(ListRecs[5].n_items, 51);
    expect_states_only();
    std::vector<double> want = independent_scores(STATE);
    double prev = -1;
    for (int r = 0; r < 51; r++) {
        int s = spread_division(r);
        EXPECT_NEAR(StData[s], want[s], 1e-6) << State[s].name;
        if (StData[s] != MISSING) {
            EXPECT_GE(StData[s], prev);
            prev = StData[s];
        }
    }
    EXPECT_STREQ(spread_name_label(0), ("(1)  " + std::string(State[spread_division(0)].name)).c_str());

    // Sort by closeness to the unemployment target: closest first, still only states.
    Pt cell = at("SpreadSheet", "UserStats", 152 + 2 * 50 + 10, 8);
    run(click(cell));
    EXPECT_EQ(target_sort_column(), 2);
    expect_states_only();
    const double target = RankRec->stats[1].target;
    double prev_d = -1;
    for (int r = 0; r < 51; r++) {
        std::vector<double> v = direct_row(r);
        EXPECT_EQ(element(&SpreadData, r, 1), v[1]) << r;
        if (v[1] == MISSING) continue;
        double d = std::fabs(v[1] - target);
        EXPECT_GE(d, prev_d) << r;
        prev_d = d;
    }
    // The scores stay with their states.
    for (int r = 0; r < 51; r++) EXPECT_NEAR(StData[spread_division(r)], want[spread_division(r)], 1e-6);
    save_png(dir_ + "/spread_states.png");

    // "Desired Values:" puts the order by score back.
    run(click(at("SpreadSheet", "UserStats", 20, 8)));
    EXPECT_EQ(target_sort_column(), -1);
    expect_states_only();
    EXPECT_NEAR(StData[spread_division(0)], *std::min_element(want.begin(), want.end(), [](double a, double b) {
        return (a == MISSING ? 1e300 : a) < (b == MISSING ? 1e300 : b);
    }), 1e-6);
}

TEST_F(MetricScreens, CountySortByTargetPutsTheClosestValuesFirst)
{
    begin();
    const int unemp = stat_index("Unemployment_rate"), inc = stat_index("Income_1980");
    open_metric(CNTY, {unemp, inc});
    done();
    set_views("GrSp", 0);
    run(click(at("SpreadSheet", "UserStats", 152 + 1 * 50 + 10, 8)));
    ASSERT_EQ(target_sort_column(), 1);
    EXPECT_EQ(ListRecs[5].n_items, 3142);
    const double target = RankRec->stats[0].target;
    std::vector<int32_t> raw;
    ASSERT_TRUE(read_stat_column(CNTY, unemp, DB_READ_PICK, nullptr, raw));
    double prev = -1;
    bool missing_seen = false;
    for (int r = 0; r < NumCounties; r++) {
        double v = db_value(raw[spread_division(r)]);
        if (v == MISSING) {
            missing_seen = true;  // no value: after every county that has one
            continue;
        }
        EXPECT_FALSE(missing_seen) << r;
        double d = std::fabs(v - target);
        EXPECT_GE(d, prev) << r;
        prev = d;
    }
    // Clicking the sort column again changes nothing.
    std::vector<int> order = RankCounties;
    run(click(at("SpreadSheet", "UserStats", 152 + 1 * 50 + 20, 8)));
    EXPECT_EQ(order, RankCounties);
}

// A counting source of rows for the ring: row v holds v + 0.5 in every column.
int Loads = 0;
std::vector<int> Loaded;
void counting_row(double *row, int16_t v)
{
    Loads++;
    Loaded.push_back(v);
    row[0] = v + 0.5;
    row[1] = -v;
}

TEST(SpreadRing, LoadsOnlyTheRowsItLacks)
{
    Virt2DArrayT a;
    Loads = 0;
    init_virt_array(&a, 30, 2, 10, 3142, counting_row);
    EXPECT_EQ(Loads, 30);
    struct Case {
        int ask, top, btm, loads;
    } cases[] = {
        {100, 90, 119, 30},   // a jump reloads everything
        {5, 0, 29, 30},       // near the start the window starts at 0
        {30, 20, 49, 20},     // a move down loads only the new rows
        {15, 5, 34, 15},      // a move up likewise
        {3141, 3112, 3141, 30},  // the last rows
    };
    for (const Case &c : cases) {
        Loads = 0;
        EXPECT_EQ(element(&a, c.ask, 0), c.ask + 0.5);
        EXPECT_EQ(a.top_virt_row, c.top) << c.ask;
        EXPECT_EQ(a.btm_virt_row, c.btm) << c.ask;
        EXPECT_EQ(Loads, c.loads) << c.ask;
        for (int v = c.top; v <= c.btm; v++) {
            EXPECT_TRUE(row_in_mem(&a, v));
            EXPECT_EQ(a.data[get_phys_index(&a, v)][1], -v) << v;
        }
    }
    EXPECT_EQ(get_phys_index(&a, 0), -1);
    EXPECT_EQ(element(&a, -1, 0), MISSING);
    EXPECT_EQ(element(&a, 3142, 0), MISSING);
    EXPECT_EQ(element(&a, 3141, 2), MISSING);
    // Fewer rows than the ring holds.
    init_virt_array(&a, 30, 2, 10, 12, counting_row);
    for (int v = 11; v >= 0; v--) EXPECT_EQ(element(&a, v, 0), v + 0.5);
}

TEST_F(MetricScreens, RingMatchesADirectReadAtEveryScrollPosition)
{
    begin();
    open_metric(CNTY, {stat_index("Unemployment_rate"), stat_index("Area_sq_mi"),
                       stat_index("Turnout_1980")});
    done();
    set_views("SpMa", 0);
    KVsetcurrentnamedwindow("SpreadSheet");
    auto check_page = [&](int page) {
        ListRecs[4].curr_page = ListRecs[5].curr_page = page;
        KVlistpage(ListRecs[5].handle, page);  // what a scroll draws
        for (int r = page - 1; r < page + 9 && r < NumCounties; r++) {
            std::vector<double> v = direct_row(r);
            for (int k = 0; k < 3; k++) ASSERT_EQ(element(&SpreadData, r, k), v[k]) << r << " " << k;
        }
    };
    for (int page = 1; page <= NumCounties - 9; page += 7) check_page(page);
    for (int page = NumCounties - 9; page >= 1; page -= 10) check_page(page);
    for (int page : {1500, 3, 3133, 40, 41, 39}) check_page(page);
}

// The road a user takes: "Rank counties my way..." from the Counties menu, three statistics
// from two subjects in the pick window, Done, the dials, Done.
TEST_F(MetricScreens, RankingFromTheCountiesMenuThroughThePickWindow)
{
    begin();
    auto item = [](const char *area, int k) {
        int wx, wy, ax, ay, lx, ly, lht;
        KVgetwindowspecs("PickList", &wx, &wy, nullptr, nullptr, nullptr);
        KVgetdragareaspecs("PickList", area, &ax, &ay, nullptr, nullptr, nullptr, nullptr);
        KVgetfieldrect(area[8] == '1' ? "PickLab1" : "PickLab2", &lx, &ly, nullptr, &lht, nullptr);
        return "click " + std::to_string(wx + ax + lx + 20) + " " +
               std::to_string(wy + ay + ly + lht * k + lht / 2) + "\n";
    };
    run(choose_item("Cnty", "Rank"));
    ASSERT_TRUE(shown("PickList"));
    run(item("PickRect1", 1) + item("PickRect2", 0) + item("PickRect2", 1));
    run(item("PickRect1", 2) + item("PickRect2", 0));
    EXPECT_EQ(RankRec->pick_n, 3);
    run(click_button("PickList", "Done"));
    ASSERT_TRUE(shown("SetRank"));
    EXPECT_EQ(RankRec->new_n, 3);
    EXPECT_STREQ(ViewPair, "RaMa");
    done();
    EXPECT_EQ(ProgramState, 2);
    EXPECT_EQ(DivType, CNTY);
    EXPECT_EQ(RankRec->n, 3);
    for (const char *pair : {"GrMa", "GrSp", "SpMa", "RaSp", "RaGr"})
        EXPECT_EQ(item_status("View", pair), ENABLED) << pair;
    EXPECT_EQ(item_status("View", "RaMa"), DISABLED);
    run(choose_item("View", "GrSp"));
    EXPECT_EQ(ListRecs[4].n_items, NumCounties);
    EXPECT_EQ(ListRecs[3].n_items, NumCounties);
}

// The spreadsheet moved by its buttons, a click in the trough and the thumb dragged to both
// ends: the names and the grid stay in step and show what the databases hold.
TEST_F(MetricScreens, SpreadsheetScrollsWithButtonsTroughAndThumb)
{
    begin();
    open_metric(CNTY, {stat_index("Unemployment_rate"), stat_index("Area_sq_mi")});
    done();
    set_views("SpMa", 0);
    auto page = [] { return ListRecs[4].curr_page; };
    auto in_step = [&] {
        EXPECT_EQ(ListRecs[5].curr_page, page());
        for (int r = page() - 1; r < page() + 9; r++) {
            std::vector<double> v = direct_row(r);
            for (int k = 0; k < 2; k++) EXPECT_EQ(element(&SpreadData, r, k), v[k]) << r;
        }
    };
    int wx, wy, tx, ty, twd, tht;
    KVgetwindowspecs("SpreadSheet", &wx, &wy, nullptr, nullptr, nullptr);
    KVgetdragareaspecs("SpreadSheet", "ScrollBar4", &tx, &ty, &twd, &tht, nullptr, nullptr);
    const int x = wx + tx + twd / 2, top = wy + ty;
    const ThumbButtonRec &thumb = ThumbButtonRecs[4];

    run(click_button("SpreadSheet", "Next4"));
    EXPECT_EQ(page(), 2);
    run("click " + std::to_string(x) + " " + std::to_string(top + tht - 2) + "\n");
    EXPECT_EQ(page(), 12);
    in_step();

    // The thumb dragged past the bottom of the trough: the last page.
    int y = top + thumb.position + thumb.height / 2;
    run("press " + std::to_string(x) + " " + std::to_string(y) + "\nmove " + std::to_string(x) + " " +
        std::to_string(y + 20) + "\nmove " + std::to_string(x) + " " + std::to_string(top + tht + 30) +
        "\nrelease " + std::to_string(x) + " " + std::to_string(top + tht + 30) + "\n");
    EXPECT_EQ(page(), NumCounties - 9);
    EXPECT_FALSE(button_enabled("SpreadSheet", "Next4"));
    EXPECT_EQ(thumb.position, thumb.range);
    in_step();

    run(click_button("SpreadSheet", "Prev4"));
    EXPECT_EQ(page(), NumCounties - 10);
    // And back to the top.
    y = top + thumb.position + thumb.height / 2;
    run("press " + std::to_string(x) + " " + std::to_string(y) + "\nmove " + std::to_string(x) + " " +
        std::to_string(y - 20) + "\nmove " + std::to_string(x) + " " + std::to_string(top - 30) +
        "\nrelease " + std::to_string(x) + " " + std::to_string(top - 30) + "\n");
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(button_enabled("SpreadSheet", "Prev4"));
    EXPECT_EQ(thumb.position, 0);
    in_step();
}

}  // namespace

namespace {

// A county picked in one view of a pair is shown by the other: the map highlights it, the
// graph's list and the spreadsheet mark its row. Beside the dials nothing else moves.
TEST_F(MetricScreens, ADivisionPickedInOneViewIsShownInTheOtherOfThePair)
{
    begin();
    // A statistic mapped first, as in a session: the maps answer clicks from then on.
    NewDivType = CNTY;
    ListRecs[LIST_RIGHT].item_picked = stat_index("Unemployment_rate");
    ASSERT_EQ(do_map(), 1);
    open_metric(CNTY, {stat_index("Unemployment_rate"), stat_index("Labour_force")});
    done();
    enum Source { GRAPH_ROW, SPREAD_ROW, MAP_CLICK };
    enum Shown { ON_MAP, ON_GRAPH, ON_SPREAD, NOWHERE };
    struct Case {
        const char *pair;
        Source from;
        Shown to;
    };
    const Case cases[] = {
        {"GrMa", GRAPH_ROW, ON_MAP},    {"GrMa", MAP_CLICK, ON_GRAPH},
        {"GrSp", GRAPH_ROW, ON_SPREAD}, {"GrSp", SPREAD_ROW, ON_GRAPH},
        {"SpMa", SPREAD_ROW, ON_MAP},   {"SpMa", MAP_CLICK, ON_SPREAD},
        {"RaMa", MAP_CLICK, NOWHERE},   {"RaGr", GRAPH_ROW, NOWHERE},
        {"RaSp", SPREAD_ROW, NOWHERE},
    };
    int row = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pair) + " from " + std::to_string(c.from));
        set_views(c.pair, 0);
        ListRecs[LIST_GRAPH].slot_picked = ListRecs[LIST_SPREAD_NAMES].slot_picked = -1;
        HighlightCnty = NO_HIGHLIGHT;
        int div = -1;
        if (c.from == GRAPH_ROW) {
            graph_list_click(row);
            div = row_division(row);
        } else if (c.from == SPREAD_ROW) {
            spread_name_click(row);
            div = row_division(row);
        } else {
            run(click_button("Map", "CntyMapArea"));
            div = HighlightCnty;
        }
        ASSERT_GE(div, 0);
        ASSERT_LT(div, NumCounties);
        // Only the other views are checked: the view clicked marks its own pick itself.
        if (c.from != MAP_CLICK) {
            EXPECT_EQ(HighlightCnty == div, c.to == ON_MAP);
        }
        if (c.from != GRAPH_ROW) {
            EXPECT_EQ(ListRecs[LIST_GRAPH].slot_picked == division_row(div), c.to == ON_GRAPH);
        }
        if (c.from != SPREAD_ROW) {
            EXPECT_EQ(ListRecs[LIST_SPREAD_NAMES].slot_picked == division_row(div), c.to == ON_SPREAD);
        }
        row += 5;
    }
}

TEST_F(MetricScreens, DialsStepByPlaceValueWithinTheirBounds)
{
    begin();
    const int stat = stat_index("Unemployment_rate");
    open_metric(CNTY, {stat});
    StatNameRec &s = Stats.list[stat];
    struct Case {
        const char *what;
        double min, max, target;
        int digit;
        bool up;
        double want;
        int bells;
    } cases[] = {
        {"four integer digits: 6 boxes, 4th adds 1", 0, 1234.56, 100, 3, true, 101, 0},
        {"3rd adds 10", 0, 1234.56, 100, 2, true, 110, 0},
        {"last adds 0.01", 0, 1234.56, 100, 5, true, 100.01, 0},
        {"first takes 1000", 0, 1234.56, 1200, 0, false, 200, 0},
        {"max - 5 raised by 10 stops at max", 0, 1234.56, 1229.56, 2, true, 1234.56, 0},
        {"at max: bell", 0, 1234.56, 1234.56, 2, true, 1234.56, 1},
        {"below min stops at min", 5, 1234.56, 8, 2, false, 5, 0},
        {"at min: bell", 5, 1234.56, 5, 5, false, 5, 1},
    };
    for (const Case &c : cases) {
        s.cntymin = c.min;
        s.cntymax = c.max;
        RankRec->new_stats[0].target = c.target;
        KVsetcurrentnamedwindow("SetRank");
        draw_odometer(0, "ValOdom", 2, 12, c.target, c.max, c.min);
        int n = 0;
        odometer_digit_at("ValOdom", 0, 2, 12, c.max, c.min, 5, &n);
        EXPECT_EQ(n, 6) << c.what;
        const int bells = KVPbell_count();
        run(click(dial_point("ValOdom", 0, c.digit, c.up, 2, 12, c.max, c.min)));
        EXPECT_NEAR(RankRec->new_stats[0].target, c.want, 1e-9) << c.what;
        EXPECT_EQ(KVPbell_count() - bells, c.bells) << c.what;
    }
    struct WCase {
        double weight;
        int digit;
        bool up;
        double want;
        int bells;
    } wcases[] = {{100, 2, true, 100, 1}, {3, 1, false, 0, 0}, {0, 0, true, 100, 0}, {45, 2, true, 46, 0}};
    for (const WCase &c : wcases) {
        RankRec->new_stats[0].weight = c.weight;
        const int bells = KVPbell_count();
        run(click(dial_point("WgtOdom", 0, c.digit, c.up, 0, 3, 100, 0)));
        EXPECT_EQ(RankRec->new_stats[0].weight, c.want) << c.weight;
        EXPECT_EQ(KVPbell_count() - bells, c.bells) << c.weight;
    }
    // Between two boxes nothing happens; a click lands on the box drawn under the pointer.
    int gap = -1, wd = 0;
    KVgetdragareaspecs("SetRank", "ValOdom0", nullptr, nullptr, &wd, nullptr, nullptr, nullptr);
    for (int x = 0; x < wd && gap < 0; x++)
        if (odometer_digit_at("ValOdom", 0, 2, 12, 1234.56, 5, x, nullptr) >= 0 &&
            odometer_digit_at("ValOdom", 0, 2, 12, 1234.56, 5, x + 1, nullptr) < 0)
            gap = x + 1;
    const double t = RankRec->new_stats[0].target;
    run(click(at("SetRank", "ValOdom0", gap, 3)));
    EXPECT_EQ(RankRec->new_stats[0].target, t);
    int wx, wy, ax, ay;
    KVgetwindowspecs("SetRank", &wx, &wy, nullptr, nullptr, nullptr);
    KVgetdragareaspecs("SetRank", "ValOdom0", &ax, &ay, nullptr, nullptr, nullptr, nullptr);
    for (int x = 0; x < wd; x++) {
        // Every pixel that hits a digit lies in a drawn box (the dial's upper colour).
        if (odometer_digit_at("ValOdom", 0, 2, 12, 1234.56, 5, x, nullptr) < 0) continue;
        int c = pixel(wx + ax + x, wy + ay + 3);
        EXPECT_TRUE(c == KVconvertcolor("Red5") || c == KVconvertcolor("Black")) << x;
    }
}

TEST_F(MetricScreens, CancelKeepsTheMetricInForceAndBringsBackThePair)
{
    begin();
    open_metric(CNTY, {stat_index("Unemployment_rate")});
    RankRec->new_stats[0].target = 3;
    run(click(button_centre("SetRank", "RankCancel")));
    EXPECT_EQ(RankRec->n, 0);
    EXPECT_EQ(RankRec->new_n, 0);
    EXPECT_EQ(RankRec->new_stats[0].stat, -1);
    EXPECT_STREQ(ViewPair, "GrMa");
    EXPECT_STREQ(UpperWin, "GraphView");
    EXPECT_EQ(item_status("View", "RaMa"), DISABLED);
    EXPECT_EQ(ProgramState, 0);

    // With a metric in force, a cancelled edit leaves it and the dials show it again.
    open_metric(CNTY, {stat_index("Unemployment_rate")});
    done();
    const RankStatT kept = RankRec->stats[0];
    RankRec->new_stats[0].target = kept.target + 1;
    run(click(button_centre("SetRank", "RankCancel")));
    EXPECT_EQ(RankRec->new_stats[0].target, kept.target);
    EXPECT_EQ(RankRec->stats[0].target, kept.target);
    EXPECT_STREQ(ViewPair, "RaMa");
    EXPECT_FALSE(button_enabled("SetRank", "Done"));
}

TEST_F(MetricScreens, UnreadableStatisticIsMissingNeverStale)
{
    begin(true);
    const int unemp = stat_index("Unemployment_rate"), inc = stat_index("Income_1980");
    open_metric(CNTY, {unemp, inc});
    done();
    set_views("SpMa", 0);
    // The labour file goes away; a new metric and the rows read after it.
    std::filesystem::remove(std::string(DataPath) + "labour.twb");
    open_metric(CNTY, {inc, unemp});
    done();
    EXPECT_EQ(ProgramState, 2);
    // The scores come from the income alone.
    RankRec->n = 1;
    std::vector<double> want = independent_scores(CNTY);
    RankRec->n = 2;
    for (int i : {0, 10, 2000}) {
        if (want[i] == MISSING) EXPECT_EQ(CntyData[i], MISSING);
        else EXPECT_NEAR(CntyData[i], want[i], 1e-6) << i;
    }
    set_views("SpMa", 0);
    for (int r : {0, 1, 25, 3000}) EXPECT_EQ(element(&SpreadData, r, 1), MISSING) << r;
    EXPECT_STREQ(spread_num_label(1 * 3 + 2), "No data");
    const std::string log = tw_test::error_log();
    EXPECT_NE(log.find("labour.twb"), std::string::npos);
    EXPECT_NE(log.find("left out of the metric"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(MetricScreens, EightSlotsFillTwoColumnsOfFour)
{
    begin();
    std::vector<int> stats;
    for (const char *n : {"Unemployment_rate", "Labour_force", "Income_1980", "Turnout_1980",
                          "Area_sq_mi", "Latitude", "ZIP_codes", "LF_per_sq_mi"})
        stats.push_back(stat_index(n));
    open_metric(CNTY, stats);
    save_png(dir_ + "/setrank8.png");
    int wx, wy, fx, fy, fwd, fht;
    KVgetwindowspecs("SetRank", &wx, &wy, nullptr, nullptr, nullptr);
    KVgetfieldrect("StatLabel", &fx, &fy, &fwd, &fht, nullptr);
    const int black = KVconvertcolor("Black");
    for (int slot = 0; slot < 8; slot++) {
        int x = wx + fx + (slot / 4) * fwd, y = wy + fy + (slot % 4) * fht;
        EXPECT_GT(count_colour(x, y, fwd - 10, 12, black), 20) << "label of slot " << slot;
        Pt v = at("SetRank", ("ValOdom" + std::to_string(slot)).c_str(), 3, 3);
        Pt w = at("SetRank", ("WgtOdom" + std::to_string(slot)).c_str(), 3, 3);
        EXPECT_EQ(pixel(v.x, v.y), KVconvertcolor("Red5")) << slot;
        EXPECT_EQ(pixel(w.x, w.y), KVconvertcolor("Red5")) << slot;
    }
}

}  // namespace
