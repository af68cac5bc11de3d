/*
 * Shows a text beside a button and stays hidden until showText is called. A click is only passed
 * on as showAllRequested; the bar does not hide itself.
 */
#include "collection_filter_bar.h"

#include "elided_label.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace MainF {

CollectionFilterBar::CollectionFilterBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    TextLabel = new ElidedLabel;
    ShowAllButton = new QPushButton(QStringLiteral("Show all"));
    // The stretch gives the label the spare width.
    layout->addWidget(TextLabel, 1);
    layout->addWidget(ShowAllButton);
    connect(ShowAllButton, &QPushButton::clicked, this, &CollectionFilterBar::showAllRequested);
    hide();
}

void CollectionFilterBar::showText(const QString& text) {
    TextLabel->setText(text);
    show();
}

} // namespace MainF
