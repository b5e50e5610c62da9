#include "records/TBPaciente.h"

#include "core/Convert.h"
#include "records/CamposCadastro.h"

namespace {

bool hasAsciiLetter(const QString& text) {
    for (const QChar c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    }
    return false;
}

} // namespace

TBPaciente::TBPaciente(TDMVovaveruze& dm) : m_dados(dm) {}

bool TBPaciente::refuse(const QString& motivo) {
    m_motivo = motivo;
    return false;
}

bool TBPaciente::ValidatePaciente(const QString& numFicha, const QString& id, const QString& nome,
                                  const QString& cpf, const QString& dataNascimento) {
    m_motivo.clear();
    int ficha = 0;
    if (!TryStrToInt(numFicha, ficha) || ficha <= 0)
        return refuse(QStringLiteral("Número de ficha inválido: '%1'").arg(numFicha));
    m_numFicha = ficha;
    m_id = StrToInt(id);
    // The last character counts too: "Ana B" is as much a name as "Ana".
    if (!hasAsciiLetter(nome))
        return refuse(QStringLiteral("O nome deve conter letras"));
    if (!CamposCadastro::TextoLegivel(nome))
        return refuse(QStringLiteral("O nome contém caracteres inválidos"));
    if (nome.size() > kMaxNome)
        return refuse(QStringLiteral("O nome deve ter no máximo %1 caracteres").arg(kMaxNome));
    m_nome = nome;
    // A record may leave the CPF empty; one that is given is its 11 digits.
    if (!cpf.isEmpty() && !CamposCadastro::CpfValido(cpf))
        return refuse(QStringLiteral("O CPF deve ter os seus %1 algarismos").arg(kMaxCPF));
    m_cpf = cpf;
    if (!ValidateDataNascimento(dataNascimento))
        return false;
    m_nascimento = *TBDate::ParseDate(dataNascimento);
    if (m_nascimento.year() < CamposCadastro::kAnoMinimo)
        return refuse(QStringLiteral("Data de nascimento anterior a %1: '%2'")
                          .arg(CamposCadastro::kAnoMinimo)
                          .arg(dataNascimento));
    m_idade = m_date.GetIdade();
    m_dados.SetIdade(m_idade);
    return true;
}

bool TBPaciente::ValidateDataNascimento(const QString& dataNascimento) {
    if (!m_date.ValidateDateText(dataNascimento) || !m_date.CalcIdade(dataNascimento))
        return refuse(QStringLiteral("Data de nascimento inválida ou idade menor que um ano: '%1'")
                          .arg(dataNascimento));
    return true;
}

int TBPaciente::SaveNewPaciente() {
    return m_dados.InsertPaciente(m_nome, m_nascimento, m_cpf, m_numFicha);
}

void TBPaciente::UpdatePaciente() {
    UpdatePaciente(GetID());
}

void TBPaciente::UpdatePaciente(int id) {
    m_dados.UpdatePaciente(id, m_nome, m_nascimento, m_cpf, m_numFicha);
}

void TBPaciente::DeletePaciente() {
    m_dados.DeletePaciente(GetID());
}

int TBPaciente::GetID() const {
    return m_dados.Browse().AsInteger("ID");
}

int TBPaciente::GetNumFicha() const {
    return m_dados.Browse().AsInteger("NUMFICHA");
}

int TBPaciente::GetIdade() const {
    return m_dados.Browse().AsInteger("IDADE");
}

QString TBPaciente::GetNome() const {
    return m_dados.Browse().AsString("NOME");
}

QString TBPaciente::GetCPF() const {
    return m_dados.Browse().AsString("CPF");
}

QDate TBPaciente::GetDataNascimento() const {
    return m_dados.Browse().AsDate("DATANASCIMENTO");
}
