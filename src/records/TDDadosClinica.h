#pragma once

#include <QByteArray>
#include <QString>

class TDMVovaveruze;
class TDataSet;

// The clinic letterhead's SQL: read on the clinic dataset, written on the clinic operation
// dataset.
class TDDadosClinica {
public:
    explicit TDDadosClinica(TDMVovaveruze& dm);

    void SelectDadosClinica();
    bool ExistsDadosClinica();
    // On the disk when it returns.
    void Gravar(bool inserir, const QString& nome, const QString& endereco, const QString& telefone,
                const QString& cidadeEstado, const QByteArray& logoBmp);

    const TDataSet& Dados() const { return m_dados; }

private:
    TDataSet& m_dados;
    TDataSet& m_operation;
};
