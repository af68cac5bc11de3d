#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace MainF {

// A read-only table of texts: the header row, then the rows; marked rows (the chosen values in
// the counts) are bold and answer MarkedRole, for MarkedRowDelegate to colour.
class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit TextRowsModel(QObject* parent = nullptr);

    void setRows(std::vector<std::string> header, std::vector<std::vector<std::string>> rows,
                 std::vector<bool> marked = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> marked_;
};

} // namespace MainF
