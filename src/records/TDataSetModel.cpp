/*
 * Adapts a TDataSet to a Qt table model for grids. The model shows only the rows it has added
 * through FetchPage. The dataset's Opened and Closed signals reset it to zero rows, after which
 * the view's canFetchMore and fetchMore calls ask for pages of kPagina rows.
 */
#include "records/TDataSetModel.h"

#include "core/VzError.h"
#include "records/TDataSet.h"

TDataSetModel::TDataSetModel(TDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet) {
    connect(&dataSet, &TDataSet::Opened, this, &TDataSetModel::reset);
    connect(&dataSet, &TDataSet::Closed, this, &TDataSetModel::reset);
    reset();
}

void TDataSetModel::reset() {
    beginResetModel();
    // A closed dataset shows no columns.
    m_columns = m_dataSet.Active() ? int(m_dataSet.FieldNames().size()) : 0;
    // The grid asks for the first page itself (canFetchMore).
    m_rows = 0;
    endResetModel();
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    const QVariant& v = m_dataSet.Value(index.row(), index.column());
    // EditRole gives the raw value; DisplayRole gives text for everything except whole numbers.
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole || v.isNull())
        return {};
    // Numbers stay numbers, so that the grid aligns them.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v;
    return TDataSet::DisplayText(v);
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns)
        return {};
    return m_dataSet.FieldNames().at(section);
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !m_dataSet.Active())
        return false;
    // More rows can come when the dataset already holds rows not yet shown, or when its cursor is
    // not exhausted.
    return m_rows < m_dataSet.FetchedCount() || !m_dataSet.AllFetched();
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    try {
        FetchPage();
    } catch (const VzError& e) {
        // A view's scrolling has no way to take an error.
        emit FetchFailed(e.message());
    }
}

void TDataSetModel::FetchPage() {
    if (!canFetchMore())
        return;
    // For example, with 256 rows shown and 300 held, wanted is 512 and the dataset is asked for
    // 212 more. The model then shows up to 512 of the rows the dataset holds.
    const int wanted = m_rows + kPagina;
    try {
        if (m_dataSet.FetchedCount() < wanted)
            m_dataSet.FetchMore(wanted - m_dataSet.FetchedCount());
    } catch (const VzError&) {
        // The rows that did arrive before the error are shown all the same.
        addFetched(wanted);
        throw;
    }
    addFetched(wanted);
}

void TDataSetModel::addFetched(int wanted) {
    // Only rows that are both wanted and held are added; when there is nothing new, the model is
    // left untouched.
    const int available = std::min(wanted, m_dataSet.FetchedCount());
    if (available <= m_rows)
        return;
    beginInsertRows({}, m_rows, available - 1);
    m_rows = available;
    endInsertRows();
}
