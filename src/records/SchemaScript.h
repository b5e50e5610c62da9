#pragma once

#include <QString>
#include <QStringList>

// The statements of a schema script in the form isql-fb reads: ";" ends a statement unless a
// "SET TERM" line chose another terminator (procedure bodies hold ";" themselves); comments and
// COMMIT lines are dropped.
namespace SchemaScript {

QStringList Statements(const QString& script);

// The scripts of a schema folder, named "NNN_what.sql", by number. Raises FileError when the
// folder holds none.
struct Script {
    int version = 0;
    QString path;
};
QList<Script> ScriptsIn(const QString& folder);

} // namespace SchemaScript
