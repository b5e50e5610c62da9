/*
 * Owns one named Qt connection to a Firebird database, one transaction on it, and the datasets
 * that share both. ConnectDatabase looks for a password that opens the file, turns away a database
 * with no schema version, upgrades the schema, and opens the datasets in openOrder. Every commit
 * or rollback goes through endTransaction, which first closes all datasets and then raises the
 * transaction generation by one. TWork objects nest, and only the outermost one ends the
 * transaction; finishWork then reopens the datasets that were open and returns each one to its
 * row.
 */
#include "records/TDMVovaveruze.h"

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "records/DatabaseCreator.h"
#include "records/DatabaseError.h"
#include "records/DatabaseLocation.h"
#include "records/FirebirdClient.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>

namespace {

// Each data module gets its own connection name, so two instances never share a Qt named
// connection. The atomic counter keeps the names distinct even when modules are built on different
// threads.
QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vz800-dm-%1").arg(++counter);
}

const QString kSemConexao = QStringLiteral(
    "Erro - Não foi possivel conectar ao banco de dados.\rEntre em contato com a assistência "
    "técnica.");
const QString kEmUso = QStringLiteral(
    "Erro - O banco de dados já está aberto por outro programa nesta estação.\rFeche o outro "
    "programa e tente novamente.");

const QString kListasNaoAtualizadas =
    QStringLiteral("As alterações foram gravadas, mas as listas não puderam ser atualizadas: %1");

} // namespace

// Each dataset receives this module, its name and the SQL text it runs on Open. IBQueryNormalRef
// starts with no text and is not in openOrder.
TDMVovaveruze::TDMVovaveruze()
    : IBTableMedico(*this, "IBTableMedico", "SELECT * FROM MEDICO"),
      IBTablePaciente(*this, "IBTablePaciente", "SELECT * FROM PACIENTE"),
      IBTablePertence(*this, "IBTablePertence", "SELECT * FROM PERTENCE"),
      IBTableExame(*this, "IBTableExame", "SELECT * FROM EXAME"),
      IBTableDadosClinica(*this, "IBTableDadosClinica", "SELECT * FROM DADOSCLINICA"),
      IBQueryMedico(*this, "IBQueryMedico", "select * from MEDICO;"),
      IBQueryPaciente(*this, "IBQueryPaciente", "select * from PACIENTE;"),
      IBQueryPertence(*this, "IBQueryPertence", "select * from PERTENCE;"),
      IBQueryExame(*this, "IBQueryExame", "select * from EXAME;"),
      IBQueryDadosClinica(*this, "IBQueryDadosClinica", "select * from DADOSCLINICA;"),
      IBQueryMedicoOperation(*this, "IBQueryMedicoOperation", "select * from MEDICO;"),
      IBQueryPacienteOperation(*this, "IBQueryPacienteOperation", "select * from PACIENTE;"),
      IBQueryPertenceOperation(*this, "IBQueryPertenceOperation", "select * from PERTENCE;"),
      IBQueryExameOperation(*this, "IBQueryExameOperation", "select * from EXAME;"),
      IBQueryClinicaOperation(*this, "IBQueryClinicaOperation", "select * from DADOSCLINICA;"),
      IBQueryNormalRef(*this, "IBQueryNormalRef"), DataSourceQueryMedico(IBQueryMedico),
      DataSourceQueryPaciente(IBQueryPaciente), DataSourceQueryExame(IBQueryExame),
      m_connectionName(newConnectionName()) {
    // The client environment is prepared before the QIBASE driver is added for this connection.
    FirebirdClient::PrepareEnvironment();
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
}

// Commits and closes first, then releases every statement before the connection is removed,
// because Qt warns when a removed connection is still used by queries.
TDMVovaveruze::~TDMVovaveruze() {
    DisconnectDatabase();
    for (TDataSet* ds : openOrder())
        ds->ReleaseStatement();
    IBQueryNormalRef.ReleaseStatement();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// With false, Qt returns the handle without trying to open the connection.
QSqlDatabase TDMVovaveruze::Database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool TDMVovaveruze::Connected() const {
    return Database().isOpen();
}

// Tables come first, then the five browse queries, then the five operation queries.
// CommitAndReopenBrowse takes the first ten, so a new dataset must be placed with that split in
// mind.
QList<TDataSet*> TDMVovaveruze::openOrder() {
    return {&IBTableDadosClinica,
            &IBTableMedico,
            &IBTablePaciente,
            &IBTablePertence,
            &IBTableExame,
            &IBQueryDadosClinica,
            &IBQueryMedico,
            &IBQueryPaciente,
            &IBQueryPertence,
            &IBQueryExame,
            &IBQueryClinicaOperation,
            &IBQueryMedicoOperation,
            &IBQueryPacienteOperation,
            &IBQueryPertenceOperation,
            &IBQueryExameOperation};
}

// Closes first because the login settings take effect only on the next open.
bool TDMVovaveruze::tryOpen(const QString& connection, const QString& password) {
    QSqlDatabase db = Database();
    db.close();
    FirebirdClient::SetLogin(db, connection, password);
    return db.open();
}

int TDMVovaveruze::ConnectDatabase(const QString& path) {
    DisconnectDatabase();
    m_upgradeFailure.clear();
    const DatabaseLocation location = DatabaseLocation::Parse(path, AppHome::path());
    // A server path cannot be checked on this machine, so only local paths are tested for a file.
    if (!location.IsRemote() && !QFileInfo(location.LocalFile()).isFile())
        return ArquivoInexistente;

    bool open = false;
    for (const QString& password : FirebirdClient::Passwords()) {
        if (tryOpen(location.ConnectionString(), password)) {
            open = true;
            break;
        }
        // A file held by another program refuses every password alike.
        if (FirebirdClient::IsInUseByAnotherProcess(Database().lastError().databaseText())) {
            MessageService::current().show(kEmUso, QStringLiteral("ERRO"),
                                           MessageService::Buttons::Ok,
                                           MessageService::Icon::Error);
            return SenhaRecusada;
        }
    }
    if (!open) {
        MessageService::current().show(kSemConexao, QStringLiteral("ERRO"),
                                       MessageService::Buttons::Ok, MessageService::Icon::Error);
        return SenhaRecusada;
    }
    QSqlDatabase db = Database();
    // Only CreateDatabase makes a database: a file of some other program is left as it was,
    // never given our tables.
    if (DatabaseCreator::SchemaVersion(db) == 0) {
        db.close();
        return DataSetFalhou;
    }
    // Set only once the database is known to be one of ours, before the upgrade runs.
    m_databaseName = location.ConnectionString();

    try {
        DatabaseCreator::UpgradeSchema(db, AppHome::file(QStringLiteral("schema")));
    } catch (const VzError& e) {
        // Kept for UpgradeFailure; the connection stays open and no dataset has been opened.
        m_upgradeFailure = e.message();
        return DataSetFalhou;
    }
    // Makes the EnsureTransaction inside reopen begin a fresh transaction on the new connection.
    m_inTransaction = false;
    return reopen(openOrder()) ? Conectado : DataSetFalhou;
}

bool TDMVovaveruze::reopen(const QList<TDataSet*>& dataSets) {
    try {
        // The transaction must exist before any dataset runs its statement.
        EnsureTransaction();
        // An operation dataset whose last statement was a procedure call has nothing to show
        // and stays closed until its next statement.
        for (TDataSet* ds : dataSets)
            if (ds->IsQuery())
                ds->Open();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void TDMVovaveruze::EnsureTransaction() {
    if (m_inTransaction)
        return;
    QSqlDatabase db = Database();
    if (!db.transaction())
        throw DatabaseError(QStringLiteral("Não foi possível iniciar a transação"), db.lastError());
    m_inTransaction = true;
}

void TDMVovaveruze::closeAll() {
    for (TDataSet* ds : openOrder()) {
        ds->Close();
        ds->ReleaseStatement();
    }
    IBQueryNormalRef.Close();
    IBQueryNormalRef.ReleaseStatement();
}

void TDMVovaveruze::endTransaction(bool commit) {
    // Datasets are closed and their statements released before the transaction ends. The
    // generation rises by one on every call, whether or not a transaction was open.
    closeAll();
    ++m_generation;
    if (!m_inTransaction)
        return;
    QSqlDatabase db = Database();
    // Cleared before the commit or rollback, so the flag is false whatever the outcome and the
    // next EnsureTransaction starts a new transaction.
    m_inTransaction = false;
    const bool ok = commit ? db.commit() : db.rollback();
    if (!ok) {
        const QSqlError error = db.lastError();
        // Leaves no half-ended transaction behind for the next one to trip on.
        if (commit)
            db.rollback();
        throw DatabaseError(commit ? QStringLiteral("Não foi possível gravar as alterações")
                                   : QStringLiteral("Não foi possível desfazer as alterações"),
                            error);
    }
}

bool TDMVovaveruze::CommitAndReopenAll() {
    try {
        endTransaction(true);
    } catch (const DatabaseError&) {
        // A failed commit reopens nothing, and the datasets stay closed.
        return false;
    }
    return reopen(openOrder());
}

bool TDMVovaveruze::CommitAndReopenBrowse() {
    try {
        endTransaction(true);
    } catch (const DatabaseError&) {
        return false;
    }
    // The five tables and the five browse queries; the operation queries stay closed until their
    // next statement.
    return reopen(openOrder().mid(0, 10));
}

bool TDMVovaveruze::DisconnectDatabase() {
    // There is no transaction to end, so only the datasets are closed, and that counts as success.
    if (!Connected()) {
        closeAll();
        return true;
    }
    bool ok = true;
    try {
        endTransaction(true);
    } catch (const DatabaseError&) {
        ok = false;
    }
    QSqlDatabase db = Database();
    db.close();
    // The driver's last error may be an earlier one (a refused first password of a server):
    // a closing is judged by the connection being closed.
    ok = ok && !db.isOpen();
    m_databaseName.clear();
    return ok;
}

void TDMVovaveruze::finishWork(bool commit) {
    // The active datasets and their row numbers are recorded before endTransaction closes
    // everything, IBQueryNormalRef included.
    QList<TDataSet*> wasOpen;
    QList<int> rows;
    QList<TDataSet*> all = openOrder();
    all << &IBQueryNormalRef;
    for (TDataSet* ds : all) {
        if (ds->Active()) {
            wasOpen << ds;
            rows << ds->RecNo();
        }
    }
    // A DatabaseError from the commit or rollback leaves this method before any dataset is
    // reopened.
    endTransaction(commit);
    try {
        EnsureTransaction();
        for (int i = 0; i < wasOpen.size(); ++i) {
            wasOpen[i]->Open();
            // Returns each dataset to the row number it was on; rows the work inserted or deleted
            // can change which record that number reaches.
            wasOpen[i]->MoveTo(rows[i]);
        }
    } catch (const VzError& e) {
        // After a rollback, the reopening error is passed on to the caller.
        if (!commit)
            throw;
        // The change is on the disk: a list that cannot be shown again is a trouble of its
        // own, never a failed save that the operator would repeat (and so store twice).
        MessageService::error(kListasNaoAtualizadas.arg(e.message()));
    }
}

TDMVovaveruze::TWork::TWork(TDMVovaveruze& dm) : m_dm(dm) {
    // Only the outermost work clears the failure flag; inner works join it.
    if (m_dm.m_workDepth++ == 0)
        m_dm.m_workFailed = false;
}

void TDMVovaveruze::TWork::Commit() {
    if (m_done)
        return;
    m_done = true;
    // An inner work's Commit only leaves the nesting; the outermost work decides the outcome.
    if (--m_dm.m_workDepth > 0)
        return;
    // Set when an inner work ended without Commit. For example, if an inner TWork is unwound by an
    // exception that the caller catches, the outer Commit rolls everything back and raises.
    if (m_dm.m_workFailed) {
        m_dm.finishWork(false);
        throw DatabaseError(QStringLiteral("A operação falhou e foi desfeita"));
    }
    m_dm.finishWork(true);
}

TDMVovaveruze::TWork::~TWork() {
    if (m_done)
        return;
    // Marks the whole nesting as failed, so the outermost Commit will not write.
    m_dm.m_workFailed = true;
    if (--m_dm.m_workDepth > 0)
        return;
    try {
        m_dm.finishWork(false);
    } catch (const VzError&) {
        // Already unwinding from the error that ended the work; that one is reported.
    }
}
