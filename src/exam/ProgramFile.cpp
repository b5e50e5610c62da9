/*
 * Reads test-program files into lines and extracts each line's whole-degree coordinates.
 */
#include "exam/ProgramFile.h"

#include "core/Convert.h"
#include "core/Cp1252.h"
#include "core/VzError.h"

#include <QFile>

QStringList ReadProgramFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1").arg(path));
    QString text = Cp1252::decode(file.readAll());
    // Windows line ends would otherwise leave a '\r' at the end of each line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split('\n');
    // A final newline or a blank tail adds no empty point; blank lines inside the file are kept.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

std::vector<QPoint> ReadGridCoordinates(const QStringList& lines) {
    std::vector<QPoint> out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        const int cut = line.indexOf('%');
        // A line without '%' gives an empty x text and its whole text as y.
        const QString xs = cut < 0 ? QString() : line.left(cut);
        const QString ys = cut < 0 ? line : line.mid(cut + 1);
        out.emplace_back(StrToInt(xs), StrToInt(ys));
    }
    return out;
}
