#include "ui/common/TDBGrid.h"

#include "core/MessageService.h"
#include "core/VzError.h"
#include "records/TDataSet.h"
#include "records/TDataSetModel.h"

#include <QHeaderView>

TGridColumnsModel::TGridColumnsModel(TDataSetModel& source, QList<TGridColumn> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns)) {
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this,
            &TGridColumnsModel::beginResetModel);
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        mapColumns();
        endResetModel();
    });
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&source, &QAbstractItemModel::rowsInserted, this, &TGridColumnsModel::endInsertRows);
    mapColumns();
}

void TGridColumnsModel::mapColumns() {
    m_sourceColumn.clear();
    const QStringList fields = m_source.DataSet().FieldNames();
    for (const TGridColumn& c : m_columns) {
        int found = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(c.field, Qt::CaseInsensitive) == 0)
                found = i;
        m_sourceColumn << found;
    }
}

int TGridColumnsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_source.rowCount();
}

int TGridColumnsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TGridColumnsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_sourceColumn.size())
        return {};
    const int column = m_sourceColumn[index.column()];
    if (column < 0 || m_source.columnCount() <= column)
        return {};
    const QModelIndex at = m_source.index(index.row(), column);
    if (role == Qt::TextAlignmentRole) {
        const QVariant v = m_source.data(at, Qt::EditRole);
        const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                            v.typeId() == QMetaType::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return m_source.data(at, role);
}

QVariant TGridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TGridColumnsModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_source.canFetchMore();
}

void TGridColumnsModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    try {
        m_source.FetchPage();
    } catch (const VzError& e) {
        // Asked by the grid's scrolling: the operator learns it here, the rows read so far stay.
        MessageService::error(e.message());
    }
}

TDBGrid::TDBGrid(TDataSetModel& source, const QList<TGridColumn>& columns, QWidget* parent)
    : QTableView(parent), m_source(source), m_model(new TGridColumnsModel(source, columns, this)) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        if (columns[i].stretch)
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    }

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit TitleClick(FieldOf(column)); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowChosen(current); });
    connect(this, &QAbstractItemView::clicked, this, [this] { emit RowChosen(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::followDataSet);
    connect(&source.DataSet(), &TDataSet::CurrentRowChanged, this, &TDBGrid::followDataSet);
    followDataSet();
}

TDataSet& TDBGrid::DataSet() const {
    return m_source.DataSet();
}

void TDBGrid::ShowSortOrder(const QString& field, Qt::SortOrder order) {
    for (int i = 0; i < m_model->columnCount(); ++i) {
        if (FieldOf(i).compare(field, Qt::CaseInsensitive) == 0) {
            horizontalHeader()->setSortIndicatorShown(true);
            horizontalHeader()->setSortIndicator(i, order);
            return;
        }
    }
    horizontalHeader()->setSortIndicatorShown(false);
}

// The dataset moved (a search, a reload, a return to a remembered row): select its row, reading
// pages until the grid holds it.
void TDBGrid::followDataSet() {
    const TDataSet& ds = DataSet();
    if (m_model->columnCount() == 0 || !ds.Active())
        return;
    const int row = ds.RecNo();
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    m_following = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex at = m_model->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
        scrollTo(at);
    }
    m_following = false;
}

void TDBGrid::rowChosen(const QModelIndex& current) {
    if (m_following || !current.isValid())
        return;
    DataSet().MoveTo(current.row());
    emit RowChosen();
}
