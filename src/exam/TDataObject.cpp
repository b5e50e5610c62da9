/*
 * Implements the grouped setters of the exam record; the hardware setter converts its texts to
 * 16-bit integers.
 */
#include "exam/TDataObject.h"

#include "core/Convert.h"
#include "core/VzError.h"

#include <limits>

namespace {
// StrToInt yields an int, so a value above 32767, such as "40000", is refused here before the
// narrowing cast.
std::int16_t toInt16(const QString& text) {
    const int v = StrToInt(text);
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max())
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<std::int16_t>(v);
}
} // namespace

void TDataObject::SetIdentificacao(const QString& responsavel_, const QString& nomePaciente_,
                                   const QString& idade_, const QString& data_,
                                   const QString& hora_, const QString& dataNascimento_,
                                   const QString& lente_, const QString& nomeOlho_,
                                   const QString& acuidade_) {
    // Plain copies; nothing is checked or converted.
    responsavel = responsavel_;
    nomePaciente = nomePaciente_;
    idade = idade_;
    data = data_;
    hora = hora_;
    dataNascimento = dataNascimento_;
    lente = lente_;
    nomeOlho = nomeOlho_;
    acuidade = acuidade_;
}

void TDataObject::SetEstimulo(const QString& cor, const QString& tamanho) {
    corEstimulo = cor;
    tamEstimulo = tamanho;
}

void TDataObject::SetHardware(const QString& primeiro, const QString& segundo,
                              const QString& intensidade, const QString& tempo,
                              const QString& velocidade) {
    // All five texts are converted before any field is assigned, so an error on the last text
    // still leaves the first four fields as they were.
    const std::int16_t p = toInt16(primeiro);
    const std::int16_t s = toInt16(segundo);
    const std::int16_t i = toInt16(intensidade);
    const std::int16_t t = toInt16(tempo);
    const std::int16_t v = toInt16(velocidade);
    primeiroEstagio = p;
    segundoEstagio = s;
    intensidadeCupula = i;
    tempoEstimulo = t;
    velocidadeMotores = v;
}
