#include "analysis/PointListCheck.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "exam/ProgramFile.h"
#include "exam/Vocabulario.h"

#include <QPoint>

namespace PointListCheck {

namespace {

constexpr int kOldestAge = 150;

[[noreturn]] void badLine(int number, const QString& what) {
    throw VzError(QStringLiteral("Linha %1 da lista de pontos: %2").arg(number).arg(what));
}

} // namespace

QString Quote(const QString& text) {
    return text.size() > kQuoted ? text.left(kQuoted) + QStringLiteral("...") : text;
}

void CheckProgram(const QString& program) {
    if (ProgramNameFromIndex(ProgramIndexFromName(program)) != program)
        throw VzError(QStringLiteral("Programa desconhecido: \"%1\"").arg(Quote(program)));
}

void CheckEye(const QString& eye) {
    if (!ListaVocabulario(Vocabulario::Olho).contains(eye))
        throw VzError(QStringLiteral("Olho desconhecido: \"%1\" (deve ser \"Olho Direito\" ou "
                                     "\"Olho Esquerdo\")")
                          .arg(Quote(eye)));
}

void CheckAge(int age) {
    if (age < 0 || age > kOldestAge)
        throw VzError(QStringLiteral("Idade impossível: %1 (deve estar entre 0 e %2)")
                          .arg(age)
                          .arg(kOldestAge));
}

void CheckPointList(const QStringList& lines, const QString& program, const QString& eye) {
    CheckProgram(program);
    CheckEye(eye);
    const int index = ProgramIndexFromName(program);
    std::vector<QPoint> grid;
    const bool hasFile = index != kPersonalizado;
    if (hasFile) {
        const QString file = ProgramFileName(index, EyeFlagFromName(eye));
        grid = ReadGridCoordinates(
            ReadProgramFile(AppHome::file(QStringLiteral("Programas/") + file)));
        if (lines.size() != qsizetype(grid.size()))
            throw VzError(QStringLiteral("A lista de pontos tem %1 linhas; o programa %2 tem %3 "
                                         "pontos")
                              .arg(lines.size())
                              .arg(program)
                              .arg(grid.size()));
    }
    if (lines.isEmpty())
        throw VzError(QStringLiteral("A lista de pontos está vazia"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QStringList fields = lines[i].split(QLatin1Char('%'));
        std::vector<int> v;
        for (const QString& f : fields) {
            int value = 0;
            if (!TryStrToInt(f, value))
                break;
            v.push_back(value);
        }
        if (fields.size() < 3 || fields.size() > 5 || v.size() != std::size_t(fields.size()))
            badLine(number,
                    QStringLiteral("\"%1\" não é uma linha x%y%limiar").arg(Quote(lines[i])));
        if (hasFile && QPoint(v[0], v[1]) != grid[i])
            badLine(number,
                    QStringLiteral("a posição (%1, %2) não é a do %3º ponto do programa %4, "
                                   "(%5, %6)")
                        .arg(v[0])
                        .arg(v[1])
                        .arg(number)
                        .arg(program)
                        .arg(grid[i].x())
                        .arg(grid[i].y()));
        for (std::size_t k = 2; k < v.size(); ++k)
            if (v[k] < kMinValue || v[k] > kMaxValue)
                badLine(number, QStringLiteral("o valor %1 está fora de %2 a %3 dB")
                                    .arg(v[k])
                                    .arg(kMinValue)
                                    .arg(kMaxValue));
    }
}

} // namespace PointListCheck
