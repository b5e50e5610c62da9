#pragma once

#include "records/TDMedico.h"

#include <QString>

class TDMVovaveruze;

// The doctor being registered or edited, and the operations of the doctor screen. Changes are
// on the disk when each call returns.
class TBMedico {
public:
    static constexpr int kMaxNome = 40;
    static constexpr int kMaxCRM = 10;

    explicit TBMedico(TDMVovaveruze& dm);

    // A legible name (CamposCadastro::TextoLegivel) of 1 to 40 characters and a legible CRM of
    // at most 10 (it may be empty) are held for the next save.
    bool ValidateMedico(const QString& nome, const QString& crm);
    const QString& MotivoRecusa() const { return m_motivo; }

    // Returns the new doctor's ID.
    int SaveNewMedico();
    void UpdateMedico(int id, const QString& nome, const QString& crm);
    void DeleteMedico();
    void RefreshMedicos() { m_dados.RefreshMedicos(); }
    // Stands on the doctor with that ID; false, on the last row, when the list lacks it.
    bool GotoID(int id) { return m_dados.GotoID(id); }
    void SaveBookmark() { m_dados.SaveBookmark(); }
    void GotoBookmark() { m_dados.GotoBookmark(); }

    // The current doctor of the list.
    int GetID() const;
    QString GetNome() const;
    QString GetCRM() const;

    // 0 when no doctor has that name.
    int GetIDByNome(const QString& nome) { return m_dados.GetIDByNome(nome); }
    bool MedicoSemPacientes() { return m_dados.MedicoSemPacientes(GetID()); }

private:
    TDMedico m_dados;
    QString m_nome;
    QString m_crm;
    QString m_motivo;
};
