#include "records/CamposCadastro.h"

#include "core/Convert.h"
#include "records/TBDate.h"
#include "records/TBPaciente.h"

namespace CamposCadastro {

bool TextoLegivel(const QString& texto) {
    for (const QChar c : texto) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            if (c == QChar::ReplacementCharacter)
                return false;
        }
    }
    // A surrogate pair is a single character; a lone half is what broken input leaves.
    return texto.isValidUtf16();
}

bool CpfValido(const QString& cpf) {
    if (cpf.size() != TBPaciente::kMaxCPF)
        return false;
    for (const QChar c : cpf)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<TRecusa> ConferirPaciente(const QString& numFicha, const QString& nome,
                                        const QString& dataNascimento, const QString& cpf) {
    int ficha = 0;
    if (!TryStrToInt(numFicha, ficha))
        return TRecusa{NumFicha,
                       QStringLiteral("Número de ficha inválido. Seu valor deve ser numérico!")};
    if (ficha <= 0)
        return TRecusa{NumFicha, QStringLiteral("Número de ficha inválido. Seu valor deve ser "
                                                "um número maior que zero!")};
    if (nome.isEmpty())
        return TRecusa{Nome, QStringLiteral("Você deve inserir um nome para o paciente!")};
    if (!TextoLegivel(nome))
        return TRecusa{Nome, QStringLiteral("O nome do paciente contém caracteres inválidos!")};
    if (nome.size() > TBPaciente::kMaxNome)
        return TRecusa{Nome, QStringLiteral("O nome do paciente deve ter no máximo %1 caracteres!")
                                 .arg(TBPaciente::kMaxNome)};
    const std::optional<QDate> nascimento = TBDate::ParseDate(dataNascimento);
    if (!nascimento || nascimento->year() < kAnoMinimo)
        return TRecusa{DataNascimento, QStringLiteral("Data de nascimento inválida!")};
    if (!CpfValido(cpf))
        return TRecusa{CPF, QStringLiteral("CPF inválido!")};
    return std::nullopt;
}

} // namespace CamposCadastro
