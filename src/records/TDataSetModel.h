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
    // For a view bound to this model: a page that cannot be read is reported by FetchFailed.
    void fetchMore(const QModelIndex& parent = {}) override;
    // The next page; raises the dataset's error when it cannot be read, after adding the rows
    // that did arrive.
    void FetchPage();

signals:
    // fetchMore could not read the next page; the rows shown so far stay.
    void FetchFailed(const QString& message);

private:
    void reset();
    void addFetched(int wanted);

    TDataSet& m_dataSet;
    int m_rows = 0;
    int m_columns = 0;
};
