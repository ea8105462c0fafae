#include "app/data/score_shares.h"

#include "app/data/config.h"
#include "app/data/metric.h"
#include "app/data/stats_db.h"

#include <algorithm>
#include <cmath>

std::vector<ScoreShare> score_shares(int division, double *score)
{
    std::vector<ScoreShare> shares;
    double sc = MISSING;
    if (score) *score = MISSING;
    if (!RankRec || (DivType != CNTY && DivType != STATE) || division < 0) return shares;
    if (DivType == STATE && (division >= NUM_STATE_SLOTS || state_slot_unused(division))) return shares;
    if (DivType == CNTY && division >= NumCounties) return shares;

    // The same terms as the ranking's: weights relative to the largest, all equal when none
    // is above 0, and the distance from the target over the farthest admitted value.
    const int slots = std::min(static_cast<int>(RankRec->stats.size()), MAX_METRIC_STATS);
    std::vector<int> stats;
    for (int k = 0; k < slots; k++)
        if (RankRec->stats[k].stat >= 0 && RankRec->stats[k].stat < static_cast<int>(Stats.list.size()))
            stats.push_back(RankRec->stats[k].stat);
    std::vector<double> values(stats.size(), MISSING);
    std::vector<bool> reported;
    read_division_row(DivType, division, stats.data(), static_cast<int>(stats.size()), values.data(), reported);

    bool excluded = false;
    double wsum = 0;
    size_t v = 0;
    for (int k = 0; k < slots; k++) {
        const RankStatT &r = RankRec->stats[k];
        if (r.stat < 0 || r.stat >= static_cast<int>(Stats.list.size())) continue;
        ScoreShare s;
        s.slot = k;
        s.stat = r.stat;
        s.value = values[v++];
        if (s.value != MISSING) {
            const MetricTerms t = metric_terms(DivType, r.stat, r);
            // The values are whole hundredths, as stored: compared as the ranking compares them.
            const int32_t stored = static_cast<int32_t>(std::llround(s.value * 100.0));
            if (!stored_within(stored, t.lo, t.hi)) {
                excluded = true;
            } else {
                s.counted = true;
                s.share = t.w * (t.far > 0 ? std::fabs(r.target - s.value) / t.far : 0.0);
                wsum += t.w;
            }
        }
        shares.push_back(s);
    }
    int counted = 0;
    for (const ScoreShare &s : shares) counted += s.counted;
    const bool scored = !excluded && counted > 0 && wsum > 0 &&
                        !(FullCoverage && counted < static_cast<int>(shares.size()));
    for (ScoreShare &s : shares) s.share = scored && s.counted ? 1000 * s.share / wsum : 0;
    if (scored) {
        sc = 0;
        for (const ScoreShare &s : shares) sc += s.share;
    }
    std::stable_sort(shares.begin(), shares.end(), [](const ScoreShare &a, const ScoreShare &b) {
        if (a.counted != b.counted) return a.counted;
        return a.share > b.share;
    });
    if (score) *score = sc;
    return shares;
}
