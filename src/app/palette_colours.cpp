#include "palette_colours.h"

#include "cell_style.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace MainF {

namespace {

// The orange that desktops use for a warning; mixed into the palette's own window colour it
// stays a warning on a light and a dark desktop alike.
const QColor WarningTint(246, 116, 0);

const QColor WrongTint(220, 0, 0);

// The confusion table's shades run from white towards this blue.
const QColor ShadeTint(40, 120, 220);

constexpr double SelectionShare = 0.35;

// WCAG's relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

QColor Mixed(const QColor& base, const QColor& tint, double amount) {
    const double a = std::clamp(amount, 0.0, 1.0);
    const auto channel = [a](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * a));
    };
    return {channel(base.red(), tint.red()), channel(base.green(), tint.green()),
            channel(base.blue(), tint.blue())};
}

QColor ContrastingText(const QColor& background) {
    // Above this luminance black has the higher contrast ratio, below it white.
    constexpr double EvenContrast = 0.179;
    return Luminance(background) > EvenContrast ? QColor(Qt::black) : QColor(Qt::white);
}

QColor SelectedCellColour(const QColor& cell, const QPalette& palette) {
    return Mixed(cell, palette.color(QPalette::Active, QPalette::Highlight), SelectionShare);
}

QColor MarkedRowColour(const QPalette& palette) {
    return Mixed(palette.color(QPalette::Base),
                 palette.color(QPalette::Active, QPalette::Highlight), 0.22);
}

QColor ShareBarColour(const QPalette& palette, bool top) {
    return Mixed(palette.color(QPalette::Base),
                 palette.color(QPalette::Active, QPalette::Highlight), top ? 0.75 : 0.35);
}

QColor PredictionMarkColour(bool right) {
    const Rgb mark = right ? LightGreen : LightRed;
    return {mark.Red, mark.Green, mark.Blue};
}

QColor ConfusionShadeColour(const QPalette& palette, double share) {
    if (!(share > 0)) {
        return palette.color(QPalette::Base);
    }
    // The fewest cases still show; the most do not drown their number.
    constexpr double Least = 0.12;
    constexpr double Most = 0.65;
    return Mixed(Qt::white, ShadeTint, Least + (Most - Least) * std::min(share, 1.0));
}

QColor FaultTextColour(const QPalette& palette) {
    return Mixed(palette.color(QPalette::WindowText), WrongTint, 0.4);
}

QColor WarningColour(const QPalette& palette) {
    return Mixed(palette.color(QPalette::Window), WarningTint, 0.2);
}

QColor WarningEdgeColour(const QPalette& palette) {
    return Mixed(palette.color(QPalette::Window), WarningTint, 0.8);
}

} // namespace MainF
