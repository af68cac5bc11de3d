/*
 * Joins a fixed list of lines into one string; the version is the only part that is filled in, and
 * it is set at build time.
 */
#include "about_text.h"

#include <QStringList>

namespace MainF {

QString AboutText() {
    // TESSARO_VERSION must expand to a string literal, because QStringLiteral accepts nothing
    // else.
    const QStringList lines{
        QStringLiteral("//(*"),
        QStringLiteral("//  Tessaro %1").arg(QStringLiteral(TESSARO_VERSION)),
        QStringLiteral("//"),
        QStringLiteral("//  Naive Bayesian classification over a collection"),
        QStringLiteral("//  of example cases: choose a value and a rating for"),
        QStringLiteral("//  every value set, and compare the rated products"),
        QStringLiteral("//  of the results."),
        QStringLiteral("//"),
        QStringLiteral("//  Written in C++ with Qt 6 Widgets."),
        QStringLiteral("//  Released under the MIT license."),
        QStringLiteral("//*)"),
    };
    // The separator goes between lines only, so the text does not end in a line break.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace MainF
