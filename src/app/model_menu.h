#pragma once

#include "score_options.h"

#include <QMenu>

class QAction;

namespace MainF {

// The Model menu: the options of the score that every page after Values follows. Class Prior
// multiplies each result's product by its share of the cases; Smoothing makes each factor
// rating * (count + α) / (cases + α * values), with the α that Smoothing Alpha sets (1 until
// then: Laplace's). Both start off, so the pages show the plain score until the person turns
// one on; nothing is kept for the next run. The window connects changed to its refresh.
class ModelMenu : public QMenu {
    Q_OBJECT

  public:
    explicit ModelMenu(QWidget* parent = nullptr);

    BayesU::TScoreOptions options() const;
    // Sets α and turns the smoothing on.
    void setSmoothing(const BayesU::TSmoothing& alpha);
    BayesU::TSmoothing alpha() const { return alpha_; }

    // Components, in menu order.
    QAction* PriorMenuItem = nullptr;
    QAction* SmoothingMenuItem = nullptr;
    QAction* SmoothingAlphaMenuItem = nullptr;

  signals:
    // An option was turned on or off, or α changed while the smoothing is on.
    void changed();

  private:
    void showAlpha();

    BayesU::TSmoothing alpha_{1, 0};
};

} // namespace MainF
