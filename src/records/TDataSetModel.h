#pragma once

#include <QAbstractTableModel>

class TDataSet;

// Shows a dataset in a grid: the columns of its query, and its rows a page at a time as the
// grid scrolls (the dataset reads them from the server only then). The grid follows the
// dataset: a new run of its query resets the model.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPagina = 256;

    explicit TDataSetModel(TDataSet& dataSet, QObject* parent = nullptr);

    TDataSet& DataSet() const { return m_dataSet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    void reset();

    TDataSet& m_dataSet;
    int m_rows = 0;
    int m_columns = 0;
};
