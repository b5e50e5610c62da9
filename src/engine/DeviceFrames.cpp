#include "engine/DeviceFrames.h"

#include "core/Nearest.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"

#include <cmath>
#include <cstdlib>

namespace {

// Where the second attenuation stage starts, and the offset of its LED values.
constexpr int kSecondStageLevel = 23;
constexpr int kSecondStageOffset = 2000;

bool isAsciiLetter(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(QChar c) {
    return c >= '0' && c <= '9';
}

} // namespace

QString FormatValue(int v) {
    const long long magnitude = std::llabs(static_cast<long long>(v)) % 10000;
    return QString(v < 0 ? '-' : '+') + QString::number(magnitude).rightJustified(4, '0');
}

QString CommandFrame(QChar letter, int value) {
    return letter + FormatValue(value);
}

std::optional<ParsedCommand> ParseCommandFrame(const QString& frame) {
    if (frame.size() != 6 || !isAsciiLetter(frame[0]) || (frame[1] != '+' && frame[1] != '-'))
        return std::nullopt;
    int magnitude = 0;
    for (int i = 2; i < 6; ++i) {
        if (!isAsciiDigit(frame[i]))
            return std::nullopt;
        magnitude = magnitude * 10 + (frame[i].unicode() - '0');
    }
    return ParsedCommand{frame[0], frame[1] == '-' ? -magnitude : magnitude};
}

std::uint16_t LedValue(int nivel, int firstStage, int secondStage) {
    double value;
    if (nivel < kSecondStageLevel)
        value = NearestValue(firstStage * std::pow(10.0, -nivel / 10.0));
    else
        value = NearestValue(secondStage * std::pow(10.0, -(nivel - kSecondStageLevel) / 10.0)) +
                kSecondStageOffset;
    if (!(value >= 0))
        return 0;
    if (value > 65535)
        return 65535;
    return static_cast<std::uint16_t>(value);
}

std::optional<double> LedLevel(int ledValue, int firstStage, int secondStage) {
    if (ledValue > kSecondStageOffset && secondStage > 0)
        return kSecondStageLevel +
               10.0 * std::log10(double(secondStage) / (ledValue - kSecondStageOffset));
    if (ledValue > 0 && ledValue < kSecondStageOffset && firstStage > 0)
        return 10.0 * std::log10(double(firstStage) / ledValue);
    return std::nullopt;
}

QString StimulusCode(const QString& tamanho, const QString& cor) {
    int colour = 2;
    if (cor == QLatin1String("Branca"))
        colour = 0;
    else if (cor == QLatin1String("Vermelha"))
        colour = 1;
    static const QStringList sizes = {"I", "II", "III", "IV"};
    const qsizetype found = sizes.indexOf(tamanho);
    const int size = found < 0 ? 4 : int(found);
    return CommandFrame('T', colour * 100 + size * 20);
}

QString FixationCommand(FixationMoment moment, const TExame& exame) {
    const QString& alvo = exame.alvoFixacao;
    if (moment == FixationMoment::SetUp) {
        if (exame.faseFoveal == 1)
            return QStringLiteral("i+0001");
        if (alvo == QLatin1String("Inferior Maior"))
            return QStringLiteral("e+0004");
    } else if (exame.programa == kMacula || alvo == QLatin1String("Inferior Maior")) {
        return QStringLiteral("e+0004");
    }
    if (alvo == QLatin1String("Inferior Menor"))
        return QStringLiteral("i+0001");
    if (alvo == QLatin1String("LED Inferior"))
        return QStringLiteral("e+0001");
    return QStringLiteral("c+0001");
}
