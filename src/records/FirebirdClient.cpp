#include "records/FirebirdClient.h"

#include "records/DatabaseError.h"

#include <QDir>
#include <QSqlDatabase>
#include <ibase.h>
#include <mutex>
#include <unistd.h>

namespace {

QString statusText(const ISC_STATUS* status) {
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p))
        parts << QString::fromUtf8(buffer);
    return parts.join(QStringLiteral(" - "));
}

QByteArray quoted(const QString& text) {
    QString t = text;
    return "'" + t.replace(QLatin1Char('\''), QStringLiteral("''")).toUtf8() + "'";
}

// Attaches as the administrator with that password; on a refusal status holds the engine's
// reasons.
bool attach(ISC_STATUS* status, isc_db_handle* db, const QString& connection,
            const QString& password) {
    const QByteArray name = connection.toUtf8();
    const QByteArray user = FirebirdClient::UserName().toUtf8();
    const QByteArray pass = password.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_password)).append(char(pass.size())).append(pass);
    return !isc_attach_database(status, 0, name.constData(), db, short(dpb.size()), dpb.data());
}

} // namespace

namespace FirebirdClient {

const QStringList& Passwords() {
    static const QStringList passwords = {QStringLiteral("wqzn47"), QStringLiteral("plumbgate")};
    return passwords;
}

QString UserName() {
    return QStringLiteral("SYSDBA");
}

void PrepareEnvironment() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        const QString folder =
            QDir::temp().filePath(QStringLiteral("vz800-firebird-%1").arg(getuid()));
        QDir().mkpath(folder);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    });
}

void SetLogin(QSqlDatabase& db, const QString& connection, const QString& password) {
    db.setDatabaseName(connection);
    db.setUserName(UserName());
    db.setPassword(password);
}

bool Attaches(const QString& connection, QString* why) {
    PrepareEnvironment();
    QString text;
    for (const QString& password : Passwords()) {
        ISC_STATUS_ARRAY status;
        isc_db_handle db = 0;
        if (attach(status, &db, connection, password)) {
            isc_detach_database(status, &db);
            return true;
        }
        text = statusText(status);
    }
    if (why)
        *why = text;
    return false;
}

void CreateEmptyDatabase(const QString& connection, const QString& password) {
    PrepareEnvironment();
    const QByteArray sql = "CREATE DATABASE " + quoted(connection) + " USER " + quoted(UserName()) +
                           " PASSWORD " + quoted(password) +
                           " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        throw DatabaseError(QStringLiteral("Não foi possível criar o banco de dados %1: %2")
                                .arg(connection, statusText(status)));
    }
    isc_detach_database(status, &db);
}

void DropDatabase(const QString& connection, const QString& password) {
    PrepareEnvironment();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (!attach(status, &db, connection, password))
        return;
    if (isc_drop_database(status, &db))
        isc_detach_database(status, &db);
}

void DropDatabaseAnyPassword(const QString& connection) {
    for (const QString& password : Passwords())
        DropDatabase(connection, password);
}

bool IsInUseByAnotherProcess(const QString& engineText) {
    return engineText.contains(QLatin1String("already opened"), Qt::CaseInsensitive);
}

} // namespace FirebirdClient
