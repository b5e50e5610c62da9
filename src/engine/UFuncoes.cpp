/*
 * Builds the exam's point array from a test program. LoadTestProgram takes its lines from the
 * program file or, for the fast strategies, from the header's earlier point list. It splits each
 * "x%y[%level]" line and fills each point's start level, strategy mark, quadrant, zone and motor
 * positions, then the eye's blind spot. The file-name helpers resolve the personal program's file
 * through the state and the shipped programs' files through the vocabulary.
 */
#include "engine/UFuncoes.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/FieldToMotors.h"
#include "exam/ProgramFile.h"
#include "exam/Vocabulario.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

#include <cmath>

namespace {

const QString kLimiarRapido = QStringLiteral("Limiar Rápido");
const QString kLimiarRapido2 = QStringLiteral("LimiarRapido2");

// The two strategies whose lines come from an earlier exam rather than from the program file.
bool isFastStrategy(const QString& s) {
    return s == kLimiarRapido || s == kLimiarRapido2;
}

// The quadrant follows the signs of the coordinates; a point on either axis, such as (0, 3) or (4,
// 0), falls through to 4, as does any x > 0 with y < 0.
std::uint8_t quadrantOf(double x, double y) {
    if (x < 0 && y > 0)
        return 1;
    if (x > 0 && y > 0)
        return 2;
    if (x < 0 && y < 0)
        return 3;
    return 4;
}

// Zones are nested squares in degrees. For Central 30, the point (12, -5) has |x| 12 above 10 but
// both values within 20, so it is zone 2. Programs other than Central 30 and 24 put every point in
// zone 1.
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

QString ProgramFileName(const TEstadoExame& state, int index, int eyeFlag) {
    if (index == kPersonalizado)
        return QStringLiteral("Personalizado/") + state.arquivoPersonalizado;
    return ProgramFileName(index, eyeFlag);
}

// An empty coordinate field reads as 0 degrees.
QString NormalizeDecimal(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("0");
    return SwapDecimalSeparator(text);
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
    // numPontos is one byte, so 255 is the largest count it can hold.
    if (lines.size() > 255)
        throw VzError(
            QStringLiteral("O programa de teste tem %1 pontos; o máximo é 255.").arg(lines.size()));

    // Everything is built aside so that a bad line leaves the current exam untouched.
    TEstadoExame next = state;
    // The line source above follows estrategiaFonte, while the bisection bounds, level offsets and
    // marks below follow the header's strategy.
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
        // With no '%' in the line, x is read from an empty text and so is 0, and the whole line
        // then becomes y.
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
            // Only the first two characters of the third field count. Levels of 4 and up are
            // lowered by 4, or by 2 for LimiarRapido2, so "25" starts at 21 (23 under
            // LimiarRapido2), while "3" stays 3.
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
    // The blind spot is at +15.5 degrees for the right eye (olho 0) and -15.5 for the left, 1.5
    // below the horizontal. Its degrees are kept in manchaCegaSalva and its motor values in
    // manchaCega.
    const double bx = olho == 0 ? 15.5 : -15.5;
    const double by = -1.5;
    next.manchaCegaSalva = {bx, by, 0.0};
    const MotorValues bs = FieldToMotors(calibration, CoordinateMode::Exam, bx, by);
    next.manchaCega = {double(bs.motorH), double(bs.motorV), double(bs.foco)};

    state = std::move(next);
}
