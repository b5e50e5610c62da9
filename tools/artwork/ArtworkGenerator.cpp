// Draws the start screen of the workstation: the product title, a projection bowl seen from the
// patient's seat with the central test grid, and the five functions in a column on the right.
// Every place comes from AberturaLayout.h, which the main window lays its buttons by.
#include "ui/shell/AberturaLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>

namespace {

using AberturaLayout::Botao;

const QColor kFundoAlto(7, 24, 40);
const QColor kFundoBaixo(12, 52, 78);
const QColor kTexto(222, 236, 246);
const QColor kAcento(92, 196, 232);

// Sets the size in pixels rather than points, so text lines up with the fixed pixel coordinates
// used everywhere else. The int weight is cast to QFont::Weight, so callers pass QFont enum
// values.
QFont fonte(int pixels, int weight = QFont::Normal) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Paints in three layers over the whole canvas, and each later fill blends over the earlier one:
// the vertical gradient, a radial glow centred near the bowl's centre (300,362), then the scan
// lines.
void desenharFundo(QPainter& p) {
    QLinearGradient g(0, 0, 0, AberturaLayout::kAltura);
    g.setColorAt(0, kFundoAlto);
    g.setColorAt(1, kFundoBaixo);
    p.fillRect(0, 0, AberturaLayout::kLargura, AberturaLayout::kAltura, g);
    // A soft light behind the bowl.
    QRadialGradient brilho(QPointF(300, 365), 300);
    brilho.setColorAt(0, QColor(60, 140, 190, 70));
    brilho.setColorAt(1, QColor(60, 140, 190, 0));
    p.fillRect(0, 0, AberturaLayout::kLargura, AberturaLayout::kAltura, brilho);
    // Fine horizontal scan lines, as on an instrument's panel.
    p.setPen(QColor(255, 255, 255, 6));
    // Draws one line on every fourth row. The alpha of 6 keeps them barely visible.
    for (int y = 0; y < AberturaLayout::kAltura; y += 4)
        p.drawLine(0, y, AberturaLayout::kLargura, y);
}

// Every position here is an offset from the top-left of AberturaLayout::kSobre, so moving that
// rect moves the whole title block.
void desenharTitulo(QPainter& p) {
    const QRect area = AberturaLayout::kSobre;
    p.setPen(Qt::white);
    p.setFont(fonte(64, QFont::Bold));
    const QRect marca(area.left() + 14, area.top() + 8, 250, 84);
    p.drawText(marca, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VZ800"));
    const int x = area.left() + 262;
    p.setPen(kAcento);
    // Vertical accent rule drawn 14 px left of the column that holds the two subtitle lines.
    p.drawLine(x - 14, area.top() + 20, x - 14, area.top() + 82);
    p.setPen(kTexto);
    p.setFont(fonte(23, QFont::DemiBold));
    p.drawText(QRect(x, area.top() + 16, 300, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Perímetro"));
    p.drawText(QRect(x, area.top() + 46, 300, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Computadorizado"));
    p.setPen(QColor(150, 190, 215));
    p.setFont(fonte(14));
    p.drawText(QRect(area.left() + 16, area.top() + 90, area.width() - 20, 20),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Campimetria estática automatizada de projeção"));
    // The gradient runs across the full width of the area and fades the accent to transparent. It
    // fills a 2 px rule placed 4 px above area.bottom().
    QLinearGradient linha(area.left(), 0, area.right(), 0);
    linha.setColorAt(0, kAcento);
    linha.setColorAt(1, QColor(92, 196, 232, 0));
    p.fillRect(QRect(area.left() + 14, area.bottom() - 4, area.width() - 14, 2), linha);
}

// Fixed centre, not taken from the layout. Ring radii are 14, 25, 36 and 47 with alpha 200, 160,
// 120 and 80, and the crosshair arms of 52 reach past the outer ring.
void desenharEmblema(QPainter& p) {
    const QPointF c(682, 82);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(92, 196, 232, 200 - i * 40), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 14.0 + i * 11, 14.0 + i * 11);
    }
    p.setPen(QPen(QColor(92, 196, 232, 120), 1));
    p.drawLine(QPointF(c.x() - 52, c.y()), QPointF(c.x() + 52, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 52), QPointF(c.x(), c.y() + 52));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 190, 70));
    p.drawEllipse(c, 4.5, 4.5);
}

// The bowl as the patient sees it: lit background, isopters at 10, 20 and 30 degrees, the
// meridians, the test points of the central field and one stimulus being shown.
void desenharCupula(QPainter& p) {
    const QPointF c(300, 362);
    const double raio = 188;
    // Rim gradient with radius raio+22 = 210. Its stops start at 0.86 (about 181 px), and the bowl
    // drawn next covers everything inside 188.
    QRadialGradient aro(c, raio + 22);
    aro.setColorAt(0.86, QColor(30, 60, 84));
    aro.setColorAt(0.93, QColor(150, 170, 186));
    aro.setColorAt(1.0, QColor(24, 46, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(aro);
    p.drawEllipse(c, raio + 22, raio + 22);
    // Centre offset up and left, so the bowl looks lit from above-left.
    QRadialGradient cupula(QPointF(c.x() - 40, c.y() - 50), raio * 1.35);
    cupula.setColorAt(0, QColor(236, 240, 242));
    cupula.setColorAt(0.7, QColor(196, 204, 210));
    cupula.setColorAt(1, QColor(138, 150, 160));
    p.setBrush(cupula);
    p.drawEllipse(c, raio, raio);

    // Converts degrees of field to pixels: 188/34 ≈ 5.53 px per degree, so the 30° isopter sits at
    // about 166 px, inside the 188 px edge.
    const double porGrau = raio / 34.0;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 134, 146, 150), 1));
    for (int graus : {10, 20, 30})
        p.drawEllipse(c, graus * porGrau, graus * porGrau);
    // m takes 0, 30, …, 150. Each line is a full diameter through the centre, giving meridians
    // every 30° all round.
    for (int m = 0; m < 180; m += 30) {
        const double a = qDegreesToRadians(double(m));
        const QPointF d(std::cos(a) * 30 * porGrau, std::sin(a) * 30 * porGrau);
        p.drawLine(c - d, c + d);
    }
    p.setPen(QColor(80, 94, 108));
    p.setFont(fonte(11));
    // Each label sits just right of its isopter on the horizontal meridian and 4 px above it.
    for (int graus : {10, 20, 30})
        p.drawText(QPointF(c.x() + graus * porGrau + 3, c.y() - 4),
                   QStringLiteral("%1°").arg(graus));

    // Central 24 degrees on a 6 degree grid, offset 3 degrees from the meridians.
    p.setPen(Qt::NoPen);
    // gx and gy take −21, −15, …, 21, so the points fall 3° off every axis. The 25.5 cutoff trims
    // the corners: (21,9) at ≈22.8 is kept, while (21,15) at ≈25.8 and (21,21) at ≈29.7 are
    // skipped.
    for (int gx = -21; gx <= 21; gx += 6) {
        for (int gy = -21; gy <= 21; gy += 6) {
            if (std::hypot(gx, gy) > 25.5)
                continue;
            p.setBrush(QColor(70, 84, 98, 190));
            // gy is subtracted because screen y grows downward, so positive gy lands above the
            // centre.
            p.drawEllipse(QPointF(c.x() + gx * porGrau, c.y() - gy * porGrau), 2.6, 2.6);
        }
    }
    // (15,9) is one of the grid points (distance ≈17.5), so the glow is drawn over that dot.
    const QPointF estimulo(c.x() + 15 * porGrau, c.y() - 9 * porGrau);
    QRadialGradient luz(estimulo, 16);
    luz.setColorAt(0, QColor(255, 255, 255, 255));
    luz.setColorAt(0.25, QColor(255, 255, 255, 220));
    luz.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(luz);
    p.drawEllipse(estimulo, 16, 16);
    // The fixation target, an orange dot with a ring, is drawn last so nothing covers it.
    p.setBrush(QColor(255, 170, 40));
    p.drawEllipse(c, 4, 4);
    p.setPen(QPen(QColor(255, 170, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 8, 8);
}

void desenharRodape(QPainter& p) {
    p.setPen(QColor(140, 176, 200));
    p.setFont(fonte(12));
    p.drawText(QRect(21, 566, 560, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Limiar · Triagem · Mapas numéricos, de probabilidade e em tons de "
                              "cinza"));
}

// An indice above 3 falls to the default and draws the power symbol. save/restore keeps this
// function's pen, brush and font changes from reaching the caller. Arc angles are in sixteenths of
// a degree.
void desenharIcone(QPainter& p, int indice, const QRectF& r, const QColor& cor) {
    p.save();
    p.setPen(QPen(cor, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (indice) {
    case 0: // a person
        p.drawEllipse(QPointF(c.x(), c.y() - 6), 5.5, 5.5);
        // Spans 0° to 180°, the upper half of the ellipse, forming the shoulders under the head.
        p.drawArc(QRectF(c.x() - 10, c.y() + 2, 20, 18), 0, 180 * 16);
        break;
    case 1: // a medical cross
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 11, 8, 22), 1.5, 1.5);
        p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 4, 22, 8), 1.5, 1.5);
        break;
    case 2: // a gear
        p.drawEllipse(c, 7, 7);
        p.drawEllipse(c, 2.5, 2.5);
        for (int k = 0; k < 8; ++k) {
            const double a = qDegreesToRadians(k * 45.0);
            p.drawLine(c + QPointF(std::cos(a) * 7.5, std::sin(a) * 7.5),
                       c + QPointF(std::cos(a) * 11, std::sin(a) * 11));
        }
        break;
    case 3: // a question mark in a circle
        p.drawEllipse(c, 11, 11);
        p.setFont(fonte(15, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    default: // the power symbol
        // Starts at 120° and sweeps 300° to 60°, leaving a 60° gap at the top where the stem goes.
        p.drawArc(QRectF(c.x() - 10, c.y() - 9, 20, 20), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - 12), QPointF(c.x(), c.y() - 1));
        break;
    }
    p.restore();
}

void desenharBotao(QPainter& p, int indice, const Botao& b, bool destacado) {
    // The 1.5 px inset keeps the strokes (at most 1.6 wide) inside b.area. main crops exactly that
    // rect for the highlight images.
    const QRectF r = QRectF(b.area).adjusted(1.5, 1.5, -1.5, -1.5);
    if (destacado) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(44, 140, 190));
        g.setColorAt(1, QColor(22, 92, 138));
        p.setBrush(g);
        p.setPen(QPen(QColor(150, 228, 255), 1.6));
    } else {
        p.setBrush(QColor(255, 255, 255, 14));
        p.setPen(QPen(QColor(110, 190, 225, 110), 1.2));
    }
    p.drawRoundedRect(r, 9, 9);
    const QColor cor = destacado ? QColor(Qt::white) : kTexto;
    // The icon takes a 34 px column starting 6 px in, and the label starts 46 px in.
    desenharIcone(p, indice, QRectF(r.left() + 6, r.top(), 34, r.height()), cor);
    p.setPen(cor);
    p.setFont(fonte(16, QFont::DemiBold));
    // The function's Alt key underlined, as the buttons of the other windows show theirs.
    p.drawText(r.adjusted(46, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
               QString::fromUtf8(b.texto));
}

// destacado is the index into kBotoes of the highlighted button. Passing −1 highlights none,
// because i starts at 0. The call order sets the stacking, so the buttons end up above the panel.
QImage desenharTela(int destacado) {
    // An opaque format is enough because desenharFundo covers every pixel.
    QImage img(AberturaLayout::kLargura, AberturaLayout::kAltura, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    desenharFundo(p);
    desenharTitulo(p);
    desenharEmblema(p);
    desenharCupula(p);
    desenharRodape(p);
    // The panel behind the five functions.
    p.setPen(QPen(QColor(92, 196, 232, 60), 1));
    p.setBrush(QColor(0, 0, 0, 50));
    // The half-pixel offset centres the 1 px border on a pixel row, so it stays crisp.
    p.drawRoundedRect(QRectF(584.5, 176.5, 196, 382), 12, 12);
    p.setPen(QColor(150, 190, 215));
    p.setFont(fonte(12, QFont::DemiBold));
    p.drawText(QRect(596, 178, 172, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("FUNÇÕES"));
    int i = 0;
    // The position in kBotoes serves both as the highlight test and as the icon index.
    for (const Botao& b : AberturaLayout::kBotoes) {
        desenharBotao(p, i, b, i == destacado);
        ++i;
    }
    return img;
}

// An hourglass for the wait window.
QImage desenharAguarde() {
    // Transparent premultiplied ARGB, so the hourglass can sit on any window background.
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(22, 92, 138), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 5), QPointF(30, 5));
    p.drawLine(QPointF(10, 35), QPointF(30, 35));
    // Two mirrored pairs of curves narrow the glass to a neck between x 19 and 21 at y 20.
    QPainterPath vidro;
    vidro.moveTo(12, 6);
    vidro.cubicTo(12, 16, 19, 18, 19, 20);
    vidro.cubicTo(19, 22, 12, 24, 12, 34);
    vidro.lineTo(28, 34);
    vidro.cubicTo(28, 24, 21, 22, 21, 20);
    vidro.cubicTo(21, 18, 28, 16, 28, 6);
    vidro.closeSubpath();
    p.setPen(QPen(QColor(22, 92, 138), 1.8));
    p.setBrush(QColor(220, 236, 246));
    p.drawPath(vidro);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 160, 40));
    // The upper sand tapers to a point at (20,19.5), just above the neck.
    QPainterPath areia;
    areia.moveTo(14.5, 11);
    areia.lineTo(25.5, 11);
    areia.cubicTo(24, 15, 20.5, 17, 20, 19.5);
    areia.cubicTo(19.5, 17, 16, 15, 14.5, 11);
    p.drawPath(areia);
    QPainterPath monte;
    monte.moveTo(13.5, 33.5);
    monte.cubicTo(15, 28, 18, 27, 20, 27);
    monte.cubicTo(22, 27, 25, 28, 26.5, 33.5);
    monte.closeSubpath();
    p.drawPath(monte);
    return img;
}

bool salvar(const QImage& img, const QString& path, int quality = -1) {
    // A null format lets Qt pick the format from the file extension. A quality of −1 uses Qt's
    // default.
    if (img.save(path, nullptr, quality))
        return true;
    // Reports the failure and returns false instead of exiting, so main still tries the remaining
    // images.
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the QGuiApplication is built, so rendering works without a display. The
    // application object itself is needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The first argument, if given, is the output folder. Otherwise it uses a path relative to the
    // working directory.
    const QString pasta =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("data/artwork");
    // The mkpath result is not checked, so a failure here shows up as failed saves.
    QDir().mkpath(pasta);
    bool ok = salvar(desenharTela(-1), pasta + "/" + AberturaLayout::kImagem, 95);
    int i = 0;
    for (const Botao& b : AberturaLayout::kBotoes)
        ok = salvar(desenharTela(i++).copy(b.area), pasta + "/" + b.destaque) && ok;
    ok = salvar(desenharAguarde(), pasta + "/" + AberturaLayout::kAguarde) && ok;
    // Exits with 1 if any image failed to save.
    return ok ? 0 : 1;
}
