/*
 * Reads the selected cells of a grid as texts and writes them in two clipboard formats.
 * SelectedCells produces rows of strings, with the header as an ordinary first row where it
 * applies. TabSeparated and HtmlTable each turn those same rows into one text, and CellsMimeData
 * offers both, so the receiving program can take the form it knows.
 */
#include "grid_copy.h"

#include "grid_roles.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>

#include <algorithm>

namespace MainF {

QList<QStringList> SelectedCells(const QTableView& grid) {
    const QAbstractItemModel* model = grid.model();
    const QItemSelectionModel* selection = grid.selectionModel();
    if (model == nullptr || selection == nullptr || !selection->hasSelection()) {
        return {};
    }
    // The bounds start inside out, so the first range replaces all four.
    int top = model->rowCount();
    int bottom = -1;
    int left = model->columnCount();
    int right = -1;
    // Takes the smallest rectangle around the ranges; a cell lying between two separate ranges
    // would be copied too.
    for (const QItemSelectionRange& range : selection->selection()) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    QList<QStringList> rows;
    // Selecting from the first row to the last counts as whole columns, so a single cell in a grid
    // of one row also brings its header.
    if (top == 0 && bottom == model->rowCount() - 1) {
        QStringList header;
        for (int column = left; column <= right; ++column) {
            // A title's full text goes first, and the displayed title is used where the model has
            // no full one.
            const QVariant whole = model->headerData(column, Qt::Horizontal, FullTextRole);
            header
                << (whole.isValid() ? whole : model->headerData(column, Qt::Horizontal)).toString();
        }
        rows << header;
    }
    for (int row = top; row <= bottom; ++row) {
        QStringList cells;
        for (int column = left; column <= right; ++column) {
            // The cell's whole text, where the grid shows only a part of it.
            const QModelIndex cell = model->index(row, column);
            const QVariant whole = cell.data(FullTextRole);
            cells << (whole.isValid() ? whole : cell.data()).toString();
        }
        rows << cells;
    }
    return rows;
}

namespace {

QString TabSeparatedCell(QString cell) {
    if (!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\r')) && !cell.contains(QLatin1Char('"'))) {
        return cell;
    }
    // Inner quotation marks are doubled before the outer pair is added, or the outer pair would be
    // doubled as well: a"b becomes "a""b".
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

} // namespace

QString TabSeparated(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row) {
            cells << TabSeparatedCell(cell);
        }
        // The last row ends with a line end too; no rows give an empty text.
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString HtmlTable(const QList<QStringList>& rows) {
    // Without the charset a pasted non-ASCII text may be read in the system code page; without
    // white-space:pre a tab or a run of blanks inside a value would paste as one blank.
    QString html =
        QStringLiteral("<meta charset=\"utf-8\"><style>td{white-space:pre}</style><table>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            // Escaping keeps a value such as <b> as visible letters instead of markup.
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The new object has no parent, so the caller owns it until it hands it on, for instance to the
// clipboard.
QMimeData* CellsMimeData(const QList<QStringList>& rows) {
    auto* data = new QMimeData;
    data->setText(TabSeparated(rows));
    data->setHtml(HtmlTable(rows));
    return data;
}

} // namespace MainF
