/*
 * Picks a cell's colours and weight from its position alone, except for factors, whose weight also
 * counts. The column tests run first, so the outer columns keep their style whatever the weight.
 */
#include "cell_style.h"

namespace MainF {

namespace {

CellStyle Plain() {
    return {SystemColour::Window, {}, false};
}
CellStyle Marked(Rgb colour) {
    return {SystemColour::None, colour, true};
}

} // namespace

CellStyle CollectionCellStyle(int column, int columnCount) {
    if (column == 0) {
        return {SystemColour::ButtonFace, {}, true};
    }
    if (column == columnCount - 1) {
        return Marked(LightRed);
    }
    return Plain();
}

CellStyle CalculationCellStyle(int column, int row, int columnCount,
                               std::optional<std::int64_t> weight) {
    if (column == 0) {
        return Marked(LightRed);
    }
    if (column == columnCount - 1) {
        return Marked(LightGreen);
    }
    // An absent weight must not pass for 0, so it is tested before it is read.
    if (row > 0 && weight && *weight == 0) {
        return {SystemColour::None, LightYellow, false};
    }
    return Plain();
}

} // namespace MainF
