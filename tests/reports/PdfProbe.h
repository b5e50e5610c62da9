#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>
#include <vector>

// Reads a PDF back as a reader sees it, with poppler's command-line tools (poppler-utils):
// where each word stands, and the page as pixels. A missing tool is a failure, never a skip.
namespace PdfProbe {

constexpr double kMmPerPoint = 25.4 / 72.0;

struct Word {
    QString text;
    QRectF box; // millimetres from the sheet's top-left corner
};

inline QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error((program + " failed (is poppler-utils installed?): " +
                                  QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return process.readAllStandardOutput();
}

inline QString Unescape(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// Every word of the first page, in reading order.
inline std::vector<Word> Words(const QString& pdf) {
    const QString html = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"}));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        words.push_back({Unescape(m.captured(5)),
                         QRectF(QPointF(x0, y0) * kMmPerPoint, QPointF(x1, y1) * kMmPerPoint)});
    }
    return words;
}

// Where a text (one or more words) stands: the box around its words, or none. With several
// places, the one whose left edge is nearest to nearX.
inline std::optional<QRectF> Find(const std::vector<Word>& words, const QString& text,
                                  double nearX = -1, double nearY = -1) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::optional<QRectF> best;
    double bestDistance = 1e9;
    for (size_t i = 0; i + parts.size() <= words.size(); ++i) {
        bool match = true;
        QRectF box = words[i].box;
        for (qsizetype k = 0; k < parts.size() && match; ++k) {
            const Word& w = words[i + size_t(k)];
            match = w.text == parts[k] && std::abs(w.box.top() - box.top()) < 2.0;
            box = box.united(w.box);
        }
        if (!match)
            continue;
        const double distance = (nearX < 0 ? 0 : std::abs(box.left() - nearX)) +
                                (nearY < 0 ? 0 : std::abs(box.top() - nearY));
        if (!best || distance < bestDistance) {
            best = box;
            bestDistance = distance;
        }
    }
    return best;
}

// The first page as an RGB picture at dpi pixels to the inch.
inline QImage Render(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile", pdf, base});
    QImage page(base + QStringLiteral(".png"));
    if (page.isNull())
        throw std::runtime_error("pdftoppm wrote no page");
    return page.convertToFormat(QImage::Format_RGB32);
}

// Every picture embedded in the file, as stored (the reports store them losslessly).
inline std::vector<QImage> Images(const QString& pdf) {
    QTemporaryDir dir;
    Run(QStringLiteral("pdfimages"), {"-png", pdf, dir.filePath(QStringLiteral("img"))});
    std::vector<QImage> images;
    const QStringList files = QDir(dir.path()).entryList({"img-*.png"}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        images.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return images;
}

// Which of two pictures a region of the page shows: the mean difference (0 to 255 per
// channel) to each, counted only where the two pictures, scaled to the region, differ.
struct Likeness {
    double toFirst = 0, toSecond = 0;
};
inline Likeness Compare(const QImage& page, const QRect& region, const QImage& first,
                        const QImage& second) {
    const auto scaled = [&](const QImage& p) {
        return p.convertToFormat(QImage::Format_RGB32)
            .scaled(region.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage a = scaled(first), b = scaled(second);
    const auto distance = [](QRgb x, QRgb y) {
        return std::abs(qRed(x) - qRed(y)) + std::abs(qGreen(x) - qGreen(y)) +
               std::abs(qBlue(x) - qBlue(y));
    };
    Likeness l;
    int count = 0;
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (distance(pa, pb) < 90)
                continue;
            const QRgb p = page.pixel(region.x() + x, region.y() + y);
            l.toFirst += distance(p, pa);
            l.toSecond += distance(p, pb);
            ++count;
        }
    if (count > 0) {
        l.toFirst /= 3.0 * count;
        l.toSecond /= 3.0 * count;
    }
    return l;
}

inline int PageCount(const QString& pdf) {
    const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}));
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(info).captured(1).toInt();
}

// The pixel of a point in millimetres on a page rendered at dpi.
inline QPoint Pixel(double xMm, double yMm, int dpi) {
    return QPoint(int(xMm * dpi / 25.4), int(yMm * dpi / 25.4));
}

} // namespace PdfProbe
