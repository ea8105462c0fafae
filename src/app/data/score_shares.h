// Why a place ranks where it does: each statistic's share of its score under the ranking
// in force. The shares of a place add up to its score.
#pragma once

#include "app/data/data_model.h"

#include <vector>

struct ScoreShare {
    int slot = -1;           // slot of RankRec->stats
    int stat = -1;           // the statistic (index into Stats.list)
    double value = MISSING;  // the place's value of it, MISSING when it has none
    bool counted = false;    // the value lies in the admitted range and counts
    double share = 0;        // points of the score: 1000 x weight x distance / counted weights
};

// The shares of every statistic of the ranking in force in the score of division (a county
// index or a state slot of DivType): those that count, largest first, then those the place
// has no value of. *score receives the score they add up to, MISSING when the place has none
// (a value outside the admitted range, no statistic counted, counted weights of 0, or under
// full coverage a statistic it lacks). Read from the databases, one value per statistic.
std::vector<ScoreShare> score_shares(int division, double *score);
