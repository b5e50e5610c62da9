#include "engine/UFuncoes.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/Cp1252.h"
#include "core/VzError.h"
#include "engine/FieldToMotors.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

#include <QFile>
#include <cmath>

namespace {

const QString kLimiarRapido = QStringLiteral("Limiar Rápido");
const QString kLimiarRapido2 = QStringLiteral("LimiarRapido2");

bool isFastStrategy(const QString& s) {
    return s == kLimiarRapido || s == kLimiarRapido2;
}

std::uint8_t quadrantOf(double x, double y) {
    if (x < 0 && y > 0)
        return 1;
    if (x > 0 && y > 0)
        return 2;
    if (x < 0 && y < 0)
        return 3;
    return 4;
}

std::uint8_t zoneOf(int programa, double x, double y) {
    int a, b;
    if (programa == kCentral30) {
        a = 10;
        b = 20;
    } else if (programa == kCentral24) {
        a = 8;
        b = 16;
    } else {
        return 1;
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax <= a && ay <= a)
        return 1;
    if (ax <= b && ay <= b)
        return 2;
    return 3;
}

} // namespace

QStringList ListaVocabulario(Vocabulario lista) {
    switch (lista) {
    case Vocabulario::Olho:
        return {"Olho Direito", "Olho Esquerdo"};
    case Vocabulario::Programa:
        return {"Central 30º", "Central 24º", "Central 10º", "Mácula", "Periferico 30-60º"};
    case Vocabulario::Estrategia:
        return {"Limiar Completo", "BuscaB",        "step3",
                "Limiar Rápido",   "LimiarRapido2", "Screening"};
    case Vocabulario::Monitoramento:
        return {"Desligado", "Mancha Cega"};
    case Vocabulario::AlvoFixacao:
        return {"Central", "Inferior Maior", "Inferior Menor", "LED Inferior"};
    case Vocabulario::LimiarFoveal:
    case Vocabulario::Flutuacao:
        return {"Desligado", "Ligado"};
    case Vocabulario::CorEstimulo:
        return {"Branca", "Vermelha", "Azul"};
    case Vocabulario::TamEstimulo:
        return {"I", "II", "III", "IV", "V"};
    }
    return {};
}

int ProgramIndexFromName(const QString& name) {
    static const QStringList names = ListaVocabulario(Vocabulario::Programa);
    const int i = names.indexOf(name);
    if (i >= 0)
        return i;
    if (name == QLatin1String("Personalizado"))
        return kPersonalizado;
    return kLimiarFoveal;
}

QString ProgramNameFromIndex(int index) {
    if (index >= kCentral30 && index <= kPeriferico3060)
        return ListaVocabulario(Vocabulario::Programa).at(index);
    if (index == kPersonalizado)
        return QStringLiteral("Personalizado");
    return QStringLiteral("Limiar Foveal");
}

QString ProgramFileName(int index, int eyeFlag) {
    switch (index) {
    case kCentral30:
        return QStringLiteral("C30.txt");
    case kCentral24:
        return eyeFlag == 0 ? QStringLiteral("C24OD.txt") : QStringLiteral("C24OS.txt");
    case kCentral10:
        return QStringLiteral("C10.txt");
    case kMacula:
        return QStringLiteral("Macula.txt");
    case kPeriferico3060:
        return QStringLiteral("C3060.txt");
    case kLimiarFoveal:
        return QStringLiteral("LFoveal.txt");
    default:
        return {};
    }
}

QString ProgramFileName(const TEstadoExame& state, int index, int eyeFlag) {
    if (index == kPersonalizado)
        return QStringLiteral("Personalizado/") + state.arquivoPersonalizado;
    return ProgramFileName(index, eyeFlag);
}

QString EyeNameFromFlag(int eyeFlag) {
    return eyeFlag != 0 ? QStringLiteral("Olho Esquerdo") : QStringLiteral("Olho Direito");
}

int ProgramIndexForMaps(const QString& name) {
    if (name == QLatin1String("Personalizado"))
        return kPersonalizado;
    if (name == QStringLiteral("Mácula"))
        return kMacula;
    if (name == QStringLiteral("Central 10º"))
        return kCentral10;
    if (name == QStringLiteral("Central 24º"))
        return kCentral24;
    if (name == QStringLiteral("Central 30º"))
        return kCentral30;
    return kPeriferico3060;
}

int EyeFlagFromName(const QString& name) {
    return name.contains(QLatin1String("Direito")) ? 0 : 1;
}

QString NormalizeDecimal(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("0");
    return SwapDecimalSeparator(text);
}

QStringList ReadProgramFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1").arg(path));
    QString text = Cp1252::decode(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

QString ProgramFilePath(const TEstadoExame& state, int index, int eyeFlag) {
    return AppHome::file(QStringLiteral("Programas/") + ProgramFileName(state, index, eyeFlag));
}

void LoadTestProgram(TEstadoExame& state, const TBIniSettings& settings, int programa, int olho,
                     const QString& estrategiaFonte) {
    // 1. The lines.
    QStringList lines;
    if (isFastStrategy(estrategiaFonte)) {
        if (!state.exame.pontosAnteriores)
            throw VzError(
                QStringLiteral(
                    "Não há exame anterior em Limiar Completo deste programa e olho para a "
                    "estratégia %1.")
                    .arg(estrategiaFonte));
        lines = *state.exame.pontosAnteriores;
    } else {
        lines = ReadProgramFile(ProgramFilePath(state, programa, olho));
    }
    // Nothing to present: a run started on it would wait for an answer that never comes.
    if (lines.isEmpty())
        throw VzError(isFastStrategy(estrategiaFonte)
                          ? QStringLiteral("O exame anterior não tem nenhum ponto.")
                          : QStringLiteral("O programa de teste %1 não tem nenhum ponto.")
                                .arg(ProgramFilePath(state, programa, olho)));
    if (lines.size() > 255)
        throw VzError(
            QStringLiteral("O programa de teste tem %1 pontos; o máximo é 255.").arg(lines.size()));

    // Everything is built aside so that a bad line leaves the current exam untouched.
    TEstadoExame next = state;
    const QString& estrategia = state.exame.estrategia;

    // 2. Bisection bounds.
    if (estrategia == QLatin1String("BuscaB")) {
        next.limiteSuperior.fill(40);
        next.limiteInferior.fill(0);
    }

    // 3. The points.
    const Calibration calibration = Calibration::FromSettings(settings);
    // Read once, and only when a line leaves the start level to the settings.
    std::optional<int> limiarInicial;
    next.pontos.assign(lines.size(), TMatExame{});
    next.ordem.assign(lines.size(), 0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString rest = lines[i];
        TMatExame& p = next.pontos[i];

        int cut = rest.indexOf('%');
        const double x = StrToFloat(NormalizeDecimal(rest.left(cut < 0 ? 0 : cut)));
        rest.remove(0, cut + 1);
        double y;
        cut = rest.indexOf('%');
        if (cut >= 0) {
            y = StrToFloat(NormalizeDecimal(rest.left(cut)));
            rest.remove(0, cut + 1);
        } else {
            y = StrToFloat(NormalizeDecimal(rest));
            rest.clear();
        }

        // 4. Start level.
        if (!rest.isEmpty()) {
            cut = rest.indexOf('%');
            if (cut >= 0)
                rest = rest.left(cut);
            const int v = StrToInt(rest.left(2));
            if (v < 4)
                p.nivel = static_cast<std::int8_t>(v);
            else if (estrategia == kLimiarRapido2)
                p.nivel = static_cast<std::int8_t>(v - 2);
            else
                p.nivel = static_cast<std::int8_t>(v - 4);
        } else {
            if (!limiarInicial)
                limiarInicial = SettingsRange::Whole(settings, TBIniSettings::LimiarInicial,
                                                     kNivelMinimo, kNivelMaximo);
            p.nivel = static_cast<std::int8_t>(*limiarInicial);
        }

        // 5. Strategy marks.
        if (estrategia == QLatin1String("step3") || estrategia == kLimiarRapido2)
            p.primeira = 1;
        else
            p.status = QStringLiteral("-");

        // 6., 7. Quadrant, motors, zone.
        p.quadrante = quadrantOf(x, y);
        const MotorValues m = FieldToMotors(calibration, CoordinateMode::Exam, x, y);
        p.motorH = m.motorH;
        p.motorV = m.motorV;
        p.foco = m.foco;
        p.zona = zoneOf(programa, x, y);
    }

    // 8. Count; 9. blind spot.
    next.numPontos = static_cast<std::uint8_t>(lines.size());
    const double bx = olho == 0 ? 15.5 : -15.5;
    const double by = -1.5;
    next.manchaCegaSalva = {bx, by, 0.0};
    const MotorValues bs = FieldToMotors(calibration, CoordinateMode::Exam, bx, by);
    next.manchaCega = {double(bs.motorH), double(bs.motorV), double(bs.foco)};

    state = std::move(next);
}

std::vector<QPoint> ReadGridCoordinates(const QStringList& lines) {
    std::vector<QPoint> out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        const int cut = line.indexOf('%');
        const QString xs = cut < 0 ? QString() : line.left(cut);
        const QString ys = cut < 0 ? line : line.mid(cut + 1);
        out.emplace_back(StrToInt(xs), StrToInt(ys));
    }
    return out;
}
