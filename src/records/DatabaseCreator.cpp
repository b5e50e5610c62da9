#include "records/DatabaseCreator.h"

#include "core/AppHome.h"
#include "records/DatabaseError.h"
#include "records/DatabaseLocation.h"
#include "records/FirebirdClient.h"
#include "records/NormalRefFile.h"
#include "records/SchemaScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>

namespace {

bool tableExists(QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

void begin(QSqlDatabase& db, const QString& where) {
    if (!db.transaction())
        throw DatabaseError(where, db.lastError());
}

void commit(QSqlDatabase& db, const QString& where) {
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        throw DatabaseError(where, error);
    }
}

// One statement of the transaction the caller began; a failure rolls the whole transaction back.
void execute(QSqlDatabase& db, const QString& statement, const QString& where) {
    QSqlQuery q(db);
    const bool ok = q.exec(statement);
    const QSqlError error = q.lastError();
    q.finish();
    q = QSqlQuery();
    if (!ok) {
        db.rollback();
        throw DatabaseError(QStringLiteral("%1, comando \"%2\"").arg(where, statement.left(60)),
                            error);
    }
}

const QString kVersaoEsquema = QStringLiteral("VERSAOESQUEMA");

void setVersion(QSqlDatabase& db, int version) {
    const QString where = QStringLiteral("versão do banco");
    execute(db, QStringLiteral("DELETE FROM VERSAOESQUEMA"), where);
    execute(db, QStringLiteral("INSERT INTO VERSAOESQUEMA (VERSAO) VALUES (%1)").arg(version),
            where);
}

// A script's statements and its version number, in one transaction: the script takes effect
// whole or not at all. A table is usable only once the transaction that made it is committed,
// so the very first script, which makes VERSAOESQUEMA itself, records its number in a second
// transaction; a database that fails between the two is a new one, which creation removes.
void applyScript(QSqlDatabase& db, const SchemaScript::Script& script) {
    QFile file(script.path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(script.path));
    const QString where =
        QStringLiteral("Atualização do banco de dados (%1)").arg(QFileInfo(script.path).fileName());
    const bool versionTable = tableExists(db, kVersaoEsquema);
    begin(db, where);
    for (const QString& statement : SchemaScript::Statements(QString::fromUtf8(file.readAll())))
        execute(db, statement, where);
    if (versionTable)
        setVersion(db, script.version);
    commit(db, where);
    if (!versionTable) {
        begin(db, where);
        setVersion(db, script.version);
        commit(db, where);
    }
}

void loadNorms(QSqlDatabase& db, const QList<NormalRefFile::Row>& rows) {
    if (!db.transaction())
        throw DatabaseError(QStringLiteral("normas"), db.lastError());
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO NORMALREF (IDADE, PROGRAMA, ARQUIVO, VARIANCIA, "
                                 "ARQUIVO_2, VARIANCIA_2) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const NormalRefFile::Row& row : rows) {
            q.bindValue(0, row.idade);
            q.bindValue(1, row.programa);
            q.bindValue(2, row.arquivo);
            q.bindValue(3, row.variancia);
            q.bindValue(4, row.arquivo2);
            q.bindValue(5, row.variancia2);
            if (!q.exec()) {
                const QSqlError error = q.lastError();
                q = QSqlQuery();
                db.rollback();
                throw DatabaseError(QStringLiteral("Normas da idade %1").arg(row.idade), error);
            }
        }
    }
    if (!db.commit())
        throw DatabaseError(QStringLiteral("normas"), db.lastError());
}

QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vz800-creator-%1").arg(++counter);
}

// Creates the empty file with the first password the server takes; returns that password.
QString createEmpty(const DatabaseLocation& location) {
    QString lastError;
    for (const QString& password : FirebirdClient::Passwords()) {
        try {
            FirebirdClient::CreateEmptyDatabase(location.ConnectionString(), password);
            return password;
        } catch (const DatabaseError& e) {
            lastError = e.message();
            if (!location.IsRemote())
                break;
        }
    }
    throw DatabaseError(lastError);
}

void fill(const QString& connectionName, const DatabaseLocation& location, const QString& password,
          const QList<NormalRefFile::Row>& norms) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    FirebirdClient::SetLogin(db, location.ConnectionString(), password);
    if (!db.open())
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco criado"),
                            db.lastError());
    DatabaseCreator::UpgradeSchema(db, AppHome::file(QStringLiteral("schema")));
    loadNorms(db, norms);
    db.close();
}

} // namespace

namespace DatabaseCreator {

void CreateDatabase(const QString& path, const QString& normsFile) {
    FirebirdClient::PrepareEnvironment();
    const DatabaseLocation location = DatabaseLocation::Parse(path, AppHome::path());
    if (!location.IsRemote() && QFileInfo::exists(location.LocalFile()))
        throw FileError(QStringLiteral("O arquivo %1 já existe; o banco de dados não foi criado")
                            .arg(location.LocalFile()));
    // Reading the norms first: a bad norms file must not leave a half-made database.
    const QList<NormalRefFile::Row> norms = NormalRefFile::Read(
        normsFile.isEmpty() ? AppHome::file(QStringLiteral("schema/normalref.csv")) : normsFile);
    SchemaScript::ScriptsIn(AppHome::file(QStringLiteral("schema")));

    const QString password = createEmpty(location);
    const QString connectionName = newConnectionName();
    try {
        fill(connectionName, location, password, norms);
    } catch (...) {
        QSqlDatabase::removeDatabase(connectionName);
        FirebirdClient::DropDatabase(location.ConnectionString(), password);
        if (!location.IsRemote())
            QFile::remove(location.LocalFile());
        throw;
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void DropDatabase(const QString& path) {
    FirebirdClient::PrepareEnvironment();
    const DatabaseLocation location = DatabaseLocation::Parse(path, AppHome::path());
    FirebirdClient::DropDatabaseAnyPassword(location.ConnectionString());
    if (!location.IsRemote())
        QFile::remove(location.LocalFile());
}

int SchemaVersion(QSqlDatabase& db) {
    if (tableExists(db, kVersaoEsquema)) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT MAX(VERSAO) FROM VERSAOESQUEMA")) && q.next() &&
            !q.value(0).isNull())
            return q.value(0).toInt();
    }
    return tableExists(db, QStringLiteral("EXAME")) ? 1 : 0;
}

int UpgradeSchema(QSqlDatabase& db, const QString& schemaFolder) {
    // An installation without its schema folder still opens the database it has.
    if (!QDir(schemaFolder).exists())
        return 0;
    const int current = SchemaVersion(db);
    int applied = 0;
    for (const SchemaScript::Script& script : SchemaScript::ScriptsIn(schemaFolder)) {
        if (script.version <= current)
            continue;
        // A database made before versions were kept gets the table first, on its own, so that
        // each script can record its number in its own transaction.
        if (current > 0 && !tableExists(db, kVersaoEsquema)) {
            const QString where = QStringLiteral("versão do banco");
            begin(db, where);
            execute(db, QStringLiteral("CREATE TABLE VERSAOESQUEMA (VERSAO INTEGER NOT NULL)"),
                    where);
            commit(db, where);
        }
        applyScript(db, script);
        ++applied;
    }
    return applied;
}

} // namespace DatabaseCreator
