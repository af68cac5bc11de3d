#pragma once

// Copying grid cells for a spreadsheet or a document: tab-separated text and an HTML table of
// the same cells.

#include <QList>
#include <QStringList>

class QMimeData;
class QTableView;

namespace MainF {

// The texts of the selected cells, row by row (the selection is one rectangle). When whole
// columns are selected the header row comes first.
QList<QStringList> SelectedCells(const QTableView& grid);

// One line per row, cells separated by tabs. A cell holding a tab, a line end or a double
// quotation mark is quoted the way spreadsheets read it.
QString TabSeparated(const QList<QStringList>& rows);
QString HtmlTable(const QList<QStringList>& rows);

// Both forms, for the clipboard.
QMimeData* CellsMimeData(const QList<QStringList>& rows);

} // namespace MainF
