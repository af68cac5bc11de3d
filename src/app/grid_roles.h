#pragma once

#include <Qt>

namespace MainF {

// A grid's model may answer headerData(column, Qt::Horizontal, ColumnTextsRole) with a
// QStringList of every text the column can show below its header, so that fitting the column
// to its widest text need not read every row (a million cases hold few distinct values).
inline constexpr int ColumnTextsRole = Qt::UserRole + 100;

// A cell, or a header (headerData), answers it with its whole text, for a copy and (cut to
// what a tooltip can show) for its tooltip; its display text is cut where it could outgrow
// any screen.
inline constexpr int FullTextRole = Qt::UserRole + 104;

// The widest a grid's column grows when fitted to its texts: so many average letters of its
// font. A longer text is cut with "…" and shows whole in its tooltip.
inline constexpr int kMostColumnLetters = 50;

} // namespace MainF
