#pragma once

#include <Qt>

namespace MainF {

// A grid's model may answer headerData(column, Qt::Horizontal, ColumnTextsRole) with a
// QStringList of every text the column can show below its header, so that fitting the column
// to its widest text need not read every row (a million cases hold few distinct values).
inline constexpr int ColumnTextsRole = Qt::UserRole + 100;

} // namespace MainF
