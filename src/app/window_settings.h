#pragma once

// What the window keeps between runs, in the application's QSettings: the files opened last,
// the window's place on the screen and whether the grids' columns fit their texts.

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace MainF {

inline constexpr int RecentFileCount = 8;

// files with file in front, once, at most RecentFileCount of them.
QStringList WithRecentFile(QStringList files, const QString& file);

QStringList ReadRecentFiles();
void WriteRecentFiles(const QStringList& files);

// Empty when the window has never been closed.
QByteArray ReadWindowGeometry();
void WriteWindowGeometry(const QByteArray& geometry);

// The share of the Predictions page's height (0 to 1) the person gave its evaluation by moving
// the splitter; nothing until they have.
std::optional<double> ReadEvaluationShare();
void WriteEvaluationShare(double share);

// False until the person turns View > Fit Columns on.
bool ReadFitColumns();
void WriteFitColumns(bool fit);

} // namespace MainF
