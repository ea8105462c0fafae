// The colour classes' methods on their own: natural breaks against a brute-force optimum and
// against published classifications, standard-deviation thresholds, the methods' words.
#include "app/data/class_breaks.h"
#include "app/data/data_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The sum of squared deviations from the class means of sorted split at starts, computed in
// two passes (means first), independently of the programme's prefix sums.
double ssq(const std::vector<double> &sorted, const std::vector<int> &starts)
{
    double total = 0;
    for (size_t c = 0; c < starts.size(); c++) {
        const int a = starts[c], b = c + 1 < starts.size() ? starts[c + 1] : static_cast<int>(sorted.size());
        double mean = 0;
        for (int i = a; i < b; i++) mean += sorted[i];
        mean /= b - a;
        for (int i = a; i < b; i++) total += (sorted[i] - mean) * (sorted[i] - mean);
    }
    return total;
}

// The least sum of squares over every way of cutting sorted into k runs.
double brute_force(const std::vector<double> &sorted, int k)
{
    const int n = static_cast<int>(sorted.size());
    double best = std::numeric_limits<double>::infinity();
    std::vector<int> starts(k);
    // Every choice of k - 1 cut positions among 1 .. n - 1.
    std::vector<int> cut(k - 1);
    for (int i = 0; i < k - 1; i++) cut[i] = i + 1;
    while (true) {
        starts[0] = 0;
        for (int i = 0; i < k - 1; i++) starts[i + 1] = cut[i];
        best = std::min(best, ssq(sorted, starts));
        int i = k - 2;
        while (i >= 0 && cut[i] == n - (k - 1) + i) i--;
        if (i < 0) break;
        cut[i]++;
        for (int j = i + 1; j < k - 1; j++) cut[j] = cut[j - 1] + 1;
    }
    return best;
}

// The plain O(k n^2) programme over every value, ties not grouped.
double full_dp(const std::vector<double> &x, int k)
{
    const int n = static_cast<int>(x.size());
    auto cost = [&](int a, int b) { return ssq(std::vector<double>(x.begin() + a, x.begin() + b + 1), {0}); };
    std::vector<std::vector<double>> one(n, std::vector<double>(n, 0));
    for (int a = 0; a < n; a++)
        for (int b = a; b < n; b++) one[a][b] = cost(a, b);
    std::vector<double> d(n);
    for (int i = 0; i < n; i++) d[i] = one[0][i];
    for (int c = 1; c < k; c++) {
        std::vector<double> e(n, std::numeric_limits<double>::infinity());
        for (int i = c; i < n; i++)
            for (int j = c; j <= i; j++) e[i] = std::min(e[i], d[j - 1] + one[j][i]);
        d = e;
    }
    return d[n - 1];
}

std::vector<double> random_values(std::mt19937 &rng, int n, int levels)
{
    // Few levels make many ties; many make nearly none.
    std::uniform_int_distribution<int> pick(0, levels - 1);
    std::vector<double> v(n);
    for (double &x : v) x = pick(rng) * 0.25 - 3;
    std::sort(v.begin(), v.end());
    return v;
}

TEST(NaturalBreaks, MatchTheBruteForceOptimumOnSmallInputs)
{
    std::mt19937 rng(27);
    for (int trial = 0; trial < 300; trial++) {
        const int n = 1 + trial % 12, levels = trial % 3 == 0 ? 4 : 40;
        const std::vector<double> v = random_values(rng, n, levels);
        for (int k = 1; k <= NUM_CLASSES; k++) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " n " << n << " k " << k);
            const std::vector<int> starts = natural_break_starts(v, k);
            std::vector<double> uniq(v);
            uniq.erase(std::unique(uniq.begin(), uniq.end()), uniq.end());
            const int classes = std::min<int>(k, static_cast<int>(uniq.size()));
            ASSERT_EQ(static_cast<int>(starts.size()), classes);
            ASSERT_EQ(starts[0], 0);
            for (size_t c = 1; c < starts.size(); c++) {
                ASSERT_LT(starts[c - 1], starts[c]);
                EXPECT_NE(v[starts[c] - 1], v[starts[c]]) << "equal values split at " << starts[c];
            }
            EXPECT_NEAR(ssq(v, starts), brute_force(v, classes), 1e-9);
        }
    }
}

// The divide and conquer over the rows finds the same optimum as the full programme.
TEST(NaturalBreaks, MatchTheFullProgrammeOnLargerInputs)
{
    std::mt19937 rng(3142);
    for (int trial = 0; trial < 12; trial++) {
        const int n = 60 + 20 * trial;
        const int levels = trial % 2 ? 25 : 100000;
        std::vector<double> v = random_values(rng, n, levels);
        // Skewed, as county statistics are: a long upper tail, up to e^8.
        for (double &x : v) x = std::exp((x + 3) * 32.0 / levels);
        std::sort(v.begin(), v.end());
        const std::vector<int> starts = natural_break_starts(v, NUM_CLASSES);
        ASSERT_EQ(starts.size(), 5u);
        const double want = full_dp(v, NUM_CLASSES);
        EXPECT_NEAR(ssq(v, starts), want, 1e-9 * std::max(1.0, want)) << "trial " << trial;
    }
}

// Published classifications: the largest value of each class but the last, and the classes'
// counts. Jenks71 (Illinois farm product per acre, 1959; Jenks and Caspall 1971) and R's
// precip, five classes by R classInt's "fisher" and "jenks" styles (both give these); and
// the three-class example of the documentation of simple-statistics' ckmeans.
TEST(NaturalBreaks, AgreeWithPublishedClassifications)
{
    struct Case {
        const char *name;
        std::vector<double> values;
        int k;
        std::vector<double> uppers;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"jenks71",
         {50.12, 83.90, 76.43, 71.61, 79.66, 84.84, 87.87, 92.45, 119.90, 155.30, 131.50, 111.80,
          96.78, 86.75, 62.41, 96.37, 75.51, 77.29, 85.41, 116.40, 58.50, 75.29, 66.32, 62.65,
          80.45, 72.76, 63.67, 60.27, 68.45, 100.10, 55.30, 54.07, 57.49, 73.52, 68.25, 64.28,
          50.64, 52.47, 68.19, 57.40, 39.72, 60.66, 57.59, 38.22, 57.22, 67.04, 47.29, 71.05,
          50.53, 34.63, 59.65, 62.06, 52.89, 56.35, 57.26, 53.77, 59.89, 55.44, 45.40, 52.21,
          49.38, 51.15, 54.27, 54.32, 41.20, 34.58, 50.11, 52.05, 33.82, 39.88, 36.24, 41.02,
          46.13, 51.15, 32.28, 33.26, 31.78, 31.28, 50.52, 47.21, 32.69, 38.30, 33.83, 40.30,
          40.62, 32.14, 31.66, 26.09, 39.84, 24.83, 28.20, 31.19, 37.57, 27.16, 23.42, 18.57,
          30.97, 17.82, 15.57, 15.93, 28.71, 32.22},
         5,
         {41.20, 60.66, 77.29, 100.10},
         {35, 33, 18, 11, 5}},
        {"precip",
         {67.0, 54.7, 7.0, 48.5, 14.0, 17.2, 20.7, 13.0, 43.4, 40.2, 38.9, 54.5, 59.8, 48.3, 22.9,
          11.5, 34.4, 35.1, 38.7, 30.8, 30.6, 43.1, 56.8, 40.8, 41.8, 42.5, 31.0, 31.7, 30.2, 25.9,
          49.2, 37.0, 35.9, 15.0, 30.2, 7.2, 36.2, 45.5, 7.8, 33.4, 36.1, 40.2, 42.7, 42.5, 16.2,
          39.0, 35.0, 37.0, 31.4, 37.6, 39.9, 36.2, 42.8, 46.4, 24.7, 49.1, 46.0, 35.9, 7.8, 48.2,
          15.2, 32.5, 44.7, 42.6, 38.8, 17.4, 40.8, 29.1, 14.6, 59.2},
         5,
         {20.7, 33.4, 40.8, 49.2},
         {14, 13, 20, 17, 6}},
        {"ckmeans", {-1, 2, -1, 2, 4, 5, 6, -1, 2, -1}, 3, {-1, 2}, {4, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> v = c.values;
        std::sort(v.begin(), v.end());
        const std::vector<int> starts = natural_break_starts(v, c.k);
        ASSERT_EQ(starts.size(), c.counts.size());
        for (size_t i = 0; i < starts.size(); i++) {
            const int end = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(v.size());
            EXPECT_EQ(end - starts[i], c.counts[i]) << "class " << i;
            if (i + 1 < starts.size()) {
                EXPECT_DOUBLE_EQ(v[end - 1], c.uppers[i]) << "class " << i;
            }
        }
        if (c.k == NUM_CLASSES) {
            // The thresholds class every value as the partition does, in the values' order.
            const std::vector<double> t = class_thresholds(CLASSES_NATURAL, c.values);
            ASSERT_EQ(t, c.uppers);
            std::vector<int> counts(NUM_CLASSES, 0);
            for (double x : c.values) counts[class_by_thresholds(t, x)]++;
            EXPECT_EQ(counts, c.counts);
        }
    }
}

TEST(NaturalBreaks, FewDistinctValuesGiveFewerClassesAndNoValuesNone)
{
    EXPECT_TRUE(natural_break_starts({}, 5).empty());
    EXPECT_EQ(natural_break_starts({7, 7, 7}, 5), (std::vector<int>{0}));
    EXPECT_EQ(natural_break_starts({1, 1, 2, 9, 9}, 5), (std::vector<int>{0, 2, 3}));
    // Missing and excluded values are not values.
    const std::vector<double> t =
        class_thresholds(CLASSES_NATURAL, {MISSING, 3, EXCLUDED, 1, 2, MISSING});
    EXPECT_EQ(t, (std::vector<double>{1, 2}));
    EXPECT_TRUE(class_thresholds(CLASSES_NATURAL, {MISSING}).empty());
}

TEST(StandardDeviationClasses, HalfADeviationEitherSideOfTheMean)
{
    // Mean 5, population deviation 2: thresholds 2, 4, 6, 8.
    double mean = 0, sd = 0;
    const std::vector<double> v = {2, 4, 4, 4, 5, 5, 7, 9, MISSING};
    const std::vector<double> t = class_thresholds(CLASSES_STD_DEV, v, &mean, &sd);
    EXPECT_DOUBLE_EQ(mean, 5);
    EXPECT_DOUBLE_EQ(sd, 2);
    ASSERT_EQ(t, (std::vector<double>{2, 4, 6, 8}));
    struct Case {
        double value;
        int cls;
    };
    for (const Case &c : {Case{1, 0}, Case{2, 0}, Case{2.01, 1}, Case{4, 1}, Case{4.5, 2},
                          Case{6, 2}, Case{6.5, 3}, Case{8, 3}, Case{8.01, 4}, Case{100, 4}})
        EXPECT_EQ(class_by_thresholds(t, c.value), c.cls) << c.value;
    // Values all alike have no deviation: all in the middle class.
    const std::vector<double> same = class_thresholds(CLASSES_STD_DEV, {3, 3, 3}, &mean, &sd);
    EXPECT_EQ(sd, 0);
    EXPECT_EQ(class_by_thresholds(same, 3), 2);
}

TEST(ClassMethods, WordsNameEachMethodAndByValueAndRankFollowRankvsVal)
{
    for (int m = 0; m < NUM_CLASS_METHODS; m++)
        EXPECT_EQ(class_method_of_word(class_method_word(static_cast<ClassMethodT>(m))), m);
    EXPECT_EQ(class_method_of_word("BREAKS"), CLASSES_NATURAL);
    EXPECT_EQ(class_method_of_word("jenks"), -1);
    set_class_method(CLASSES_BY_RANK);
    EXPECT_EQ(RankvsVal, 1);
    set_class_method(CLASSES_NATURAL);
    EXPECT_EQ(RankvsVal, 0);
    EXPECT_EQ(class_method(), CLASSES_NATURAL);
    set_class_method(CLASSES_BY_VALUE);
    RankvsVal = 1;  // as the readouts and the older callers set it
    EXPECT_EQ(class_method(), CLASSES_BY_RANK);
    RankvsVal = 0;
    ShownClasses = ShownClassesT{};
}

}  // namespace
