#pragma once

#include "records/TDataSet.h"

#include <QDate>
#include <QString>

class TDMVovaveruze;

// The patient register's SQL, on the patient browse dataset (whose current row is the current
// patient) and the patient operation dataset.
class TDPaciente {
public:
    explicit TDPaciente(TDMVovaveruze& dm);

    void SetIdade(int idade) { m_idade = idade; }
    int GetIdadeParaGravar() const { return m_idade; }

    // Each change is on the disk when it returns. InsertPaciente gives the new patient's ID.
    int InsertPaciente(const QString& nome, const QDate& nascimento, const QString& cpf,
                       int numFicha);
    void UpdatePaciente(int id, const QString& nome, const QDate& nascimento, const QString& cpf,
                        int numFicha);
    void DeletePaciente(int id);
    void UpdateIdades();

    // The patient list in the order of one of its columns: ID, NUMFICHA, NOME, DATANASCIMENTO,
    // CPF or IDADE, "ASC" or "DESC" (any letter case). Anything else raises VzError: the column
    // and direction are the only words ever put into a statement's text.
    void SortBy(const QString& coluna, const QString& direcao);
    void SelectAll();
    bool FindByNome(const QString& texto);
    bool FindByNumFicha(int numFicha);
    bool FindByDataNascimento(const QDate& data);
    bool FindByCPF(const QString& cpf);
    void RefreshPacientes();
    // Stands on the patient with that ID in the list as it is; false, on the last row, when
    // the list lacks it.
    bool GotoID(int id) { return m_browse.GotoID(id); }
    bool NumFichaLivre(int numFicha);

    TDataSet& Browse() const { return m_browse; }
    void SaveBookmark() { m_bookmark = m_browse.GetBookmark(); }
    TDataSet::TBookmark GetBookmark() const { return m_bookmark; }
    void GotoBookmark() { m_browse.GotoBookmark(m_bookmark); }

private:
    bool select(const QString& sql, const QString& param, const QVariant& value);

    TDMVovaveruze& m_dm;
    TDataSet& m_browse;
    TDataSet& m_operation;
    int m_idade = 0;
    TDataSet::TBookmark m_bookmark = -1;
};
