#include "cli/BackupCommands.h"

#include "cli/CliDatabase.h"
#include "cli/CommandTable.h"
#include "records/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>

namespace {

int backup(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    const QString database = CliDatabase::Location(args.Value("--db"));
    const QString file = QFileInfo(args.Value("--out")).absoluteFilePath();
    DatabaseBackup().Backup(database, file);
    out << file << Qt::endl;
    return 0;
}

int restore(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    const QString file = QFileInfo(args.Value("--from")).absoluteFilePath();
    const QString database = CliDatabase::Location(args.Value("--db"));
    const DatabaseBackup gbak;
    if (args.Flag("--replace")) {
        // Nothing of this process holds the database; the restored one must open where it
        // now stands before the old file goes.
        gbak.Replace(file, database, {{}, [&database] {
                                          try {
                                              CliDatabase check(database);
                                              return true;
                                          } catch (const VzError&) {
                                              return false;
                                          }
                                      }});
    } else {
        gbak.RestoreNew(file, database);
    }
    out << database << Qt::endl;
    return 0;
}

} // namespace

void AddBackupCommands(CommandTable& table) {
    table.Add({"backup",
               "--db CAMINHO --out ARQUIVO",
               "grava um backup do banco de dados com o gbak do Firebird; um ARQUIVO existente "
               "só é substituído por um backup completo",
               {"--db", "--out"},
               {},
               backup});
    table.Add({"restore",
               "--from ARQUIVO --db CAMINHO [--replace]",
               "restaura um backup num banco de dados novo; com --replace, põe o backup no lugar "
               "de um banco de dados local, que só sai quando o restaurado abre",
               {"--from", "--db"},
               {"--replace"},
               restore});
}
