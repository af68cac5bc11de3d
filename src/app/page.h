#pragma once

// The pages that show what follows from the choices: Calculation and the pages that explain
// its score. Each is a Page, shown from one PageState, so that a new page is a new subclass
// and one line that adds it to the window.

#include "BayesU.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <memory>

namespace MainF {

// A judged row whose why the pages show in place of the person's own choices: the table's
// values of that row, the value sets it leaves out counted as rated 0.
struct ShownRow {
    QString Table; // the table's file name
    std::size_t Row = 0;
    bool Judged = true;      // false: a cell of the row is no value, and the row has no score
    QString Why;             // one line: what the row comes to, or why it is not judged
    BayesU::TChosens Scored; // the choices the row's score is of
};

// What a page is shown from: values the window made once and every page shares.
struct PageState {
    std::shared_ptr<const BayesU::TLoadedCollection> Collection;
    BayesU::TChosens Chosens;
    std::shared_ptr<const BayesU::TScore> Score; // the score of Chosens
    QString DecimalSeparator;
    QString GroupSeparator; // between the thousands of a count shown to a person
    // While a judged row is shown: that row; Score is then the score of its Scored choices.
    std::shared_ptr<const ShownRow> Row;
};

// The window refreshes the page shown when the person enters it and when a reload brings a
// new collection while it is shown, and clears every page when a collection comes in or goes.
// A page holds on to what it shows (the state's shared values), never to the window's data.
class Page : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    virtual void Refresh(const PageState& state) = 0;
    virtual void Clear() = 0;

  signals:
    // Enter or a double-click on a number asks for the cases behind it.
    void casesRequested(const BayesU::TCaseFilter& filter);
    // The person asks to leave a judged row for their own choices.
    void ownChoicesRequested();
};

} // namespace MainF
