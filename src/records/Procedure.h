#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <utility>

class TDataSet;

// Every change the record classes make is one stored-procedure call: its "Execute Procedure"
// text and named parameters, run on one of the data module's operation datasets inside a work
// (the caller's, when it has one open around several calls; else one of its own). The change is
// on the disk when Execute returns. When the database refuses it, the work is rolled back, so
// that nothing of it remains, and the database's DatabaseError is raised.
namespace Procedure {

using Params = QList<std::pair<QString, QVariant>>;

// The procedure's output values (the number a new row was given); empty when it has none.
QSqlRecord Execute(TDataSet& dataSet, const QString& statement, const Params& params = {});

} // namespace Procedure
