#pragma once

// The pages that show what follows from the choices: Calculation and the pages that explain
// its score. Each is a Page, shown from one PageState, so that a new page is a new subclass
// and one line that adds it to the window.

#include "BayesU.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace MainF {

// What a page is shown from: values the window made once and every page shares.
struct PageState {
    std::shared_ptr<const BayesU::TLoadedCollection> Collection;
    BayesU::TChosens Chosens;
    std::shared_ptr<const BayesU::TScore> Score; // the score of Chosens
    QString DecimalSeparator;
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
};

} // namespace MainF
