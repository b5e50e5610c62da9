#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Backs up and restores the clinic's database with the Firebird server's own tool (gbak), for a
// file of the embedded engine and a database on a server alike. The administrator's password
// reaches the tool through its environment, never through its command line, which every user of
// the machine can read. Every operation waits for the tool, and raises VzError with the tool's
// own explanation when it failed: nothing is called done that the tool did not finish.
//
// Databases are named as the data module names them: an absolute file path, or "host:/path".
class DatabaseBackup {
public:
    // Called while the tool runs: once as soon as it has started, then about ten times a
    // second, with the tool's process id. A window keeps itself painted from here.
    using WaitHook = std::function<void(qint64 pid)>;

    // How a database in use is handed over for a replacement: release closes the program's
    // connection just before the swap; reopen opens the database again after it, and answers
    // false when it cannot.
    struct Handover {
        std::function<void()> release;
        std::function<bool()> reopen;
    };

    // gbak as the Firebird utilities install it; empty when it is not installed.
    static QString DefaultTool();

    explicit DatabaseBackup(QString tool = DefaultTool());
    void SetWaitHook(WaitHook hook) { m_hook = std::move(hook); }

    // Writes a backup of the database to backupFile. The embedded engine must not hold the file
    // (the program closes its own connection first: the engine locks the file for one process).
    // An existing backupFile is replaced only by a complete new backup.
    void Backup(const QString& database, const QString& backupFile) const;

    // Restores a backup into a new database, which must not exist yet, and checks that it opens
    // as the program opens it. A failed restore leaves no database behind.
    void RestoreNew(const QString& backupFile, const QString& database) const;

    // Replaces a database file of the embedded engine by a backup: restored beside it first and
    // checked to open, then swapped in at once, so that at every moment the file is either the
    // old database or the complete new one. The old file is kept until the restored one has
    // reopened; when it does not, the old one is put back and reopened. A database on a server
    // is refused: its files are out of this workstation's reach.
    void Replace(const QString& backupFile, const QString& database,
                 const Handover& handover) const;

    // The working files beside the database and the backup.
    static QString RestoringFile(const QString& database);
    static QString PreviousFile(const QString& database);
    static QString PartialFile(const QString& backupFile);

private:
    struct ToolRun {
        bool ok = false;
        QString output;
    };

    void requireTool() const;
    ToolRun run(const QStringList& arguments) const;
    ToolRun runAs(const QStringList& arguments, const QString& password) const;
    // Restores into a database that does not exist; removes what a failed restore left.
    void restoreInto(const QString& backupFile, const QString& database) const;

    QString m_tool;
    WaitHook m_hook;
};
