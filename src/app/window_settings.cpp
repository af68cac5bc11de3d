/*
 * Keeps the window's remembered state in QSettings; the readers and writers make a fresh object
 * for each call. Its default constructor takes the organization and application names from
 * QCoreApplication, so these have to be set before the first call.
 */
#include "window_settings.h"

#include <QSettings>

namespace MainF {

namespace {
const QString RecentFilesKey = QStringLiteral("RecentFiles");
const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString FitColumnsKey = QStringLiteral("View/FitColumns");
const QString EvaluationShareKey = QStringLiteral("Predictions/EvaluationShare");
} // namespace

QStringList WithRecentFile(QStringList files, const QString& file) {
    // Removing before prepending moves a known file to the front: b into {a, b, c} gives {b, a,
    // c}.
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > RecentFileCount) {
        files.removeLast();
    }
    return files;
}

QStringList ReadRecentFiles() {
    QStringList files = QSettings().value(RecentFilesKey).toStringList();
    // Empty names go before the cut, so they take none of the places.
    files.removeAll(QString());
    return files.mid(0, RecentFileCount);
}

void WriteRecentFiles(const QStringList& files) {
    QSettings().setValue(RecentFilesKey, files);
}

QByteArray ReadWindowGeometry() {
    return QSettings().value(GeometryKey).toByteArray();
}

void WriteWindowGeometry(const QByteArray& geometry) {
    QSettings().setValue(GeometryKey, geometry);
}

std::optional<double> ReadEvaluationShare() {
    bool read = false;
    const double share = QSettings().value(EvaluationShareKey).toDouble(&read);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!read || !(share >= 0 && share <= 1)) {
        return std::nullopt;
    }
    return share;
}

void WriteEvaluationShare(double share) {
    QSettings().setValue(EvaluationShareKey, share);
}

bool ReadFitColumns() {
    return QSettings().value(FitColumnsKey, false).toBool();
}

void WriteFitColumns(bool fit) {
    QSettings().setValue(FitColumnsKey, fit);
}

} // namespace MainF
