/*
 * Places the page's controls by hand, at coordinates meant for 96 dpi that one helper scales to
 * the screen, and keeps the two labels of changing text within the page. The Show methods put in
 * what the caller hands over and touch no track bar. Both a new text and a resize lead to the same
 * fitting methods, so it does not matter which comes last.
 */
#include "values_page.h"

#include "elided_label.h"
#include "value_type_list.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace MainF {

ValuesPage::ValuesPage(QWidget* parent) : QWidget(parent) {
    ValueTypeListBox = new ValueTypeList(this);
    ValueTypeListBox->setGeometry(Scaled(8), Scaled(32), Scaled(121), Scaled(153));
    ValueTypeListBox->setUniformItemSizes(true);
    ValueTypeListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueTypeLabel = AddLabel(QStringLiteral("Value Type:"), 8, 16);
    ValueTypeLabel->setBuddy(ValueTypeListBox);
    ValueTrackBar = AddTrackBar(144, 56, 1);
    MeaningLabel = new ElidedLabel(QStringLiteral("..."), this);
    MeaningLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MeaningLabel->move(Scaled(240), Scaled(88));
    FitMeaningLabel();
    ValueLabel = AddLabel(QStringLiteral("Value:"), 152, 40);
    RatingLabel = AddLabel(QStringLiteral("Rating:"), 152, 112);
    RatingTrackBar = AddTrackBar(144, 128, 2);
    Null = AddLabel(QStringLiteral("0"), 152, 160);
    Eins = AddLabel(QStringLiteral("1"), 242, 160);
    Zwei = AddLabel(QStringLiteral("2"), 330, 160);
    ChoicesSourceLabel = new ElidedLabel(this);
    ChoicesSourceLabel->move(Scaled(144), Scaled(16));
    ChoicesSourceLabel->hide();
    // Beside the value's track bar, where the page has room at its first-start size.
    OwnChoicesButton = new QPushButton(QStringLiteral("&Back to Your Choices"), this);
    OwnChoicesButton->adjustSize();
    OwnChoicesButton->move(Scaled(352), Scaled(56));
    OwnChoicesButton->hide();

    QWidget::setTabOrder(ValueTypeListBox, ValueTrackBar);
    QWidget::setTabOrder(ValueTrackBar, RatingTrackBar);
}

// The 96.0 keeps the division in floating point: at 120 dpi 121 becomes 151.25, rounded to 151,
// and at 96 dpi it stays 121.
int ValuesPage::Scaled(int pixels) const {
    return qRound(pixels * logicalDpiX() / 96.0);
}

QLabel* ValuesPage::AddLabel(const QString& text, int x, int y) {
    auto* created = new QLabel(text, this);
    // Texts from a file are shown letter for letter, never as markup.
    created->setTextFormat(Qt::PlainText);
    created->adjustSize();
    created->move(Scaled(x), Scaled(y));
    return created;
}

QSlider* ValuesPage::AddTrackBar(int x, int y, int maximum) {
    auto* created = new QSlider(Qt::Horizontal, this);
    created->setRange(0, maximum);
    created->setTickPosition(QSlider::TicksBelow);
    created->setTickInterval(1);
    // Qt's default page step of 10 would carry a click beside the handle across these short ranges
    // in one go.
    created->setPageStep(1);
    created->setFocusPolicy(Qt::StrongFocus);
    created->setGeometry(Scaled(x), Scaled(y), Scaled(201), Scaled(33));
    return created;
}

void ValuesPage::ShowValueSets(const QStringList& names, int selected) {
    // Refilling the list and setting its row would emit its selection signals, and their handlers
    // would take that for a choice by the person.
    const QSignalBlocker blocker(ValueTypeListBox);
    ValueTypeListBox->SetNames(names, Scaled(13));
    ValueTypeListBox->setCurrentRow(selected);
}

void ValuesPage::ShowMeaning(const QString& value) {
    MeaningLabel->setText(value);
    FitMeaningLabel();
}

void ValuesPage::ShowChoicesSource(const QString& source, bool ownChoicesKept) {
    ChoicesSourceLabel->setText(source);
    ChoicesSourceLabel->setVisible(!source.isEmpty());
    OwnChoicesButton->setVisible(ownChoicesKept);
    FitChoicesSourceLabel();
}

void ValuesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitMeaningLabel();
    FitChoicesSourceLabel();
}

void ValuesPage::FitChoicesSourceLabel() {
    // Four scaled pixels stay free at the page's edge. At 96 dpi, with the label at 144 and a page
    // 400 wide, the room is 252: a text of 300 is held to 252, one of 100 keeps its 100.
    const int room = std::max(width() - ChoicesSourceLabel->x() - Scaled(4),
                              ChoicesSourceLabel->minimumSizeHint().width());
    ChoicesSourceLabel->resize(std::min(ChoicesSourceLabel->sizeHint().width(), room),
                               ChoicesSourceLabel->sizeHint().height());
}

void ValuesPage::FitMeaningLabel() {
    // The label grows and shrinks to its text with its left edge where it is.
    const QSize whole = MeaningLabel->sizeHint();
    // On a page narrower than the label's left edge the difference is negative, so the room is
    // kept from falling below the label's smallest width.
    const int room = std::max(width() - MeaningLabel->x(), MeaningLabel->minimumSizeHint().width());
    MeaningLabel->resize(std::min(whole.width(), room), whole.height());
}

} // namespace MainF
