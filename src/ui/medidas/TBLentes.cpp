#include "ui/medidas/TBLentes.h"

#include "core/Convert.h"
#include "core/Nearest.h"

#include <algorithm>
#include <cmath>

namespace {

bool isSphereOrCylinder(int campo) {
    return campo % 3 != 2;
}

// Empty means zero, for every use of the values.
bool numero(const QString& texto, double& valor) {
    if (texto.trimmed().isEmpty()) {
        valor = 0;
        return true;
    }
    return TryStrToFloat(texto, valor);
}

// Hundredths of a dioptre: the table's limits are compared on these, not on doubles.
long long centesimos(double valor) {
    return Nearest(std::clamp(valor, -1e6, 1e6) * 100.0);
}

// No trial lens comes near 100 dioptres: such a value is a slip of the keyboard (150 for
// 1.50). The stored form holds up to two whole digits.
constexpr long long kMaxCentesimos = 9999;

// The near-addition table, dioptres by age group (rows 1 to 7) and sphere class 2 to 8;
// class 1 adds the first column to the sphere itself.
constexpr double kAdicao[7][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0.5, 0, 0, 0, 0, 0},
    {1.5, 1.5, 1, 0.5, 0, 0, 0, 0},
    {2, 2, 1.5, 1, 0.5, 0, 0, 0},
    {2.5, 2.5, 2, 1.5, 1, 0.5, 0, 0},
    {3, 3, 2.5, 2, 1.5, 1, 0.5, 0},
    {3.25, 3.25, 2.75, 2.25, 1.75, 1.25, 0.75, 0},
};

const char* const kOlho[] = {"OD", "OS"};

// A whole number of degrees from 0 to 180. The "0.00" this class stores for an empty axis
// comes back into the dialog's field when it is opened again, so a whole value written with
// decimals counts too.
bool eixoValido(const QString& texto) {
    int inteiro;
    if (TryStrToInt(texto, inteiro))
        return inteiro >= 0 && inteiro <= 180;
    double real;
    return TryStrToFloat(texto, real) && real == std::floor(real) && real >= 0 && real <= 180;
}

// What an empty axis is stored as: zero in the screens' "0.00" format.
QString eixoVazio() {
    return FormatFixed(0, 2);
}

} // namespace

bool TBLentes::CheckDados(const Textos& textos) {
    for (int i = 0; i < NumCampos; ++i) {
        const QString& t = textos[i];
        if (t.trimmed().isEmpty())
            continue;
        if (isSphereOrCylinder(i)) {
            double v;
            if (!TryStrToFloat(t, v))
                return false;
        } else if (!eixoValido(t)) {
            return false;
        }
    }
    return true;
}

QString TBLentes::FormatarDioptria(double valor) {
    // Through hundredths, so that -0.001 and -0 read "+0.00", never "-0.00".
    const long long c = centesimos(valor);
    QString texto = FormatFixed(double(c) / 100.0, 2);
    if (!texto.startsWith(QLatin1Char('-')) && !texto.startsWith(QLatin1Char('+')))
        texto.prepend(QLatin1Char('+'));
    return texto;
}

bool TBLentes::Transpor(QString& esfera, QString& cilindro, QString& eixo) {
    double s, c;
    double a;
    if (!numero(esfera, s) || !numero(cilindro, c) || !numero(eixo, a))
        return false;
    if (c >= 0)
        return true;
    esfera = FloatToStr(s + c);
    cilindro = FloatToStr(-c);
    eixo = FloatToStr(a > 90 ? a - 90 : a + 90);
    return true;
}

QString TBLentes::SetDados(Textos t, bool transpor) {
    if (!CheckDados(t))
        return QStringLiteral(
            "Um ou mais dados parecem estar incorretos. Verifique e tente novamente!");
    if (transpor)
        for (int olho = 0; olho < 2; ++olho)
            Transpor(t[olho * 3], t[olho * 3 + 1], t[olho * 3 + 2]);
    // All or nothing: a refused value leaves every stored one as it was.
    TBLentes novo(*this);
    for (int olho = 0; olho < 2; ++olho) {
        const int base = olho * 3;
        const QString nome = QString::fromLatin1(kOlho[olho]);
        if (!novo.SetEsfera(Campo(base), t[base]))
            return QStringLiteral("Valor esf para %1 inválido!").arg(nome);
        if (!novo.SetCilindro(Campo(base + 1), t[base + 1]))
            return QStringLiteral("Valor cil para %1 inválido!").arg(nome);
        novo.SetEixo(Campo(base + 2), t[base + 2]);
    }
    m_textos = novo.m_textos;
    return {};
}

bool TBLentes::SetEsfera(Campo campo, const QString& texto) {
    double v;
    if (!numero(texto, v) || std::llabs(centesimos(v)) > kMaxCentesimos)
        return false;
    m_textos[campo] = FormatarDioptria(v);
    return true;
}

bool TBLentes::SetCilindro(Campo campo, const QString& texto) {
    return SetEsfera(campo, texto);
}

void TBLentes::SetEixo(Campo campo, const QString& texto) {
    m_textos[campo] = texto.trimmed().isEmpty() ? eixoVazio() : texto;
}

double TBLentes::ParcelaCilindro(double cilindro) {
    const long long c = centesimos(cilindro);
    double k;
    if (c <= 25)
        k = 0;
    else if (c <= 125)
        k = double(Nearest(cilindro / 2 / 0.24)) * 0.25;
    else
        k = cilindro;
    return double(centesimos(k)) / 100.0;
}

int TBLentes::GrupoIdade(int idade) {
    if (idade < 30 || idade > 120)
        return 1;
    if (idade < 40)
        return 2;
    if (idade < 45)
        return 3;
    if (idade < 50)
        return 4;
    if (idade < 55)
        return 5;
    if (idade < 60)
        return 6;
    return 7;
}

int TBLentes::ClasseEsfera(double esfera) {
    const long long s = centesimos(esfera);
    if (s == 0)
        return 2;
    if (s >= -50 && s < 0)
        return 3;
    if (s >= -100 && s < -50)
        return 4;
    if (s >= -150 && s < -100)
        return 5;
    if (s >= -200 && s < -150)
        return 6;
    if (s > -250 && s < -200)
        return 7;
    if (s == -300)
        return 8;
    return 1;
}

double TBLentes::EsferaPerto(double esfera, int idade) {
    if (centesimos(esfera) < -300)
        return esfera + 3.25;
    const double* linha = kAdicao[GrupoIdade(idade) - 1];
    const int classe = ClasseEsfera(esfera);
    return classe == 1 ? esfera + linha[0] : linha[classe - 1];
}

void TBLentes::CalcularPelaIdade(int idade) {
    for (int olho = 0; olho < 2; ++olho) {
        const Campo esf = Campo(olho * 3), cil = Campo(olho * 3 + 1), eixo = Campo(olho * 3 + 2);
        double s = 0, c = 0;
        numero(m_textos[esf], s);
        numero(m_textos[cil], c);
        const double k = ParcelaCilindro(c);
        // A cylinder up to 1.25 is folded into the sphere; a larger one stays as it is.
        if (centesimos(k) <= 125) {
            SetEsfera(esf, FloatToStr(s + k));
            m_textos[cil] = FormatarDioptria(0);
            m_textos[eixo] = QStringLiteral("0");
            numero(m_textos[esf], s);
        }
        m_textos[esf] = FormatarDioptria(EsferaPerto(s, idade));
    }
}
