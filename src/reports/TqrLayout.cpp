#include "reports/TqrLayout.h"

#include "core/VzError.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <mutex>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kScreenDpi = 96.0;
// Below this a squeezed text is no longer read easily: it is cut instead.
constexpr double kNarrowest = 0.6;

// The reports' Tahoma is seldom installed on Linux; the narrow sans fonts keep the labels
// within the places the layouts give them.
void SubstituteFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("DejaVu Sans Condensed"),
                                    QStringLiteral("Liberation Sans Narrow"),
                                    QStringLiteral("DejaVu Sans")});
    });
}

QFont FontOf(ReportFont style) {
    const ReportFontSpec spec = FontSpec(style);
    QFont font(spec.family);
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setUnderline(spec.underline);
    return font;
}

class Page {
public:
    Page(QPainter& painter, const QPaintDevice& device, const ReportPageLayout& layout)
        : m_painter(painter), m_device(device), m_layout(layout),
          m_unitsPerMm(device.logicalDpiX() / kMmPerInch) {}

    QRectF Box(const ReportItem& item) const {
        const QRectF mm = m_layout.PageBox(item);
        return {mm.x() * m_unitsPerMm, mm.y() * m_unitsPerMm, mm.width() * m_unitsPerMm,
                mm.height() * m_unitsPerMm};
    }

    void Rule(const ReportItem& item) const { m_painter.fillRect(Box(item), QColor(0, 0, 128)); }

    void Picture(const ReportItem& item, const QImage& picture) const {
        if (picture.isNull())
            return;
        const QRectF box = Box(item);
        if (item.fit == ReportItem::Fit::Stretch) {
            m_painter.drawImage(box, picture);
            return;
        }
        // The picture's screen size, cut at the box in whole pixels.
        const double unitsPerPixel = m_unitsPerMm * kMmPerInch / kScreenDpi;
        const int w = std::min(picture.width(), int(box.width() / unitsPerPixel + 1e-6));
        const int h = std::min(picture.height(), int(box.height() / unitsPerPixel + 1e-6));
        m_painter.drawImage(QRectF(box.topLeft(), QSizeF(w * unitsPerPixel, h * unitsPerPixel)),
                            picture.copy(0, 0, w, h));
    }

    void Text(const ReportItem& item, const QString& text) const {
        if (text.isEmpty())
            return;
        const QRectF box = Box(item);
        QFont font = FontOf(item.font);
        m_painter.setPen(FontSpec(item.font).colour);
        if (item.wordWrap) {
            WrappedText(box, font, text);
            return;
        }
        m_painter.setFont(font);
        const QFontMetricsF metrics(font, &m_device);
        QString shown = text;
        double width = metrics.horizontalAdvance(shown);
        double squeeze = 1.0;
        if (width > box.width()) {
            squeeze = std::max(kNarrowest, box.width() / width);
            if (width * squeeze > box.width()) {
                shown = metrics.elidedText(text, Qt::ElideRight, box.width() / squeeze);
                width = metrics.horizontalAdvance(shown);
            }
        }
        const double x = item.alignRight ? box.right() - width * squeeze : box.left();
        m_painter.save();
        m_painter.translate(x, box.top() + metrics.ascent());
        m_painter.scale(squeeze, 1.0);
        m_painter.drawText(QPointF(0, 0), shown);
        m_painter.restore();
    }

private:
    // A text of several lines (the diagnosis): smaller type until it fits the box, and what
    // still does not fit is cut at the box's bottom.
    void WrappedText(const QRectF& box, QFont font, const QString& text) const {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        for (double points = font.pointSizeF(); points >= 6.0; points -= 0.5) {
            font.setPointSizeF(points);
            const QFontMetricsF metrics(font, &m_device);
            if (metrics.boundingRect(box, flags, text).height() <= box.height())
                break;
        }
        m_painter.setFont(font);
        m_painter.save();
        m_painter.setClipRect(box);
        m_painter.drawText(box, flags, text);
        m_painter.restore();
    }

    QPainter& m_painter;
    const QPaintDevice& m_device;
    const ReportPageLayout& m_layout;
    double m_unitsPerMm;
};

} // namespace

TqrLayout::TqrLayout(ReportPageLayout layout) : m_layout(std::move(layout)) {
    SubstituteFonts();
    ClearPrint();
}

TqrLayout::~TqrLayout() = default;

TqrLayout::State& TqrLayout::state(const QString& key) {
    const auto it = m_state.find(key);
    if (it == m_state.end())
        throw VzError(QStringLiteral("O relatório não tem o elemento %1").arg(key));
    return it.value();
}

const TqrLayout::State& TqrLayout::state(const QString& key) const {
    const auto it = m_state.constFind(key);
    if (it == m_state.constEnd())
        throw VzError(QStringLiteral("O relatório não tem o elemento %1").arg(key));
    return it.value();
}

void TqrLayout::SetText(const QString& key, const QString& text) {
    state(key).text = text;
}

QString TqrLayout::Text(const QString& key) const {
    return state(key).text;
}

void TqrLayout::SetPicture(const QString& key, const QImage& picture) {
    state(key).picture = picture;
}

QImage TqrLayout::Picture(const QString& key) const {
    return state(key).picture;
}

void TqrLayout::SetEnabled(const QString& key, bool enabled) {
    state(key).enabled = enabled;
}

bool TqrLayout::IsEnabled(const QString& key) const {
    return state(key).enabled;
}

void TqrLayout::ClearPrint() {
    m_state.clear();
    for (const ReportItem& item : m_layout.items) {
        // Two items under one key would print one's value in the other's place.
        if (m_state.contains(item.Key()))
            throw VzError(QStringLiteral("O relatório tem dois elementos %1").arg(item.Key()));
        State s;
        s.enabled = item.enabledAtStart;
        if (item.kind == ReportItem::Kind::Label)
            s.text = item.text;
        m_state.insert(item.Key(), s);
    }
}

void TqrLayout::Render(QPagedPaintDevice& device) const {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw VzError(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
    // Maps are clinical pictures: no lossy compression on their way to the sheet.
    painter.setRenderHints(QPainter::LosslessImageRendering | QPainter::SmoothPixmapTransform |
                           QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Page page(painter, device, m_layout);
    // Pictures and rules first: the texts that stand on a picture's white border stay readable.
    for (const ReportItem& item : m_layout.items) {
        const State& s = state(item.Key());
        if (!s.enabled)
            continue;
        if (item.kind == ReportItem::Kind::Picture)
            page.Picture(item, s.picture);
        else if (item.kind == ReportItem::Kind::Rule)
            page.Rule(item);
    }
    for (const ReportItem& item : m_layout.items) {
        const State& s = state(item.Key());
        if (s.enabled &&
            (item.kind == ReportItem::Kind::Label || item.kind == ReportItem::Kind::Value))
            page.Text(item, s.text);
    }
    if (!painter.end())
        throw VzError(QStringLiteral("Não foi possível concluir a impressão do relatório"));
}

void TqrLayout::WritePdf(const QString& path) const {
    // The file appears whole or not at all: a failed print never leaves half a report.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw VzError(QStringLiteral("Não foi possível gravar o relatório em %1: %2")
                          .arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("VZ800"));
        Render(writer);
    }
    if (!file.commit())
        throw VzError(QStringLiteral("Não foi possível gravar o relatório em %1: %2")
                          .arg(path, file.errorString()));
}
