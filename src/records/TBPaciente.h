#pragma once

#include "records/TBDate.h"
#include "records/TDPaciente.h"

#include <QDate>
#include <QString>

class TDMVovaveruze;

// The patient being registered or edited, and the operations of the patient screens. Changes
// are on the disk when each call returns.
class TBPaciente {
public:
    static constexpr int kMaxNome = 40;
    static constexpr int kMaxCPF = 11;

    explicit TBPaciente(TDMVovaveruze& dm);

    // Checks, in order: the record number is a whole number above 0, the ID text converts
    // (raises ConvertError otherwise), the name has a letter A-Z, is legible
    // (CamposCadastro::TextoLegivel) and has at most 40 characters, the CPF is empty or its 11
    // digits, the birth date is a d/m/y date from 1900 on of someone at least one year old. On
    // success the values are held for the next save; on failure MotivoRecusa() says which check
    // refused.
    bool ValidatePaciente(const QString& numFicha, const QString& id, const QString& nome,
                          const QString& cpf, const QString& dataNascimento);
    bool ValidateDataNascimento(const QString& dataNascimento);
    const QString& MotivoRecusa() const { return m_motivo; }

    // Returns the new patient's ID.
    int SaveNewPaciente();
    // The current patient of the list takes the held values.
    void UpdatePaciente();
    // The patient with that ID takes them, wherever the list stands.
    void UpdatePaciente(int id);
    void DeletePaciente();

    void SaveBookmark() { m_dados.SaveBookmark(); }
    TDataSet::TBookmark GetBookmark() const { return m_dados.GetBookmark(); }
    void GotoBookmark() { m_dados.GotoBookmark(); }
    void SortByNome() { SortBy(QStringLiteral("NOME"), QStringLiteral("ASC")); }
    void SortBy(const QString& coluna, const QString& direcao) { m_dados.SortBy(coluna, direcao); }
    void GoLast() { m_dados.Browse().Last(); }
    bool HasPaciente() const { return m_dados.Browse().RecNo() >= 0; }
    bool FindByNome(const QString& texto) { return m_dados.FindByNome(texto); }
    bool FindByNumFicha(int numFicha) { return m_dados.FindByNumFicha(numFicha); }
    bool FindByDataNascimento(const QDate& data) { return m_dados.FindByDataNascimento(data); }
    bool FindByCPF(const QString& cpf) { return m_dados.FindByCPF(cpf); }
    void RefreshPacientes() { m_dados.RefreshPacientes(); }
    bool GotoID(int id) { return m_dados.GotoID(id); }
    bool NumFichaLivre(int numFicha) { return m_dados.NumFichaLivre(numFicha); }
    // Every patient's stored age brought to today's date.
    void UpdateIdades() { m_dados.UpdateIdades(); }

    // The current patient of the list.
    int GetID() const;
    int GetNumFicha() const;
    int GetIdade() const;
    QString GetNome() const;
    QString GetCPF() const;
    QDate GetDataNascimento() const;

    // The held values.
    int GetNumFichaValidada() const { return m_numFicha; }
    int GetIdadeValidada() const { return m_idade; }

private:
    bool refuse(const QString& motivo);

    TDPaciente m_dados;
    TBDate m_date;
    int m_id = 0;
    int m_numFicha = 0;
    QString m_nome;
    QString m_cpf;
    QDate m_nascimento;
    int m_idade = 0;
    QString m_motivo;
};
