// The legend beside the maps (field "Legend" of "Map"): the class method on show, and for each
// colour class the lowest and highest value (or score) of its places, in the precision of
// what is on show, and how many places it holds; places without a value have their own row.
#pragma once

#include <string>
#include <vector>

// One row of the legend as written: the class (0..4, -1 for places without a value), its
// colour, and the texts of its three columns.
struct LegendRowT {
    int cls = -1;
    std::string from, to, count;
};

// The legend's title (the method on show), the head of its first column ("Value" or "Score")
// and its rows, darkest class first; empty without a statistic or ranking on show.
std::string legend_title();
std::string legend_head();
std::vector<LegendRowT> legend_rows();

// Draws the legend into "Map" (made current) from the classes last given (ShownClasses).
void draw_map_legend();
