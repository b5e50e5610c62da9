#pragma once

#include "records/TDataSet.h"
#include "records/TDataSetModel.h"

#include <QSqlDatabase>
#include <QString>

// The data module: the one database connection of the program, its one transaction, and the
// datasets that the record classes and the screens share. It is created first at start-up.
class TDMVovaveruze {
public:
    enum ConnectResult {
        Conectado = 0,
        ArquivoInexistente = 1,
        SenhaRecusada = 2,
        DataSetFalhou = 3
    };

    TDMVovaveruze();
    // Closes the connection; pending changes are committed.
    ~TDMVovaveruze();
    TDMVovaveruze(const TDMVovaveruze&) = delete;
    TDMVovaveruze& operator=(const TDMVovaveruze&) = delete;

    // path: DATABASE/PathBD or a path chosen by the operator; relative to the application
    // folder, or "host:/path" on a server. 0 connected with every dataset open, 1 no such file,
    // 2 no password was accepted (the operator is told), 3 a dataset failed to open, or the
    // database is not one of ours (then it is left untouched and the connection closed).
    int ConnectDatabase(const QString& path);
    // Why the last ConnectDatabase gave 3 when the database could not be brought up to this
    // program's tables (the script that failed, with the database's explanation), for the caller
    // to show; empty after any other outcome.
    const QString& UpgradeFailure() const { return m_upgradeFailure; }
    // True when the connection closed without error; pending changes are committed.
    bool DisconnectDatabase();
    // Commit, then open again all fifteen datasets, or only the five tables and five browse
    // queries; each reruns the text it held (an operation dataset that last ran a procedure
    // call stays closed).
    bool CommitAndReopenAll();
    bool CommitAndReopenBrowse();

    bool Connected() const;
    // The connection string in use (an absolute file path, or "host:/path").
    const QString& DatabaseName() const { return m_databaseName; }

    // A change that must reach the disk when it completes: the record classes open one around
    // every operation that writes. Nested works join the outermost one. The outermost commits on
    // Commit() and rolls back when it ends without (an exception passed through), then the
    // datasets that were open run their queries again and return to their rows. Commit() raises
    // only when the change did not reach the disk; a list that fails to reopen after a commit
    // is reported as its own message.
    class TWork {
    public:
        explicit TWork(TDMVovaveruze& dm);
        ~TWork();
        TWork(const TWork&) = delete;
        TWork& operator=(const TWork&) = delete;
        void Commit();

    private:
        TDMVovaveruze& m_dm;
        bool m_done = false;
    };

    TDataSet IBTableMedico;
    TDataSet IBTablePaciente;
    TDataSet IBTablePertence;
    TDataSet IBTableExame;
    TDataSet IBTableDadosClinica;
    TDataSet IBQueryMedico;
    TDataSet IBQueryPaciente;
    TDataSet IBQueryPertence;
    TDataSet IBQueryExame;
    TDataSet IBQueryDadosClinica;
    TDataSet IBQueryMedicoOperation;
    TDataSet IBQueryPacienteOperation;
    TDataSet IBQueryPertenceOperation;
    TDataSet IBQueryExameOperation;
    TDataSet IBQueryClinicaOperation;
    TDataSet IBQueryNormalRef;

    TDataSetModel DataSourceQueryMedico;
    TDataSetModel DataSourceQueryPaciente;
    TDataSetModel DataSourceQueryExame;

    // For the datasets.
    QSqlDatabase Database() const;
    quint64 TransactionGeneration() const { return m_generation; }
    void EnsureTransaction();

private:
    QList<TDataSet*> openOrder();
    bool tryOpen(const QString& connection, const QString& password);
    void closeAll();
    // Ends the transaction (commit or rollback) and starts the next one. Raises DatabaseError.
    void endTransaction(bool commit);
    bool reopen(const QList<TDataSet*>& dataSets);
    void finishWork(bool commit);

    QString m_connectionName;
    QString m_databaseName;
    QString m_upgradeFailure;
    quint64 m_generation = 1;
    bool m_inTransaction = false;
    int m_workDepth = 0;
    bool m_workFailed = false;
};
