// The readout of why a place ranks where it does, on the message lines at the bottom of the
// screen while the pointer is on a place of the ranking on show (or a place was found): its
// score and rank, then each statistic's share of the score, largest first.
#pragma once

#include <string>
#include <vector>

// The lines of the readout for division (a county index or a state slot of DivType), each
// fitted to the message window in the font it is written in; empty when no ranking is on show.
std::vector<std::string> score_readout_lines(int division);
// Writes the readout into the message window, in place of the help message.
void show_score_readout(int division);
// The help message back in the message window when the readout is there.
void clear_score_readout();
// Whether the readout is on the message lines.
bool score_readout_shown();

// The readout's state: whether it is on the message lines.
struct ScoreReadoutState {
    bool Shown = false;
};
extern ScoreReadoutState ScoreReadout;
