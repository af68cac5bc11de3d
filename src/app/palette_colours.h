#pragma once

// Colours chosen against the palette, decided without a painter so the rules can be tested as
// tables. The grids' own colours (cell_style.h) stay as they are; what is drawn on them, and
// every colour of the pages and bars added around them, follows the palette, light or dark.
// The marks of the judged rows and the confusion table's shades are grid marks: light under
// any palette, with black text, as the Collection and Calculation grids paint theirs.

#include <QColor>

class QPalette;

namespace MainF {

// base with amount (0 to 1) of tint blended in.
QColor Mixed(const QColor& base, const QColor& tint, double amount);

// Black or white, whichever stands out more against background.
QColor ContrastingText(const QColor& background);

// A selected grid cell: its own colour with some of the highlight blended in, so that a light
// red cell still reads as light red while it is selected.
QColor SelectedCellColour(const QColor& cell, const QPalette& palette);

// The rows the choices mark, as on the Counts page.
QColor MarkedRowColour(const QPalette& palette);

// A share's bar, the top result's stronger than the others'.
QColor ShareBarColour(const QPalette& palette, bool top);

// A judged row whose prediction is right (the grids' light green) or wrong (their light red).
QColor PredictionMarkColour(bool right);

// A count of a confusion table, shaded by its share (0 to 1) of the table's largest count: the
// palette's base for none, otherwise a light blue that deepens with the cases, so that the
// cells that hold most cases stand out at a glance while black text still reads on them.
QColor ConfusionShadeColour(const QPalette& palette, double share);

// A reason beside a field why its text cannot be used: the window's text with red in it.
QColor FaultTextColour(const QPalette& palette);

// The bar that warns that the collection shown is not the file as it is now: its ground and its
// edge.
QColor WarningColour(const QPalette& palette);
QColor WarningEdgeColour(const QPalette& palette);

} // namespace MainF
