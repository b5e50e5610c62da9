/*
 * Carries a query from its named-parameter text to rows held in memory. SetSQL splits the text
 * into a positional form and a list of names, and SetParam stores values by upper-case name. Open
 * and ExecSQL prepare the statement once per data-module transaction, bind the values by position
 * and run it. Open reads only the first row; navigation and FetchMore pull further rows from the
 * forward-only cursor into m_rows, which the readers and the grid model index.
 */
#include "records/TDataSet.h"

#include "core/Convert.h"
#include "core/Nearest.h"
#include "records/DatabaseError.h"
#include "records/TDMVovaveruze.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// ":name" becomes "?", outside quotes and comments; a trailing ";" is dropped, as the server
// refuses it.
void splitParameters(const QString& sql, QString& positional, QStringList& names) {
    positional.clear();
    names.clear();
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A quoted text is copied whole, so ':x' holds no parameter. An unclosed quote copies the
        // rest of the text.
        if (c == '\'' || c == '"') {
            int end = text.indexOf(c, i + 1);
            end = end < 0 ? n - 1 : end;
            positional += text.mid(i, end - i + 1);
            i = end;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            // A -- comment is copied up to its line end, colons included.
            while (i < n && text[i] != '\n')
                positional += text[i++];
            if (i < n)
                positional += text[i];
        } else if (c == ':' && i + 1 < n && isNameChar(text[i + 1])) {
            // For example, "a = :id AND b = :Id" becomes "a = ? AND b = ?" with the names ID and
            // ID, so one value is bound to both.
            int end = i + 1;
            while (end < n && isNameChar(text[end]))
                ++end;
            names << text.mid(i + 1, end - i - 1).toUpper();
            positional += QLatin1Char('?');
            // Steps back one, because the loop's ++i moves past the name's last character.
            i = end - 1;
        } else {
            positional += c;
        }
    }
}

} // namespace

TDataSet::TDataSet(TDMVovaveruze& dm, const QString& name, const QString& sql)
    : m_dm(dm), m_name(name) {
    SetSQL(sql);
}

TDataSet::~TDataSet() = default;

void TDataSet::SetSQL(const QString& sql) {
    Close();
    // Setting the same text again keeps the prepared statement; the parameters are forgotten
    // either way.
    if (sql != m_sql)
        ReleaseStatement();
    m_sql = sql;
    m_params.clear();
    splitParameters(sql, m_positional, m_paramOrder);
}

void TDataSet::SetParam(const QString& name, const QVariant& value) {
    m_params.insert(name.toUpper(), value);
}

QVariant TDataSet::Param(const QString& name) const {
    return m_params.value(name.toUpper());
}

void TDataSet::ReleaseStatement() {
    m_query.reset();
}

void TDataSet::prepare() {
    if (!m_dm.Connected())
        throw DatabaseError(QStringLiteral("O banco de dados não está conectado"));
    if (m_positional.isEmpty())
        throw DatabaseError(QStringLiteral("%1: nenhum comando SQL").arg(m_name));
    // A statement is reused only while the data module's transaction generation is still the one
    // it was prepared in; otherwise it is prepared again.
    if (m_query && m_preparedGeneration == m_dm.TransactionGeneration())
        return;
    m_dm.EnsureTransaction();
    auto query = std::make_unique<QSqlQuery>(m_dm.Database());
    // Rows are read once, in order, and kept in m_rows, which is what allows moving back.
    query->setForwardOnly(true);
    if (!query->prepare(m_positional))
        throw DatabaseError(QStringLiteral("Erro no comando \"%1\"").arg(m_sql),
                            query->lastError());
    m_query = std::move(query);
    m_preparedGeneration = m_dm.TransactionGeneration();
}

void TDataSet::bind() {
    // The i-th "?" gets the value of its name; a name never set binds a null QVariant.
    for (int i = 0; i < m_paramOrder.size(); ++i)
        m_query->bindValue(i, m_params.value(m_paramOrder[i]));
}

bool TDataSet::IsQuery() const {
    static const QRegularExpression query(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return query.match(m_sql).hasMatch();
}

void TDataSet::Open() {
    Close();
    if (!IsQuery())
        throw DatabaseError(QStringLiteral("%1: \"%2\" não é uma consulta").arg(m_name, m_sql));
    prepare();
    bind();
    if (!m_query->exec())
        throw DatabaseError(QStringLiteral("Erro no comando \"%1\"").arg(m_sql),
                            m_query->lastError());
    const QSqlRecord record = m_query->record();
    m_fields.clear();
    m_fieldIndex.clear();
    // Field names keep their case for the headers; the index uses upper case, so readers match any
    // case.
    for (int i = 0; i < record.count(); ++i) {
        m_fields << record.fieldName(i);
        m_fieldIndex.insert(record.fieldName(i).toUpper(), i);
    }
    m_allFetched = false;
    m_active = true;
    // Only one row is read, which is enough to tell whether the result is empty and to stand on
    // the first row.
    fetchUpTo(1);
    m_eof = m_rows.empty();
    m_bof = true;
    setCurrent(m_rows.empty() ? -1 : 0);
    // Emitted last, so a model reset by this signal already sees the columns and the first row.
    emit Opened();
}

bool TDataSet::Exists() {
    Open();
    const bool found = !IsEmpty();
    Close();
    return found;
}

QSqlRecord TDataSet::ExecSQL() {
    Close();
    prepare();
    bind();
    if (!m_query->exec())
        throw DatabaseError(QStringLiteral("Erro no comando \"%1\"").arg(m_sql),
                            m_query->lastError());
    // The driver cannot step onto the result of a procedure without output values.
    if (m_query->isSelect() && !m_query->record().isEmpty() && m_query->next())
        return m_query->record();
    return {};
}

void TDataSet::Close() {
    const bool was = m_active;
    m_active = false;
    m_rows.clear();
    // Marked as all fetched so that FetchMore reads nothing from a closed dataset.
    m_allFetched = true;
    m_eof = m_bof = true;
    m_current = -1;
    // Closed is emitted only when the dataset was open, so closing twice resets a grid once.
    if (was)
        emit Closed();
}

bool TDataSet::fetchUpTo(int count) {
    // Reads until count rows are held or the cursor ends, and returns whether count was reached.
    // For example, on row 4, Next asks for 6 rows to learn whether row 5 exists.
    while (int(m_rows.size()) < count && !m_allFetched) {
        if (!m_query || !m_query->next()) {
            // A false from next() means the end of the rows unless the query also reports an
            // error.
            if (m_query && m_query->lastError().isValid())
                throw DatabaseError(QStringLiteral("Erro ao ler \"%1\"").arg(m_sql),
                                    m_query->lastError());
            m_allFetched = true;
            break;
        }
        QVariantList row;
        const int columns = int(m_fields.size());
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(m_query->value(c));
        m_rows.push_back(std::move(row));
    }
    return int(m_rows.size()) >= count;
}

int TDataSet::FetchMore(int count) {
    // For example, with 10 rows held and count 256, if the result ends 40 rows later it returns
    // 40. A closed dataset returns 0.
    const int before = FetchedCount();
    if (m_active)
        fetchUpTo(before + count);
    return FetchedCount() - before;
}

void TDataSet::setCurrent(int row) {
    if (row == m_current)
        return;
    m_current = row;
    emit CurrentRowChanged(row);
}

void TDataSet::First() {
    m_bof = true;
    m_eof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : 0);
}

void TDataSet::Next() {
    if (m_eof)
        return;
    // Without a further row, the current row stays and only Eof is set.
    if (fetchUpTo(m_current + 2)) {
        m_bof = false;
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

void TDataSet::Prior() {
    if (m_current > 0) {
        m_eof = false;
        setCurrent(m_current - 1);
    } else {
        m_bof = true;
    }
}

void TDataSet::Last() {
    if (!m_active)
        return;
    fetchUpTo(std::numeric_limits<int>::max());
    m_eof = true;
    m_bof = m_rows.empty();
    setCurrent(int(m_rows.size()) - 1);
}

bool TDataSet::MoveTo(int row) {
    if (!m_active || m_rows.empty() || row < 0)
        return false;
    // For example, with a result of 100 rows, MoveTo(150) stands on row 99 and still returns true.
    fetchUpTo(row + 1);
    m_eof = m_bof = false;
    setCurrent(std::min(row, int(m_rows.size()) - 1));
    return true;
}

bool TDataSet::GotoID(int id) {
    First();
    while (!Eof()) {
        // Each step reads one more row, so finding a row far down the list fetches every row
        // before it.
        if (id != 0 && AsInteger(QStringLiteral("ID")) == id)
            return true;
        Next();
    }
    return false;
}

int TDataSet::fieldIndex(const QString& name) const {
    const auto it = m_fieldIndex.constFind(name.toUpper());
    if (it == m_fieldIndex.constEnd())
        throw DatabaseError(QStringLiteral("%1: campo '%2' não encontrado").arg(m_name, name));
    return it.value();
}

QVariant TDataSet::FieldValue(const QString& name) const {
    if (!m_active)
        return {};
    // A closed dataset gives null before the name is checked; an open one raises for an unknown
    // column even with no current row.
    const int column = fieldIndex(name);
    if (m_current < 0)
        return {};
    return m_rows[size_t(m_current)][column];
}

int TDataSet::AsInteger(const QString& name) const {
    const QVariant v = FieldValue(name);
    if (v.isNull())
        return 0;
    // A real number becomes an int through Nearest, not through toInt.
    if (v.typeId() == QMetaType::Double)
        return int(Nearest(v.toDouble()));
    return v.toInt();
}

double TDataSet::AsFloat(const QString& name) const {
    const QVariant v = FieldValue(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

QString TDataSet::DisplayText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double:
        return FloatToStr(v.toDouble());
    default:
        return v.toString();
    }
}

QString TDataSet::AsString(const QString& name) const {
    return DisplayText(FieldValue(name));
}

QDate TDataSet::AsDate(const QString& name) const {
    const QVariant v = FieldValue(name);
    // A date-time column gives its date part; AsTime likewise gives its time part.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QTime TDataSet::AsTime(const QString& name) const {
    const QVariant v = FieldValue(name);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}

QDateTime TDataSet::AsDateTime(const QString& name) const {
    const QVariant v = FieldValue(name);
    // A date column gives that date at midnight.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QByteArray TDataSet::AsBytes(const QString& name) const {
    return FieldValue(name).toByteArray();
}
