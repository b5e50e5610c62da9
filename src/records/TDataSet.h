#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;
class TDMVovaveruze;

// One query of the data module: its SQL text and named parameters, and the rows of its last run,
// fetched from the server only as far as someone reads them, so that a grid over a hundred
// thousand patients costs one page. Every statement runs in the data module's transaction; a
// commit closes the dataset, and opening it again runs the same text with the same parameters.
class TDataSet : public QObject {
    Q_OBJECT
public:
    using TBookmark = int;

    TDataSet(TDMVovaveruze& dm, const QString& name, const QString& sql = {});
    ~TDataSet() override;
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const QString& Name() const { return m_name; }
    TDMVovaveruze& DataModule() const { return m_dm; }

    // Parameters are written ":name" in the text and bound by name in any letter case; a
    // parameter never set is NULL. Changing the text closes the dataset and forgets the
    // parameters.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }
    void SetParam(const QString& name, const QVariant& value);
    QVariant Param(const QString& name) const;

    // Whether the text is a query (SELECT or WITH), which Open may run; anything else only runs
    // through ExecSQL, so that reopening datasets never repeats a change.
    bool IsQuery() const;
    // Runs a query; the current row is the first. Raises DatabaseError.
    void Open();
    // Runs a query only to learn whether it finds a row, and closes it again.
    bool Exists();
    // Runs a statement that returns no rows (a procedure call); the result holds the
    // procedure's output values, if it has any. Raises DatabaseError.
    QSqlRecord ExecSQL();
    void Close();
    bool Active() const { return m_active; }

    // Navigation as the screens know it: Eof once a Next found no further row (at once for an
    // empty result), Bof before the first.
    bool IsEmpty() const { return m_rows.empty(); }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Next();
    void Prior();
    void Last();
    // Current row from 0; -1 without one.
    int RecNo() const { return m_current; }
    // Moves to a row; stays on the last row when the result is shorter. False without rows.
    bool MoveTo(int row);
    // Walks from the first row to the one whose ID column is id (never for id 0); false, on the
    // last row, when the result lacks it.
    bool GotoID(int id);
    TBookmark GetBookmark() const { return m_current; }
    void GotoBookmark(TBookmark bookmark) { MoveTo(bookmark); }

    // Columns of the current row by name, in any letter case. Without a current row, and for
    // NULL, the readers give 0, an empty text or an invalid date. An unknown column raises.
    QVariant FieldValue(const QString& name) const;
    int AsInteger(const QString& name) const;
    double AsFloat(const QString& name) const;
    QString AsString(const QString& name) const;
    QDate AsDate(const QString& name) const;
    QTime AsTime(const QString& name) const;
    QDateTime AsDateTime(const QString& name) const;
    QByteArray AsBytes(const QString& name) const;
    const QStringList& FieldNames() const { return m_fields; }
    // A column value as the screens show it: dates "dd/mm/yyyy", times "hh:mm:ss", text blobs
    // decoded, real numbers with the locale's separator; NULL as an empty text.
    static QString DisplayText(const QVariant& value);

    // The rows read so far, for the grids.
    int FetchedCount() const { return int(m_rows.size()); }
    bool AllFetched() const { return m_allFetched; }
    // Reads up to count more rows; returns how many arrived.
    int FetchMore(int count);
    const QVariant& Value(int row, int column) const { return m_rows[size_t(row)][column]; }

    // Drops the prepared statement (the data module does this before it ends a transaction).
    void ReleaseStatement();

signals:
    void Opened();
    void Closed();
    void CurrentRowChanged(int row);

private:
    void prepare();
    void bind();
    bool fetchUpTo(int count);
    void setCurrent(int row);
    int fieldIndex(const QString& name) const;

    TDMVovaveruze& m_dm;
    QString m_name;
    QString m_sql;
    QString m_positional;     // the text with "?" in place of each ":name"
    QStringList m_paramOrder; // upper-case names, one per "?"
    QHash<QString, QVariant> m_params;

    std::unique_ptr<QSqlQuery> m_query;
    quint64 m_preparedGeneration = 0;

    bool m_active = false;
    std::vector<QVariantList> m_rows;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;
    bool m_allFetched = true;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};
