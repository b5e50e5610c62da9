#include "records/TBMedico.h"

#include "records/CamposCadastro.h"

TBMedico::TBMedico(TDMVovaveruze& dm) : m_dados(dm) {}

bool TBMedico::ValidateMedico(const QString& nome, const QString& crm) {
    m_motivo.clear();
    if (nome.isEmpty() || nome.size() > kMaxNome) {
        m_motivo = QStringLiteral("O nome do médico deve ter de 1 a %1 caracteres").arg(kMaxNome);
        return false;
    }
    if (!CamposCadastro::TextoLegivel(nome)) {
        m_motivo = QStringLiteral("O nome do médico contém caracteres inválidos");
        return false;
    }
    if (crm.size() > kMaxCRM || !CamposCadastro::TextoLegivel(crm)) {
        m_motivo = QStringLiteral("O CRM deve ter no máximo %1 caracteres legíveis").arg(kMaxCRM);
        return false;
    }
    m_nome = nome;
    m_crm = crm;
    return true;
}

int TBMedico::SaveNewMedico() {
    return m_dados.InsertMedico(m_nome, m_crm);
}

void TBMedico::UpdateMedico(int id, const QString& nome, const QString& crm) {
    m_dados.UpdateMedico(id, nome, crm);
}

void TBMedico::DeleteMedico() {
    m_dados.DeleteMedico(GetID());
}

int TBMedico::GetID() const {
    return m_dados.Browse().AsInteger("ID");
}

QString TBMedico::GetNome() const {
    return m_dados.Browse().AsString("NOME");
}

QString TBMedico::GetCRM() const {
    return m_dados.Browse().AsString("CRM");
}
