/*
 * Builds the Model menu and turns the state of its items into score options. The check marks are
 * themselves the stored state of the two options, so options() reads them afresh, while α lives in
 * alpha_ and stays set when the smoothing is off. Toggling an item is passed on as changed, and
 * setSmoothing does the same for a new α.
 */
#include "model_menu.h"

#include "text_conversion.h"

#include <QAction>
#include <QLocale>
#include <QSignalBlocker>

namespace MainF {

ModelMenu::ModelMenu(QWidget* parent) : QMenu(QStringLiteral("&Model"), parent) {
    PriorMenuItem = addAction(QStringLiteral("Class &Prior"));
    PriorMenuItem->setCheckable(true);
    PriorMenuItem->setToolTip(
        QStringLiteral("Multiply each result's product by its share of the cases"));
    SmoothingMenuItem = addAction(QString());
    SmoothingMenuItem->setCheckable(true);
    SmoothingAlphaMenuItem = addAction(QStringLiteral("Smoothing &Alpha..."));
    setToolTipsVisible(true);
    // Gives the smoothing item, created without a text, its caption and tooltip.
    showAlpha();
    connect(PriorMenuItem, &QAction::toggled, this, &ModelMenu::changed);
    connect(SmoothingMenuItem, &QAction::toggled, this, &ModelMenu::changed);
}

BayesU::TScoreOptions ModelMenu::options() const {
    BayesU::TScoreOptions options;
    options.Prior = PriorMenuItem->isChecked();
    if (SmoothingMenuItem->isChecked()) {
        options.Smoothing = alpha_;
    }
    return options;
}

void ModelMenu::setSmoothing(const BayesU::TSmoothing& alpha) {
    // Compared before either is overwritten: the same α with the smoothing already on tells
    // nobody, the same α that switches it on does.
    const bool news = alpha != alpha_ || !SmoothingMenuItem->isChecked();
    alpha_ = alpha;
    showAlpha();
    {
        // One change, told once below.
        const QSignalBlocker blocker(SmoothingMenuItem);
        SmoothingMenuItem->setChecked(true);
    }
    if (news) {
        emit changed();
    }
}

void ModelMenu::showAlpha() {
    const QString alpha =
        FromUtf8(BayesU::SmoothingText(alpha_, QLocale().decimalPoint().toStdString()));
    SmoothingMenuItem->setText(QStringLiteral("&Smoothing (\u03B1 = %1)").arg(alpha));
    SmoothingMenuItem->setToolTip(
        QStringLiteral("Each factor rating * (count + %1) / (cases + %1 * values)").arg(alpha));
}

} // namespace MainF
