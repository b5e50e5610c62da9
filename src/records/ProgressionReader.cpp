#include "records/ProgressionReader.h"

#include "records/PatientReader.h"
#include "records/TDataSet.h"
#include "records/TextLines.h"

ProgressionRows ReadProgressionRows(TDMVovaveruze& dm, int idPaciente, const QString& programa,
                                    const QString& olho) {
    ProgressionRows rows;
    rows.nascimento = ReadPaciente(dm, idPaciente).nascimento;

    TDataSet query(dm, QStringLiteral("qryProgressaoExames"),
                   QStringLiteral("SELECT ID, DATA, HORA, IDADE, ESTRATEGIA, FILEXYZ, "
                                  "DATA_ATUALIZACAO FROM EXAME WHERE IDPACIENTE = :IDPACIENTE "
                                  "AND PROGRAMA = :PROGRAMA AND OLHO = :OLHO "
                                  "ORDER BY DATA, HORA, ID"));
    query.SetParam(QStringLiteral("IDPACIENTE"), idPaciente);
    query.SetParam(QStringLiteral("PROGRAMA"), programa);
    query.SetParam(QStringLiteral("OLHO"), olho);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        ProgressionRow row;
        row.id = query.AsInteger(QStringLiteral("ID"));
        row.data = query.AsDate(QStringLiteral("DATA"));
        row.hora = query.AsTime(QStringLiteral("HORA"));
        row.idade = query.AsInteger(QStringLiteral("IDADE"));
        row.estrategia = query.AsString(QStringLiteral("ESTRATEGIA"));
        row.pontos = TextLines::Split(query.AsString(QStringLiteral("FILEXYZ")));
        row.atualizacao = query.AsDateTime(QStringLiteral("DATA_ATUALIZACAO"));
        rows.exams.push_back(std::move(row));
    }
    query.Close();
    return rows;
}
