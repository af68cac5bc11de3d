#pragma once

#include "BayesU.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFont;
class QTableView;

namespace MainF {

class CaseFilterModel;
class CollectionFilterBar;
class CollectionGridDelegate;
class CollectionGridModel;
class GridColumns;

// The Collection page: the cases of the loaded collection, one per row, values and results
// lower-cased; or only the cases behind a count, with a bar above the grid that says which
// and shows all again (so does Esc).
class CollectionPage : public QWidget {
    Q_OBJECT

  public:
    CollectionPage(const QFont& gridFont, int rowHeight, int columnWidth,
                   QWidget* parent = nullptr);

    // Shows every case of the collection; nothing empties the grid.
    void SetCollection(std::shared_ptr<const BayesU::TLoadedCollection> collection);
    // Shows only the cases behind a count, and the bar that says so.
    void ShowCases(const BayesU::TCaseFilter& filter);
    void ShowAllCases();

    QTableView* CollectionStringGrid = nullptr;
    CollectionGridModel* CollectionGridData = nullptr;
    CollectionGridDelegate* CollectionGridPainter = nullptr;
    CollectionFilterBar* CollectionFilter = nullptr;
    CaseFilterModel* CollectionFilterData = nullptr;
    // Ctrl+C and the grid's context menu.
    QAction* CollectionCopyMenuItem = nullptr;
    GridColumns* CollectionColumns = nullptr;

  private:
    // Shows these cases, or all; the columns keep their widths, as the collection is the same.
    void setCases(std::optional<std::vector<std::uint32_t>> cases);

    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
};

} // namespace MainF
