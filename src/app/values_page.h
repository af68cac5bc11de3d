#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace MainF {

class ElidedLabel;
class ValueTypeList;

// The Values page: the value sets in a list, and for the one selected a track bar for its
// value with the value in words below it, and a track bar for its rating (0, 1 or 2). The
// window's handlers keep the choices; the page only shows them.
class ValuesPage : public QWidget {
    Q_OBJECT

  public:
    explicit ValuesPage(QWidget* parent);

    // Replaces the list by the value sets' names and selects one, without a click.
    void ShowValueSets(const QStringList& names, int selected);
    // The chosen value in words, under the value's track bar.
    void ShowMeaning(const QString& value);
    // Where the choices came from ("Values of row 3 of days.csv"), with the way back to the
    // person's own when there are own choices to go back to; empty when the person chose.
    void ShowChoicesSource(const QString& source, bool ownChoicesKept = false);

    // Components, in declaration order.
    ValueTypeList* ValueTypeListBox = nullptr;
    QLabel* ValueTypeLabel = nullptr;
    QSlider* ValueTrackBar = nullptr;
    ElidedLabel* MeaningLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QLabel* RatingLabel = nullptr;
    QSlider* RatingTrackBar = nullptr;
    QLabel* Null = nullptr;
    QLabel* Eins = nullptr;
    QLabel* Zwei = nullptr;
    ElidedLabel* ChoicesSourceLabel = nullptr;
    QPushButton* OwnChoicesButton = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int Scaled(int pixels) const;
    // The label as wide as its text, but for a value too long for the page, which is cut at
    // the page's edge.
    void FitMeaningLabel();
    void FitChoicesSourceLabel();
    QLabel* AddLabel(const QString& text, int x, int y);
    QSlider* AddTrackBar(int x, int y, int maximum);
};

} // namespace MainF
