/*
 * Converts between an exam's point array and the stored point list text. BuildPointListText writes
 * one line per point from the array and the program's coordinates. PointArrayFromText reads stored
 * lines back into points, setting only the coordinates and the determinations.
 */
#include "exam/PointListText.h"

#include "core/Convert.h"
#include "core/VzError.h"

QStringList BuildPointListText(const TArrayOfTMatExame& pontos,
                               const std::vector<QPoint>& coordenadas) {
    if (pontos.size() != coordenadas.size())
        throw VzError(QStringLiteral("A lista de pontos tem %1 pontos e o programa %2 linhas")
                          .arg(pontos.size())
                          .arg(coordenadas.size()));
    QStringList lines;
    lines.reserve(qsizetype(pontos.size()));
    for (size_t i = 0; i < pontos.size(); ++i) {
        const TMatExame& p = pontos[i];
        QString line = QStringLiteral("%1%%2%").arg(coordenadas[i].x()).arg(coordenadas[i].y());
        // A point never retested stores its level; a retested one stores its determinations. For
        // example, x 3, y -9, det1 28 and det2 30 give "3%-9%28%30".
        if (p.reteste == 0) {
            line += QString::number(p.nivel);
        } else {
            line += QStringLiteral("%1%%2").arg(p.det1).arg(p.det2);
            if (p.detDesejadas == 3)
                line += QStringLiteral("%%1").arg(p.det3);
        }
        lines << line;
    }
    return lines;
}

TArrayOfTMatExame PointArrayFromText(const QStringList& lines) {
    TArrayOfTMatExame pontos;
    pontos.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char('%'));
        // The fifth field is the rest of the line: anything after it makes it unreadable.
        if (fields.size() > 5)
            fields = fields.mid(0, 4) << fields.mid(4).join(QLatin1Char('%'));
        // A missing field reads as an empty text, which does not convert.
        auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
        TMatExame p;
        p.motorH = StrToInt(field(0));
        p.motorV = StrToInt(field(1));
        p.det1 = static_cast<std::int8_t>(StrToInt(field(2)));
        // A fourth field alone marks the point as retested.
        if (fields.size() > 3) {
            p.det2 = static_cast<std::int8_t>(StrToInt(field(3)));
            p.reteste = 1;
        }
        if (fields.size() > 4)
            p.det3 = static_cast<std::int8_t>(StrToInt(field(4)));
        pontos.push_back(p);
    }
    return pontos;
}
