#include "ui/progressao/ProgressaoPagina.h"

#include "core/VzError.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

QString Num(double value, int decimals) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', decimals);
}

QString PTexto(double p) {
    return p < 0.001 ? QStringLiteral("< 0,001") : QStringLiteral("= ") + Num(p, 3);
}

void Text(QPainter& p, const QRectF& box, const QString& text, double sizeMm, bool bold = false,
          int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(std::lround(sizeMm * 10))));
    font.setBold(bold);
    p.setFont(font);
    p.drawText(QRectF(box.x() * 10, box.y() * 10, box.width() * 10, box.height() * 10), flags,
               text);
}

// Everything is drawn in tenths of a millimetre.
QPointF Mm(double x, double y) {
    return {x * 10, y * 10};
}

void Cabecalho(QPainter& p, const ProgressaoCabecalho& c) {
    Text(p, {15, 10, 180, 10}, QStringLiteral("Progressão do campo visual"), 6, true);
    Text(p, {15, 21, 180, 6}, c.nome, 4);
    Text(p, {15, 27, 180, 6}, c.olho + QStringLiteral(" - ") + c.programa, 4);
}

double Exames(QPainter& p, const ProgressionResult& r, double top) {
    Text(p, {15, top, 40, 6}, QStringLiteral("Data"), 3.5, true);
    Text(p, {55, top, 25, 6}, QStringLiteral("Idade"), 3.5, true);
    Text(p, {80, top, 55, 6}, QStringLiteral("Estratégia"), 3.5, true);
    Text(p, {135, top, 30, 6}, QStringLiteral("MD (dB)"), 3.5, true);
    double y = top + 6;
    for (const ProgressionExam& e : r.exams) {
        Text(p, {15, y, 40, 5}, e.data.toString(QStringLiteral("dd/MM/yyyy")), 3.2);
        Text(p, {55, y, 25, 5}, Num(e.age, 1), 3.2);
        Text(p, {80, y, 55, 5}, e.estrategia, 3.2);
        Text(p, {135, y, 30, 5}, Num(e.md, 2), 3.2);
        y += 5;
    }
    if (r.exams.empty()) {
        Text(p, {15, y, 180, 5}, QStringLiteral("Nenhum exame de limiar deste olho e programa."),
             3.2);
        y += 5;
    }
    return y + 3;
}

// MD over age, with the trend line from the first to the last exam.
void Grafico(QPainter& p, const ProgressionResult& r, const QRectF& area) {
    p.setPen(QPen(Qt::black, 3));
    const QRectF box(Mm(area.left(), area.top()), Mm(area.right(), area.bottom()));
    p.drawRect(box);
    if (r.exams.empty())
        return;
    double minAge = r.exams.front().age, maxAge = r.exams.back().age;
    double minMd = 0, maxMd = 0;
    for (const ProgressionExam& e : r.exams) {
        minMd = std::min(minMd, e.md);
        maxMd = std::max(maxMd, e.md);
    }
    // A margin on either side, so no exam sits on the frame.
    const double margin = std::max(0.5, (maxAge - minAge) * 0.05);
    minAge -= margin;
    maxAge += margin;
    minMd = std::floor(minMd / 2) * 2 - 2;
    maxMd = std::ceil(maxMd / 2) * 2 + 2;
    const auto at = [&](double age, double md) {
        return QPointF(box.left() + (age - minAge) / (maxAge - minAge) * box.width(),
                       box.top() + (maxMd - md) / (maxMd - minMd) * box.height());
    };
    // The 0 dB line and a tick every 2 dB.
    p.setPen(QPen(Qt::gray, 2, Qt::DashLine));
    p.drawLine(at(minAge, 0), at(maxAge, 0));
    p.setPen(QPen(Qt::black, 2));
    for (double md = minMd; md <= maxMd; md += 2) {
        const QPointF q = at(minAge, md);
        p.drawLine(q, q - QPointF(15, 0));
        Text(p, {area.left() - 14, q.y() / 10 - 2, 12, 4}, Num(md, 0), 2.8, false,
             Qt::AlignRight | Qt::AlignVCenter);
    }
    Text(p, {area.left(), area.bottom() + 1, 40, 5}, Num(minAge, 1) + QStringLiteral(" anos"), 2.8);
    Text(p, {area.right() - 40, area.bottom() + 1, 40, 5}, Num(maxAge, 1) + QStringLiteral(" anos"),
         2.8, false, Qt::AlignRight | Qt::AlignVCenter);
    if (r.mdTrend) {
        p.setPen(QPen(QColor(200, 0, 0), 5));
        const auto line = [&](double age) { return r.mdTrend->intercept + r.mdTrend->slope * age; };
        p.drawLine(at(minAge, line(minAge)), at(maxAge, line(maxAge)));
    }
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::black);
    for (const ProgressionExam& e : r.exams)
        p.drawEllipse(at(e.age, e.md), 12, 12);
    p.setBrush(Qt::NoBrush);
}

// The points at their field positions: each point's slope (dB/year), a filled mark where it
// progresses, a hollow one where it awaits confirmation.
void Pontos(QPainter& p, const ProgressionResult& r, const QRectF& area) {
    const QPointF centre = Mm(area.center().x(), area.center().y());
    p.setPen(QPen(Qt::gray, 2));
    p.drawLine(QPointF(area.left() * 10, centre.y()), QPointF(area.right() * 10, centre.y()));
    p.drawLine(QPointF(centre.x(), area.top() * 10), QPointF(centre.x(), area.bottom() * 10));
    int extent = 1;
    for (const PointProgression& pt : r.points)
        extent = std::max({extent, std::abs(pt.position.x()), std::abs(pt.position.y())});
    const double scale = (std::min(area.width(), area.height()) / 2 - 6) / extent; // mm/degree
    for (const PointProgression& pt : r.points) {
        const double x = area.center().x() + pt.position.x() * scale;
        const double y = area.center().y() - pt.position.y() * scale;
        const QRectF cell(x - 5, y - 3, 10, 6);
        if (pt.blindSpot) {
            p.setPen(Qt::gray);
            Text(p, cell, QStringLiteral("MC"), 2.6, false, Qt::AlignCenter);
            continue;
        }
        if (pt.flag != PointFlag::None) {
            p.setPen(QPen(QColor(200, 0, 0), 4));
            p.setBrush(pt.flag == PointFlag::Progressing ? QBrush(QColor(255, 200, 200))
                                                         : QBrush(Qt::NoBrush));
            p.drawRect(QRectF(Mm(cell.left(), cell.top()), Mm(cell.right(), cell.bottom())));
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(Qt::black);
        Text(p, cell, pt.fit ? Num(pt.fit->slope, 1) : QStringLiteral("—"), 2.6, false,
             Qt::AlignCenter);
    }
}

} // namespace

QString ProgressaoPagina::TendenciaTexto(const ProgressionResult& r) {
    if (!r.mdTrend)
        return QStringLiteral("—");
    const LinearTrend& t = *r.mdTrend;
    return Num(t.slope, 2) + QStringLiteral(" dB/ano (IC 95%: ") + Num(t.ciLow, 2) +
           QStringLiteral(" a ") + Num(t.ciHigh, 2) + QStringLiteral("), p ") + PTexto(t.p);
}

void ProgressaoPagina::Paint(QPainter& painter, const QRectF& target,
                             const ProgressaoCabecalho& cabecalho, const ProgressionResult& r) {
    painter.save();
    // The page in tenths of a millimetre, centred in the target at its own proportions.
    const double scale =
        std::min(target.width() / (kLarguraMm * 10), target.height() / (kAlturaMm * 10));
    painter.translate(target.center().x() - kLarguraMm * 5 * scale,
                      target.center().y() - kAlturaMm * 5 * scale);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, kLarguraMm * 10, kAlturaMm * 10), Qt::white);
    painter.setPen(Qt::black);

    Cabecalho(painter, cabecalho);
    double y = Exames(painter, r, 36);
    Text(painter, {15, y, 180, 6}, QStringLiteral("Tendência do MD: ") + TendenciaTexto(r), 3.6,
         true);
    if (!r.mdTrend)
        Text(painter, {15, y + 6, 180, 5},
             QStringLiteral("A tendência é calculada a partir do terceiro exame."), 3);
    y += 13;
    const double chartHeight = std::max(40.0, 150 - y);
    Grafico(painter, r, QRectF(30, y, 165, chartHeight));
    y += chartHeight + 9;

    Text(painter, {15, y, 180, 6},
         QStringLiteral("Regressão ponto a ponto do desvio total (dB/ano)"), 3.6, true);
    const double gridTop = y + 7;
    const double gridSize = std::min(180.0, 270 - gridTop);
    Pontos(painter, r, QRectF(105 - gridSize / 2, gridTop, gridSize, gridSize));
    y = gridTop + gridSize + 2;
    painter.setPen(QPen(QColor(200, 0, 0), 4));
    painter.setBrush(QColor(255, 200, 200));
    painter.drawRect(QRectF(Mm(15, y + 1), Mm(21, y + 4)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(Mm(100, y + 1), Mm(106, y + 4)));
    painter.setPen(Qt::black);
    Text(painter, {23, y, 75, 5}, QStringLiteral("Progride: < -1 dB/ano, p < 0,01, confirmado"),
         2.8);
    Text(painter, {108, y, 90, 5}, QStringLiteral("Não confirmado (aguarda o próximo exame)"), 2.8);
    y += 6;
    for (const QString& s : r.skipped) {
        Text(painter, {15, y, 180, 4}, QStringLiteral("Fora da série: ") + s, 2.6);
        y += 4;
    }
    painter.restore();
}

QImage ProgressaoPagina::Render(const ProgressaoCabecalho& cabecalho, const ProgressionResult& r,
                                double pixelsPerMm) {
    QImage image(QSize(int(kLarguraMm * pixelsPerMm), int(kAlturaMm * pixelsPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, QRectF(image.rect()), cabecalho, r);
    return image;
}

void ProgressaoPagina::SalvarPdf(const QString& path, const ProgressaoCabecalho& cabecalho,
                                 const ProgressionResult& r) {
    const QString partial = path + QStringLiteral(".partial");
    {
        QPdfWriter pdf(partial);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(300);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            QFile::remove(partial);
            throw VzError(QStringLiteral("Não foi possível gravar %1").arg(path));
        }
        Paint(painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), cabecalho, r);
        painter.end();
    }
    QFile::remove(path);
    if (!QFile::exists(partial) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw VzError(QStringLiteral("Não foi possível gravar %1").arg(path));
    }
}
