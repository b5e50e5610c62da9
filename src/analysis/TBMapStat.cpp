#include "analysis/TBMapStat.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/VzError.h"

#include <QFile>
#include <QPainter>

namespace {

const QString kCentral24 = QStringLiteral("Central 24º");
constexpr int kSymbolWidth = 10;
constexpr int kSymbolHeight = 15;

} // namespace

QString TBMapStat::StatBaseFile(std::uint8_t age) {
    const int decade = age < 40 ? 30 : std::min(90, age / 10 * 10);
    return QStringLiteral("Bases_estatisticas/base_%1.txt").arg(decade);
}

void TBMapStat::LoadStatBase(const QString& fileName, const QString& eyeText,
                             const QString& program) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(fileName));
    for (Limits& row : m_table) {
        for (std::int8_t& limit : row) {
            if (file.atEnd())
                break;
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            // The table keeps a signed byte, as the files always have.
            limit = static_cast<std::int8_t>(StrToInt(line) & 0xFF);
        }
    }
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Não foi possível ler o arquivo %1").arg(fileName));
    if (program == kCentral24) {
        const QString removed = Central24RemovedList(eyeText);
        int k = 0;
        for (int i = 0; i < kCentral30Points; ++i)
            if (!IndexListContains(removed, i))
                m_table24[k++] = m_table[i];
    }
}

double TBMapStat::PointProbability(int deviation, int pointIndex, const QString& program,
                                   const QString& eyeText, std::uint8_t age) {
    LoadStatBase(AppHome::file(StatBaseFile(age)), eyeText, program);
    const bool central24 = program == kCentral24;
    const int rows = central24 ? kCentral24Points : kCentral30Points;
    if (pointIndex < 0 || pointIndex >= rows)
        throw VzError(QStringLiteral("O ponto %1 não tem limites estatísticos").arg(pointIndex));
    return ClassForLimits(deviation, central24 ? m_table24[pointIndex] : m_table[pointIndex]);
}

double TBMapStat::ClassForLimits(int deviation, const Limits& limits) {
    if (deviation >= 0)
        return kNormal;
    const int m = -deviation;
    const int t0 = limits[0], t1 = limits[1], t2 = limits[2], t3 = limits[3];
    if (m < t0)
        return kNormal;
    if (m <= t1)
        return 5.0;
    if (t1 <= m && m <= t2)
        return 2.0;
    if (t2 <= m && m <= t3)
        return 1.0;
    return 0.5;
}

QString TBMapStat::ProbabilitySymbolFile(double probabilityClass) {
    switch (static_cast<int>(probabilityClass)) {
    case 6:
        return AppHome::file(QStringLiteral("Bitmaps_stat/9.bmp"));
    case 5:
        return AppHome::file(QStringLiteral("Bitmaps_stat/PNG/imagem1.bmp"));
    case 2:
        return AppHome::file(QStringLiteral("Bitmaps_stat/PNG/imagem2.bmp"));
    case 1:
        return AppHome::file(QStringLiteral("Bitmaps_stat/PNG/imagem3.bmp"));
    default:
        return AppHome::file(QStringLiteral("Bitmaps_stat/PNG/imagem4.bmp"));
    }
}

QImage TBMapStat::LoadTransparentBitmap(const QString& path) {
    QImage image;
    if (!image.load(path))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(path));
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = qRgba(255, 255, 255, 0);
    }
    return image;
}

void TBMapStat::DrawProbabilityLegend(QPainter& surface) const {
    static const char* const texts[] = {"< 5%", "< 2%", "< 1%", "< 0.5%"};
    for (int n = 1; n <= 4; ++n) {
        const int top = 20 * (n - 1);
        const QImage symbol =
            LoadTransparentBitmap(AppHome::file(QStringLiteral("Bitmaps_stat/%1.bmp").arg(n)));
        surface.drawImage(QRect(0, top, kSymbolWidth, kSymbolHeight), symbol,
                          QRect(0, 0, kSymbolWidth, kSymbolHeight));
        // Text is placed by its top edge, as the legend's layout expects.
        const QFontMetrics metrics = surface.fontMetrics();
        surface.drawText(QPoint(15, top + metrics.ascent()), QString::fromLatin1(texts[n - 1]));
    }
}
