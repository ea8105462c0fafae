// Placeholder until the graph view is built.
#include "app/views/graph_view.h"

int GraphLeftMargin = 0;
int GraphDragBoxX = -1, GraphDragBoxWd = 1, GraphDragBoxHt = 50;

int show_graph() { return 1; }
void init_graph_list(division) {}
int rank_to_pixel(int) { return 0; }
int move_graph_dragbar(int, int) { return 0; }
int find_on_graph(int, int) { return 1; }
int graph_drag(const char *, int, int, int) { return 1; }
int graph_list_drag(const char *, int, int, int) { return 1; }
void reset_graph_view()
{
    GraphLeftMargin = 0;
    GraphDragBoxX = -1;
    GraphDragBoxWd = 1;
    GraphDragBoxHt = 50;
}
