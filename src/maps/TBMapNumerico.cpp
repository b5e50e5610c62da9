#include "maps/TBMapNumerico.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/MessageService.h"
#include "core/Nearest.h"
#include "core/VzError.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <exception>

namespace {

const QString kScreening = QStringLiteral("Screening");
const QString kCentral24 = QStringLiteral("Central 24º");
const QString kNumericFailure = QStringLiteral(
    "Problemas ao gerar o mapa numérico!\r\nFavor entrar em contato com o suporte técnico");
const QString kStatisticalFailure = QStringLiteral(
    "Problemas ao gerar o mapa estatístico!\r\nFavor entrar em contato com o suporte técnico");

void ReportFailure(const QString& text) {
    MessageService::current().show(text, QStringLiteral("Erro"), MessageService::Buttons::Ok,
                                   MessageService::Icon::Error);
}

// The signed value of a byte-sized field, as the stored lists have always been read.
int SignedByte(int value) {
    return static_cast<std::int8_t>(value & 0xFF);
}

QString ValueText(int byteValue) {
    return QStringLiteral("(%1)").arg(SignedByte(byteValue));
}

} // namespace

void TBMapNumerico::Setup(const QStringList& pointLines, bool leftEye, QImage& image,
                          std::uint8_t brushStyle, const QColor& brushColour,
                          const QColor& fontColour, int fontSize, const QString& fontName,
                          const QString& strategy, int gridKind, int gridRange) {
    const MapStyle style{brushStyle, brushColour, fontColour, fontSize, fontName};
    SetupChart(pointLines, leftEye, image, style, strategy, gridKind, 15, gridRange);
}

void TBMapNumerico::ParsePointLine(const QString& line) {
    const QStringList fields = line.split('%');
    m_x = StrToInt(fields.value(0));
    m_y = StrToInt(fields.value(1));
    const int signs = static_cast<int>(fields.size()) - 1;
    // A line of another shape would leave the previous point's values at this position.
    if (signs < 2 || signs > 4)
        throw ConvertError(QStringLiteral("'%1' não é uma linha de ponto").arg(line));
    m_value1 = SignedByte(StrToInt(fields[2]));
    m_value2 = signs >= 3 ? StrToInt(fields[3]) & 0xFF : kAbsent;
    m_value3 = signs >= 4 ? StrToInt(fields[4]) & 0xFF : kAbsent;
}

int TBMapNumerico::PointX() const {
    return PixelX(m_x) - static_cast<int>(Nearest(Style().fontSize / 2.0 + 1));
}

int TBMapNumerico::PointY() const {
    return PixelY(m_y) - static_cast<int>(Nearest(Style().fontSize - 2.0));
}

void TBMapNumerico::DrawNumeric(bool showNegatives) {
    try {
        PaintNumeric(showNegatives);
    } catch (const std::exception&) {
        ReportFailure(kNumericFailure);
    }
}

void TBMapNumerico::DrawProbability(std::uint8_t age, const QString& eyeText,
                                    const QString& program) {
    try {
        PaintProbability(age, eyeText, program);
    } catch (const std::exception&) {
        ReportFailure(kStatisticalFailure);
    }
}

void TBMapNumerico::PaintNumeric(bool showNegatives) {
    const auto canvas = OpenCanvas();
    ClearImage(*canvas);
    DrawAxes(*canvas);
    const bool screening = Strategy() == kScreening;
    for (const QString& line : PointLines()) {
        ParsePointLine(line);
        const int px = PointX(), py = PointY();
        if (screening)
            DrawScreeningMark(*canvas, px, py);
        else if (m_value1 != kNoValue)
            DrawTextAt(*canvas, px, py,
                       m_value1 >= 0 || showNegatives ? QString::number(m_value1)
                                                      : QStringLiteral("<0"));
        DrawFurtherValues(*canvas, px, py);
    }
}

void TBMapNumerico::DrawScreeningMark(QPainter& canvas, int px, int py) const {
    const QRect box(px - 4, py - 4, 8, 8);
    if (m_value1 != 0) {
        canvas.setBrush(Qt::blue);
        canvas.drawEllipse(box);
    } else {
        canvas.setBrush(Qt::red);
        canvas.drawRect(box);
    }
}

// Under the first value, a line apart (10 pixels at 8 points) and half a figure to the left for
// the parenthesis.
void TBMapNumerico::DrawFurtherValues(QPainter& canvas, int px, int py) const {
    const int left = px - static_cast<int>(Nearest(Style().fontSize / 2.0));
    const int line = static_cast<int>(Nearest(Style().fontSize * 1.25));
    if (m_value2 != kAbsent)
        DrawTextAt(canvas, left, py + line, ValueText(m_value2));
    if (m_value3 != kAbsent)
        DrawTextAt(canvas, left, py + 2 * line, ValueText(m_value3));
}

void TBMapNumerico::PaintProbability(std::uint8_t age, const QString& eyeText,
                                     const QString& program) {
    const auto canvas = OpenCanvas();
    ClearImage(*canvas);
    DrawAxes(*canvas);
    if (Strategy() == kScreening)
        return;
    // One reading of the age's limits and of each symbol serves the whole map.
    LoadStatBase(AppHome::file(StatBaseFile(age)), eyeText, program);
    const bool central24 = program == kCentral24;
    const int rows = central24 ? kCentral24Points : kCentral30Points;
    QHash<QString, QImage> symbols;
    int index = 0;
    for (const QString& line : PointLines()) {
        ParsePointLine(line);
        const int i = index++;
        if (i >= rows)
            throw VzError(QStringLiteral("O ponto %1 não tem limites estatísticos").arg(i));
        if (m_value1 == kNoValue)
            continue;
        const double cls =
            ClassForLimits(m_value1, central24 ? Central24Table()[i] : StatisticalTable()[i]);
        const QString file = ProbabilitySymbolFile(cls);
        if (!symbols.contains(file))
            symbols.insert(file, LoadTransparentBitmap(file));
        const int px = PointX(), py = PointY();
        canvas->drawImage(QRect(px - 5, py - 7, 10, 14), symbols.value(file), QRect(0, 0, 10, 15));
    }
}
