/*
 * Runs the clinic letterhead's SQL on two shared datasets of the data module. Reads go to the
 * clinic dataset, which is left open for Dados(). Existence checks and the insert or update
 * procedures go to the operation dataset.
 */
#include "records/TDDadosClinica.h"

#include "records/Procedure.h"
#include "records/TDMVovaveruze.h"

TDDadosClinica::TDDadosClinica(TDMVovaveruze& dm)
    : m_dados(dm.IBQueryDadosClinica), m_operation(dm.IBQueryClinicaOperation) {}

void TDDadosClinica::SelectDadosClinica() {
    // Only the row with ID 1 is read; the dataset stays open so that Dados() shows it.
    m_dados.SetSQL(QStringLiteral("SELECT * FROM DadosClinica WHERE ID = 1"));
    m_dados.Open();
}

bool TDDadosClinica::ExistsDadosClinica() {
    // Any row counts, whatever its ID, not only the one SelectDadosClinica reads.
    m_operation.SetSQL(QStringLiteral("SELECT * FROM DadosClinica"));
    return m_operation.Exists();
}

void TDDadosClinica::Gravar(bool inserir, const QString& nome, const QString& endereco,
                            const QString& telefone, const QString& cidadeEstado,
                            const QByteArray& logoBmp) {
    // inserir picks the procedure. Both procedures take the same five named parameters, with the
    // logo passed as raw bytes.
    Procedure::Execute(m_operation,
                       inserir
                           ? QStringLiteral("Execute Procedure InsertDadosClinica "
                                            ":nome,:endereco,:telefone,:cidadeEstado,:logoClinica")
                           : QStringLiteral("Execute Procedure UpdateDadosClinica "
                                            ":nome,:endereco,:telefone,:cidadeEstado,:logoClinica"),
                       {{"nome", nome},
                        {"endereco", endereco},
                        {"telefone", telefone},
                        {"cidadeEstado", cidadeEstado},
                        {"logoClinica", logoBmp}});
}
