// What the terminal shows of the PC's screen: all of it when the terminal is
// large enough, else the PC's last row on the terminal's last row, the rows
// around the cursor above it and, unless only the top row is missing, a
// notice of the size needed on the first row; and a bottom line (the command
// line's reply) over the last rows.
#pragma once
#include <string>

#include "app/lib/qmpc_render.h"

namespace app {

// The PC frame's cell at the terminal's top left corner; kept from one frame
// to the next, so that the view moves only when the cursor leaves it.
struct View {
    int top = 0, left = 0;
    int rows = 0, columns = 0;  // how much of the PC frame is shown
    bool partial = false;       // the terminal is smaller than the PC frame
    int notice_rows = 0;        // the notice above the PC's rows (0 or 1)
    bool last_row_pinned = false;  // the PC's last row is on the frame's last row
};

// The PC cell shown at a terminal cell of the frame `view_frame` made; false
// for the notice and for cells that show no PC cell.
bool pc_cell_at(const View& view, const Frame& pc, int row, int column, int& pc_row, int& pc_column);

// The terminal frame for `pc` in a terminal of `columns` x `rows`. A
// non-empty `bottom_line` (lines split at '\n') is shown on the rows below the
// PC frame when there are enough, else over its last rows; a partial view
// shows it in place of the notice.
Frame view_frame(const Frame& pc, int columns, int rows, const std::string& bottom_line, View& view);

// The notice of a terminal smaller than the PC's screen.
std::string size_notice(const Frame& pc, int columns, int rows);

}  // namespace app
