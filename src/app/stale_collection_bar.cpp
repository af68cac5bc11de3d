/*
 * Lays out a warning strip of an icon, two lines of text and a button, which stays hidden until
 * showProblem() fills and shows it. A click is only passed on as reloadRequested(); nothing here
 * reads a file or hides the bar again, so both are up to its owner.
 */
#include "stale_collection_bar.h"

#include "elided_label.h"
#include "palette_colours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace MainF {

StaleCollectionBar::StaleCollectionBar(QWidget* parent) : QFrame(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 6, 4);
    IconLabel = new QLabel;
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    IconLabel->setPixmap(style()
                             ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                             .pixmap(iconSize, iconSize));
    layout->addWidget(IconLabel, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    MessageLabel = new ElidedLabel;
    DetailLabel = new ElidedLabel;
    texts->addWidget(MessageLabel);
    texts->addWidget(DetailLabel);
    layout->addLayout(texts, 1);

    ReloadButton = new QPushButton(QStringLiteral("&Reload"));
    layout->addWidget(ReloadButton, 0, Qt::AlignVCenter);
    connect(ReloadButton, &QPushButton::clicked, this, &StaleCollectionBar::reloadRequested);
    // Without this the bar would appear together with its parent window, before there is a problem
    // to show.
    hide();
}

void StaleCollectionBar::showProblem(const QString& message, const QString& detail) {
    MessageLabel->setText(message);
    DetailLabel->setText(detail);
    // A hidden label takes no room in the layout, so a message without detail gets a lower bar.
    DetailLabel->setVisible(!detail.isEmpty());
    show();
}

void StaleCollectionBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(WarningEdgeColour(palette()), 1));
    painter.setBrush(WarningColour(palette()));
    // A pen one pixel wide is centred on its path: a left edge at 1.5 covers exactly the pixel
    // from 1 to 2, so the line stays sharp under antialiasing.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
}

} // namespace MainF
