#include "records/Procedure.h"

#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"

QSqlRecord Procedure::Execute(TDataSet& dataSet, const QString& statement, const Params& params) {
    TDMVovaveruze::TWork work(dataSet.DataModule());
    dataSet.SetSQL(statement);
    for (const auto& [name, value] : params)
        dataSet.SetParam(name, value);
    const QSqlRecord output = dataSet.ExecSQL();
    work.Commit();
    return output;
}
