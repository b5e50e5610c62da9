#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>

class TDataSet;
class TDataSetModel;

// One column of a grid: the dataset field it shows, its title, its width in pixels, and whether
// it takes the room the others leave.
struct TGridColumn {
    QString field;
    QString title;
    int width = 100;
    bool stretch = false;
};

// The chosen columns of a dataset, in the grid's order and with the grid's titles; rows arrive
// a page at a time as the dataset's own model fetches them.
class TGridColumnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TGridColumnsModel(TDataSetModel& source, QList<TGridColumn> columns, QObject* parent = nullptr);

    const TGridColumn& Column(int column) const { return m_columns.at(column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    void mapColumns();

    TDataSetModel& m_source;
    QList<TGridColumn> m_columns;
    QList<int> m_sourceColumn; // -1 while the dataset lacks the field
};

// A grid bound to a dataset as the screens know it: the selected row is the dataset's current
// row both ways, whole rows are selected, and nothing is edited in place.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    TDBGrid(TDataSetModel& source, const QList<TGridColumn>& columns, QWidget* parent = nullptr);

    TDataSet& DataSet() const;
    // The field shown in a column.
    QString FieldOf(int column) const { return m_model->Column(column).field; }
    // Shows which column orders the rows and how.
    void ShowSortOrder(const QString& field, Qt::SortOrder order);

signals:
    // A column title was clicked.
    void TitleClick(const QString& field);
    // The operator clicked a row or moved to one; it is already the dataset's current row.
    void RowChosen();

private:
    void followDataSet();
    void rowChosen(const QModelIndex& current);

    TDataSetModel& m_source;
    TGridColumnsModel* m_model;
    bool m_following = false;
};
