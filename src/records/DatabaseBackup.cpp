#include "records/DatabaseBackup.h"

#include "core/MessageService.h"
#include "core/VzError.h"
#include "records/DatabaseLocation.h"
#include "records/FirebirdClient.h"
#include "records/TDMVovaveruze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Keeps the message box of a refused connection, to put it into the one error of the operation.
class Collector : public MessageService {
public:
    Answer show(const QString& text, const QString&, Buttons, Icon) override {
        texts << QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return Answer::Ok;
    }
    QStringList texts;
};

bool isRemote(const QString& database) {
    return DatabaseLocation::Parse(database, QDir::rootPath()).IsRemote();
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// gbak's lines without its own decoration; its ERROR lines alone when there are any (a broken
// backup also prints the prompt it would have asked at a terminal).
QString toolExplanation(const QString& output) {
    QStringList all;
    QStringList errors;
    for (QString line : output.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.contains(QLatin1String("Exiting before completion")))
            continue;
        if (line.startsWith(QLatin1String("gbak:")))
            line = line.mid(5).trimmed();
        if (line.startsWith(QLatin1String("ERROR:"))) {
            errors << line.mid(6).trimmed();
            continue;
        }
        all << line;
    }
    const QString text = (errors.isEmpty() ? all : errors).join(QLatin1Char(' '));
    return text.isEmpty() ? QStringLiteral("o gbak terminou sem explicação") : text;
}

bool refusedLogin(const QString& output) {
    return output.contains(QLatin1String("user name and password are not defined"),
                           Qt::CaseInsensitive);
}

// Opens the database as the program does (password fall-back, schema, every dataset).
void requireOpens(const QString& database) {
    Collector collector;
    int result = 0;
    {
        MessageServiceScope scope(collector);
        TDMVovaveruze dm;
        result = dm.ConnectDatabase(database);
        if (!dm.UpgradeFailure().isEmpty())
            collector.texts << dm.UpgradeFailure();
    }
    if (result != TDMVovaveruze::Conectado)
        throw VzError(QStringLiteral("O banco de dados restaurado %1 não abre (%2). %3")
                          .arg(database)
                          .arg(result)
                          .arg(collector.texts.join(QLatin1Char(' ')))
                          .trimmed());
}

void requireBackupFile(const QString& backupFile) {
    if (!QFileInfo(backupFile).isFile())
        throw VzError(QStringLiteral("Arquivo de backup não encontrado: %1").arg(backupFile));
}

void requireNoOtherProgram(const QString& database) {
    QString why;
    if (!FirebirdClient::Attaches(database, &why) && FirebirdClient::IsInUseByAnotherProcess(why))
        throw VzError(QStringLiteral("O banco de dados %1 está aberto por outro programa nesta "
                                     "estação. Feche o outro programa e tente novamente.")
                          .arg(database));
}

} // namespace

QString DatabaseBackup::DefaultTool() {
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

DatabaseBackup::DatabaseBackup(QString tool) : m_tool(std::move(tool)) {}

QString DatabaseBackup::RestoringFile(const QString& database) {
    return database + QStringLiteral(".restaurando");
}

QString DatabaseBackup::PreviousFile(const QString& database) {
    return database + QStringLiteral(".anterior");
}

QString DatabaseBackup::PartialFile(const QString& backupFile) {
    return backupFile + QStringLiteral(".parcial");
}

void DatabaseBackup::requireTool() const {
    if (m_tool.isEmpty() || !QFileInfo(m_tool).isExecutable())
        throw VzError(QStringLiteral("O programa de backup do Firebird (gbak) não foi encontrado. "
                                     "Instale o pacote firebird3.0-utils."));
}

DatabaseBackup::ToolRun DatabaseBackup::runAs(const QStringList& arguments,
                                              const QString& password) const {
    // The child inherits the lock folder of the embedded engine: a tool with another one would
    // not see the program's lock and could open a file the program is writing.
    FirebirdClient::PrepareEnvironment();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), FirebirdClient::UserName());
    environment.insert(QStringLiteral("ISC_PASSWORD"), password);

    QProcess tool;
    tool.setProgram(m_tool);
    tool.setArguments(arguments);
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // A damaged backup makes gbak ask at the terminal for the next volume; no answer ends it.
    tool.setStandardInputFile(QProcess::nullDevice());
    // The tool is left to finish when the program dies: killed inside the engine, it could
    // leave a lock of the engine's shared memory taken, and every later connection of the
    // workstation would wait on it. An abandoned run only completes its own working file.
    tool.start();
    if (!tool.waitForStarted(-1))
        throw VzError(
            QStringLiteral("Não foi possível executar %1: %2").arg(m_tool, tool.errorString()));
    const qint64 pid = tool.processId();
    if (m_hook)
        m_hook(pid);
    while (tool.state() != QProcess::NotRunning && !tool.waitForFinished(100)) {
        if (m_hook && tool.state() != QProcess::NotRunning)
            m_hook(pid);
    }
    ToolRun result;
    result.output = QString::fromLocal8Bit(tool.readAll());
    for (const QString& p : FirebirdClient::Passwords())
        result.output.replace(p, QStringLiteral("****"));
    result.ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return result;
}

DatabaseBackup::ToolRun DatabaseBackup::run(const QStringList& arguments) const {
    requireTool();
    ToolRun result;
    // The same passwords, in the same order, as the connection tries.
    for (const QString& password : FirebirdClient::Passwords()) {
        result = runAs(arguments, password);
        if (result.ok || !refusedLogin(result.output))
            break;
    }
    return result;
}

void DatabaseBackup::Backup(const QString& database, const QString& backupFile) const {
    requireTool();
    const QFileInfo target(backupFile);
    if (!target.absoluteDir().exists())
        throw VzError(QStringLiteral("A pasta %1 não existe.").arg(target.absolutePath()));
    if (!isRemote(database)) {
        const QFileInfo source(database);
        if (!source.isFile())
            throw VzError(QStringLiteral("Banco de dados não encontrado: %1").arg(database));
        if (target.exists() && target.canonicalFilePath() == source.canonicalFilePath())
            throw VzError(
                QStringLiteral("O backup não pode ser gravado sobre o próprio banco de dados (%1).")
                    .arg(database));
    }
    // The new backup takes the name only once it is complete: a failed one leaves the last
    // good backup of that name as it was.
    const QString finalName = target.absoluteFilePath();
    const QString partial = PartialFile(finalName);
    QFile::remove(partial);
    const ToolRun result = run({QStringLiteral("-b"), QStringLiteral("-t"), database, partial});
    const QFileInfo written(partial);
    if (!result.ok || !written.isFile() || written.size() == 0) {
        QFile::remove(partial);
        if (FirebirdClient::IsInUseByAnotherProcess(result.output))
            throw VzError(QStringLiteral("O banco de dados %1 está aberto por outro programa "
                                         "nesta estação. Feche o outro programa e tente "
                                         "novamente.")
                              .arg(database));
        throw VzError(QStringLiteral("O backup de %1 falhou: %2")
                          .arg(database, toolExplanation(result.output)));
    }
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(finalName).constData()) != 0) {
        const QString why = systemError();
        QFile::remove(partial);
        throw VzError(
            QStringLiteral("Não foi possível gravar o backup %1: %2").arg(finalName, why));
    }
}

void DatabaseBackup::restoreInto(const QString& backupFile, const QString& database) const {
    const ToolRun result = run({QStringLiteral("-c"), backupFile, database});
    if (result.ok)
        return;
    // gbak leaves a half-restored database behind. Locally it is removed by name (the file was
    // not there before); on a server it is dropped unless gbak said the name was already taken,
    // which would be somebody else's database.
    if (isRemote(database)) {
        if (!result.output.contains(QLatin1String("exists"), Qt::CaseInsensitive))
            FirebirdClient::DropDatabaseAnyPassword(database);
    } else {
        QFile::remove(database);
    }
    throw VzError(QStringLiteral("A restauração do backup %1 falhou: %2")
                      .arg(backupFile, toolExplanation(result.output)));
}

void DatabaseBackup::RestoreNew(const QString& backupFile, const QString& database) const {
    requireTool();
    requireBackupFile(backupFile);
    const bool remote = isRemote(database);
    if (remote ? FirebirdClient::Attaches(database) : QFileInfo::exists(database))
        throw VzError(QStringLiteral("O banco de dados %1 já existe.").arg(database));
    if (!remote && !QFileInfo(database).absoluteDir().exists())
        throw VzError(
            QStringLiteral("A pasta %1 não existe.").arg(QFileInfo(database).absolutePath()));
    restoreInto(backupFile, database);
    try {
        requireOpens(database);
    } catch (const VzError&) {
        if (remote)
            FirebirdClient::DropDatabaseAnyPassword(database);
        else
            QFile::remove(database);
        throw;
    }
}

void DatabaseBackup::Replace(const QString& backupFile, const QString& database,
                             const Handover& handover) const {
    if (isRemote(database))
        throw VzError(QStringLiteral("O banco de dados %1 está num servidor, que esta estação não "
                                     "pode substituir. Restaure o backup num banco de dados novo "
                                     "do servidor e aponte as estações para ele.")
                          .arg(database));
    requireTool();
    requireBackupFile(backupFile);
    if (!QFileInfo(database).absoluteDir().exists())
        throw VzError(
            QStringLiteral("A pasta %1 não existe.").arg(QFileInfo(database).absolutePath()));

    // Restored and checked while the program still works on the old database.
    const QString restoring = RestoringFile(database);
    const QString previous = PreviousFile(database);
    QFile::remove(restoring); // left by an interrupted restore; never the clinic's database
    restoreInto(backupFile, restoring);
    try {
        requireOpens(restoring);
    } catch (const VzError&) {
        QFile::remove(restoring);
        throw;
    }
    const bool hadDatabase = QFileInfo::exists(database);
    if (hadDatabase)
        QFile::setPermissions(restoring, QFile::permissions(database));

    const QByteArray dbName = QFile::encodeName(database);
    const QByteArray restoringName = QFile::encodeName(restoring);
    const QByteArray previousName = QFile::encodeName(previous);
    if (handover.release)
        handover.release();
    // From here the program is without its connection: every way out opens a database again.
    auto giveUp = [&](const QString& why) {
        QFile::remove(restoring);
        if (handover.reopen)
            handover.reopen();
        throw VzError(QStringLiteral("Não foi possível substituir o banco de dados %1: %2")
                          .arg(database, why));
    };
    if (hadDatabase) {
        try {
            requireNoOtherProgram(database);
        } catch (const VzError& e) {
            giveUp(e.message());
        }
        QFile::remove(previous);
        // A second name for the old file keeps it while the new one takes its place in one
        // step. A file system without links gets two renames, and a short moment without the
        // database under its own name.
        if (::link(dbName.constData(), previousName.constData()) != 0 &&
            std::rename(dbName.constData(), previousName.constData()) != 0)
            giveUp(systemError());
    }
    if (std::rename(restoringName.constData(), dbName.constData()) != 0) {
        const QString why = systemError();
        if (hadDatabase && !QFileInfo::exists(database))
            std::rename(previousName.constData(), dbName.constData());
        else
            QFile::remove(previous);
        giveUp(why);
    }
    if (handover.reopen && !handover.reopen()) {
        if (hadDatabase)
            std::rename(previousName.constData(), dbName.constData());
        else
            QFile::remove(database);
        handover.reopen();
        throw VzError(QStringLiteral("O banco de dados restaurado não pôde ser aberto; o banco de "
                                     "dados anterior foi mantido (%1).")
                          .arg(database));
    }
    QFile::remove(previous);
}
