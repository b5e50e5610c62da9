// Both report layouts written as PDF and read back with poppler: every label and value at its
// place on the sheet, the pictures and rules in their boxes, the values in their formats; and the
// layouts' boxes within the sheet's margin, clear of each other.
#include "PdfProbe.h"
#include "QtPrinters.h"
#include "ReportFixture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <algorithm>

namespace {

// The allowed difference between an expected and a read-back position, on each axis.
constexpr double kTolerance = 0.5; // mm

struct Origin {
    double x, y;
};
// The bands' top-left corners on the sheet: the margin, and below the page header.
constexpr Origin kR1Header{10, 10}, kR1Detail{10, 10 + 45.2};
// The statistical layout has a 7 mm margin and a 23.8 mm header, so its detail band starts 30.8 mm
// down the sheet.
constexpr Origin kR2Header{7, 7}, kR2Detail{7, 7 + 23.8};

// A text's expected top-left corner relative to its band; ExpectPlaced adds the band's origin to
// get sheet millimetres.
struct Placed {
    const char* text;
    Origin band;
    double left, top;
    bool rightAligned = false; // then left is where the text ends
};

// Left-aligned texts steer Find to the occurrence nearest both x and y; right-aligned ones are
// steered only by y, because their left edge depends on their width. For example, "MD:" at (38.9,
// 72.0) of kR1Detail must end at 48.9 mm and have its top at 127.2 mm.
void ExpectPlaced(const std::vector<PdfProbe::Word>& words, const Placed& p) {
    const QString text = QString::fromUtf8(p.text);
    const double x = p.band.x + p.left, y = p.band.y + p.top;
    const auto box = PdfProbe::Find(words, text, p.rightAligned ? -1 : x, y);
    // ASSERT leaves only this helper, so the caller's loop goes on to the next entry.
    ASSERT_TRUE(box.has_value()) << "not on the page: " << p.text;
    EXPECT_NEAR(p.rightAligned ? box->right() : box->left(), x, kTolerance) << p.text;
    EXPECT_NEAR(box->top(), y, kTolerance) << p.text;
}

} // namespace

// Adds nothing to ReportFixture; it only names the suite.
class ReportLayoutTest : public ReportFixture {};

TEST_F(ReportLayoutTest, StandardReportPutsEveryLabelAndValueInItsPlace) {
    SetClinic(true);
    // Size V keeps this exam on the standard layout, which the ASSERT confirms before any position
    // is read.
    TqrReport& report = ComposeExamReport(layouts, Exam("Central 30º", "Limiar Completo", "V"),
                                          Solid(qRgb(255, 255, 255)),
                                          {PrintChoice::Points, 2, Solid(qRgb(0, 128, 128))});
    ASSERT_EQ(&report, &layouts.relatorio);
    const QString pdf = Pdf(report);
    // Everything is checked on one page, since Words and Render read only the first.
    EXPECT_EQ(PdfProbe::PageCount(pdf), 1);
    const auto words = PdfProbe::Words(pdf);
    // Values appear in the report's formats with the fixture's comma: esferico 1.25 as "+ 1,25",
    // cilindrico -0.5 as "- 0,50", eixo 90.5 as "90", and the 3.456 diameter as "3,46".
    const Placed placed[] = {
        {"Clinica:", kR1Header, 29.6, 4.2},
        {"Clínica Visão Clara", kR1Header, 42.3, 5.0},
        {"Endereço:", kR1Header, 29.6, 8.5},
        {"Rua das Flores 100", kR1Header, 48.7, 9.3},
        {"Cidade / Estado:", kR1Header, 29.6, 12.7},
        {"Campinas / SP", kR1Header, 59.3, 13.5},
        {"Telefone:", kR1Header, 29.6, 16.9},
        {"(19) 3232-0000", kR1Header, 46.6, 17.7},
        {"Paciente:", kR1Header, 4.2, 25.9},
        {"Joana Teste", kR1Header, 22.0, 26.5},
        {"Idade:", kR1Header, 82.0, 25.9},
        {"63", kR1Header, 94.7, 26.5},
        {"Data de Nasc.", kR1Header, 142.9, 25.9},
        {"25/06/1961", kR1Header, 167.7, 26.5},
        {"Estratégia", kR1Header, 4.2, 32.3},
        {"Limiar Completo", kR1Header, 23.5, 32.8},
        {"Programa:", kR1Header, 82.3, 32.3},
        {"Central 30º", kR1Header, 101.3, 32.8},
        {"Acuidade:", kR1Header, 142.9, 32.3},
        {"20/30", kR1Header, 161.9, 32.8},
        {"Responsavel:", kR1Header, 4.2, 38.6},
        {"Dra. Ana", kR1Header, 29.1, 39.2},
        {"Data e Hora:", kR1Header, 82.3, 38.6},
        {"10/06/2024 09:15:00", kR1Header, 105.3, 39.2},
        {"Olho:", kR1Header, 142.9, 38.6},
        {"Olho Direito", kR1Header, 153.5, 39.2},
        {"Mapa Númerico", kR1Detail, 113.5, 3.0},
        {"Mapa de Pontos", kR1Detail, 114.8, 110.1},
        {"Perda de Fixação:", kR1Detail, 8.5, 11.1},
        {"2/19", kR1Detail, 41.0, 11.1},
        {"Falso Positivo:", kR1Detail, 14.6, 15.3},
        {"1/15", kR1Detail, 41.0, 15.3},
        {"Falso Negativo:", kR1Detail, 13.0, 19.8},
        {"0/12", kR1Detail, 41.0, 19.8},
        {"Limiar Foveal:", kR1Detail, 15.3, 24.1},
        {"33", kR1Detail, 41.0, 24.1},
        {"Duração:", kR1Detail, 23.3, 28.3},
        {"00:06:02", kR1Detail, 41.0, 28.3},
        {"Esferico:", kR1Detail, 23.8, 32.5},
        {"+ 1,25", kR1Detail, 41.0, 32.5},
        {"Cilindrico:", kR1Detail, 22.2, 37.0},
        {"- 0,50", kR1Detail, 41.0, 37.0},
        {"Eixo:", kR1Detail, 31.0, 41.3},
        {"90", kR1Detail, 41.0, 41.3},
        {"Diametro pupilar:", kR1Detail, 9.0, 45.5},
        {"3,46", kR1Detail, 41.0, 45.5},
        {"Total de Pontos:", kR1Detail, 10.6, 49.7},
        {"312", kR1Detail, 41.0, 49.7},
        {"Cor de estimulo:", kR1Detail, 11.1, 54.2},
        {"Branca", kR1Detail, 41.0, 54.2},
        {"Tamanho de Estimulo:", kR1Detail, 1.6, 58.5},
        {"V", kR1Detail, 41.0, 58.5},
        {"MD:", kR1Detail, 38.9, 72.0, true},
        {"-3,29", kR1Detail, 41.0, 72.0},
        {"PSD:", kR1Detail, 38.9, 77.0, true},
        {"4,18", kR1Detail, 41.0, 77.0},
        {"SF:", kR1Detail, 38.9, 82.0, true},
        {"1,56", kR1Detail, 41.0, 82.0},
        {"CPSD:", kR1Detail, 38.9, 86.8, true},
        {"3,61", kR1Detail, 41.0, 86.8},
        {"Legenda", kR1Detail, 13.8, 102.9},
        {"41-50", kR1Detail, 12.7, 116.4},
        {"36-40", kR1Detail, 12.7, 124.9},
        {"0", kR1Detail, 19.1, 201.1},
    };
    for (const Placed& p : placed)
        ExpectPlaced(words, p);
    // The tops of the band captions between the first and the last.
    const double tops[] = {133.3, 143.9, 152.4, 163.0, 171.4, 182.0, 192.6};
    const char* captions[] = {"31-35", "26-30", "21-25", "16-20", "11-15", "6-10", "1-5"};
    for (int i = 0; i < 7; ++i) {
        // Searched near x = 10 + 12.7 mm and y = 55.2 (the detail's top) plus the table's top,
        // which gives 188.5 mm for "31-35".
        const auto box = PdfProbe::Find(words, captions[i], 10 + 12.7, 55.2 + tops[i]);
        ASSERT_TRUE(box) << captions[i];
        EXPECT_NEAR(box->top(), 55.2 + tops[i], kTolerance) << captions[i];
        // The caption must end left of 33.3 mm, where the scale begins.
        EXPECT_LT(box->right(), 10 + 23.3) << captions[i] << " runs into the scale";
    }
}

TEST_F(ReportLayoutTest, StatisticalReportPutsEveryLabelAndValueInItsPlace) {
    SetClinic(true);
    // The diagnosis is set on the layout before composing, and the print then shows it in its
    // block.
    layouts.relatorio2.ShowDiagnostico("Glaucoma primário de ângulo aberto");
    // The default exam, Central 30º full threshold at size III, goes to the statistical layout.
    TqrReport& report = ComposeExamReport(layouts, Exam(), Solid(qRgb(255, 255, 255)),
                                          {PrintChoice::Colour, 2, Solid(qRgb(0, 128, 128))});
    ASSERT_EQ(&report, &layouts.relatorio2);
    const QString pdf = Pdf(report);
    // The whole report stands on one sheet.
    EXPECT_EQ(PdfProbe::PageCount(pdf), 1);
    const auto words = PdfProbe::Words(pdf);
    // Unlike on the standard report, several values here share their label's top, such as the
    // program line at 18.5 mm.
    const Placed placed[] = {
        {"Clinica:", kR2Header, 18.5, 1.6},
        {"Clínica Visão Clara", kR2Header, 31.2, 2.1},
        {"Endereço:", kR2Header, 18.5, 6.3},
        {"Rua das Flores 100", kR2Header, 37.6, 6.9},
        {"Responsavel:", kR2Header, 18.5, 11.1},
        {"Dra. Ana", kR2Header, 43.1, 11.6},
        {"Paciente:", kR2Header, 116.7, 1.6},
        {"Joana Teste", kR2Header, 134.4, 2.1},
        {"Idade:", kR2Header, 116.7, 6.3},
        {"63", kR2Header, 129.1, 6.9},
        {"Data Nascimento:", kR2Header, 116.7, 11.1},
        {"25/06/1961", kR2Header, 148.2, 11.1},
        {"Programa:", kR2Header, 1.1, 18.5},
        {"Central 30º", kR2Header, 20.1, 18.5},
        {"Estratégia:", kR2Header, 38.6, 18.5},
        {"Limiar Completo", kR2Header, 56.6, 18.5},
        {"Data e Hora:", kR2Header, 84.9, 18.5},
        {"10/06/2024 09:15:00", kR2Header, 105.8, 18.5},
        {"Olho:", kR2Header, 138.4, 18.5},
        {"Olho Direito", kR2Header, 148.4, 18.5},
        {"Acuidade:", kR2Header, 171.4, 18.5},
        {"20/30", kR2Header, 187.9, 18.5},
        {"Perda de Fixação:", kR2Detail, 2.9, 4.8},
        {"2/19", kR2Detail, 29.9, 4.8},
        {"Falso Positivo:", kR2Detail, 2.9, 9.3},
        {"1/15", kR2Detail, 25.7, 9.3},
        {"Falso Negativo:", kR2Detail, 2.9, 14.8},
        {"0/12", kR2Detail, 25.7, 14.8},
        {"Limiar Foveal:", kR2Detail, 2.9, 19.6},
        {"33", kR2Detail, 25.7, 19.6},
        {"Cor de estimulo:", kR2Detail, 59.3, 4.8},
        {"Branca", kR2Detail, 84.9, 4.8},
        {"Esferico:", kR2Detail, 59.3, 9.3},
        {"+ 1,25", kR2Detail, 72.2, 9.3},
        {"Cilindrico:", kR2Detail, 59.3, 14.8},
        {"- 0,50", kR2Detail, 74.1, 14.8},
        {"Eixo:", kR2Detail, 59.3, 19.6},
        {"90", kR2Detail, 68.0, 19.6},
        {"Total de Pontos:", kR2Detail, 118.5, 4.8},
        {"312", kR2Detail, 144.2, 4.8},
        {"Duração:", kR2Detail, 118.5, 9.3},
        {"00:06:02", kR2Detail, 133.6, 9.3},
        {"Tamanho de Estimulo:", kR2Detail, 118.5, 14.8},
        {"III", kR2Detail, 152.4, 14.8},
        {"Diametro pupilar:", kR2Detail, 118.5, 19.6},
        // Rounded to a whole number on this report, ties to even: 3.456 gives 3.
        {"3", kR2Detail, 146.3, 19.6},
        {"MD:", kR2Detail, 8.8, 77.2, true},
        {"-3,29", kR2Detail, 10.1, 77.2},
        {"PSD:", kR2Detail, 8.8, 82.2, true},
        {"4,18", kR2Detail, 10.1, 82.2},
        {"SF:", kR2Detail, 8.8, 87.2, true},
        {"1,56", kR2Detail, 10.1, 87.2},
        {"CPSD:", kR2Detail, 8.8, 92.0, true},
        {"3,61", kR2Detail, 10.1, 92.0},
        {"Desvio Total", kR2Detail, 0.8, 106.1},
        {"Desvio Padrão", kR2Detail, 94.5, 106.1},
        {"41-50", kR2Detail, 86.2, 24.3},
        {"0", kR2Detail, 92.6, 95.0},
        {"Diagnóstico", kR2Detail, 0.0, 232.2},
        {"Glaucoma primário de ângulo aberto", kR2Detail, 12.7, 237.3},
    };
    for (const Placed& p : placed)
        ExpectPlaced(words, p);
}

// The pictures and rules, seen on the rendered sheet: the logo stretched into its box, the
// current map at its screen size cut at its box on the standard report and stretched on the
// statistical one, the navy rules.
TEST_F(ReportLayoutTest, PicturesAndRulesFillTheirBoxes) {
    // With the logo stored, its red box can be probed.
    SetClinic(true);
    const QRgb teal = qRgb(0, 128, 128);
    // At 150 dpi, a point in millimetres maps to pixels as x * 150 / 25.4, truncated: (12.1, 8.1)
    // mm is pixel (71, 47).
    constexpr int dpi = 150;
    const auto colourAt = [](const QImage& page, double x, double y) {
        return QColor(page.pixel(PdfProbe::Pixel(x, y, dpi)));
    };
    // Colours match when the summed absolute differences of red, green and blue stay under 40; for
    // example, a pixel 10 off in each channel passes with 30.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               40;
    };
    // navy is the rules' colour, and map is the teal picture passed as the current map.
    const QColor white(Qt::white), navy(0, 0, 128), logo(kLogoColour), map(teal);
    struct Probe {
        double x, y;
        QColor expected;
        const char* what;
    };

    // Central 10º goes to the standard layout, where the teal 480 x 380 picture is the map.
    TqrReport& standard =
        ComposeExamReport(layouts, Exam("Central 10º"), Solid(qRgb(255, 255, 255)),
                          {PrintChoice::Grey, 2, Solid(teal)});
    // Probes are in sheet millimetres. The header band starts at (10, 10), so the logo's (1.1,
    // -2.9) becomes (11.1, 7.1); the detail starts at 55.2, so the map's (67.7, 116.7) becomes
    // (77.7, 171.9). The map's 127.0 mm width is cut at 120.9, hence teal at 120.4 and white at
    // 121.5. Its 100.5 mm height puts teal at 100.0 and white at 101.2.
    const QImage page1 = PdfProbe::Render(Pdf(standard, "r1.pdf"), dpi);
    // Logo 26.5 mm square at (1.1, -2.9) of the header; map 480 x 380 pixels at 96 to the inch
    // (127.0 x 100.5 mm) from (67.7, 116.7) of the detail, cut at 120.9 mm.
    const Probe r1[] = {
        {11.1 + 1, 7.1 + 1, logo, "logo, top left"},
        {11.1 + 25.5, 7.1 + 25.5, logo, "logo, bottom right"},
        {11.1 - 0.7, 20, white, "left of the logo"},
        {11.1 + 27.2, 20, white, "right of the logo"},
        {100, 33.5 + 0.4, navy, "header rule, top"},
        {100, 33.5 + 1.5, navy, "header rule, bottom"},
        {100, 33.5 - 0.5, white, "above the header rule"},
        {100, 55.2 + 1.3 + 0.5, navy, "detail rule"},
        {77.7 + 0.5, 171.9 + 0.5, map, "map, top left"},
        {77.7 + 120.4, 200, map, "map, cut at its box"},
        {77.7 + 121.5, 200, white, "right of the map's box"},
        {150, 171.9 + 100.0, map, "map, its own height"},
        {150, 171.9 + 101.2, white, "below the map"},
    };
    // Each failure names the probe and the colour found there.
    for (const Probe& p : r1)
        EXPECT_TRUE(near(colourAt(page1, p.x, p.y), p.expected))
            << "report 1, " << p.what << ": " << colourAt(page1, p.x, p.y).name().toStdString();

    TqrReport& statistical = ComposeExamReport(layouts, Exam(), Solid(qRgb(255, 255, 255)),
                                               {PrintChoice::Colour, 2, Solid(teal)});
    // Here the origin is (7, 7) and the detail starts at 30.8 mm, so the logo sits at (7.8, 7.8)
    // and the map at (116.9, 58.0). Adding 86.1 puts the map's right edge at 203.0, and its 68.2
    // mm height puts teal at 67.7 and white at 68.7.
    const QImage page2 = PdfProbe::Render(Pdf(statistical, "r2.pdf"), dpi);
    // Logo 15.9 mm at (0.8, 0.8); map stretched into 86.1 x 68.2 at (109.9, 27.2) of the
    // detail, which starts 30.8 mm down the sheet: it ends at the right margin.
    const Probe r2[] = {
        {7.8 + 1, 7.8 + 1, logo, "logo, top left"},
        {7.8 + 14.9, 7.8 + 14.9, logo, "logo, bottom right"},
        {7.8 + 16.6, 12, white, "right of the logo"},
        {100, 23.9 + 0.4, navy, "header rule"},
        {100, 23.9 - 0.6, white, "above the header rule"},
        {116.9 + 0.5, 58.0 + 0.5, map, "map, top left"},
        {203.0 - 0.5, 58.0 + 67.7, map, "map, bottom right"},
        {203.0 + 0.5, 90, white, "right of the map"},
        {160, 58.0 + 68.7, white, "below the map"},
    };
    for (const Probe& p : r2)
        EXPECT_TRUE(near(colourAt(page2, p.x, p.y), p.expected))
            << "report 2, " << p.what << ": " << colourAt(page2, p.x, p.y).name().toStdString();
}

// Both layouts as tables of boxes on the sheet: every box within 7 mm of the sheet's edges, no box
// over a neighbour's, and every line of type within its box's height. A box meant to hold others
// (a picture whose white border carries its caption) holds them wholly; the held ones are
// neighbours of one another only. The footer band is a box of its own: nothing runs into it.
TEST_F(ReportLayoutTest, EveryBoxStandsInsideTheMarginAndApartFromItsNeighbours) {
    // 7 mm is the statistical layout's margin; the standard one, at 10 mm, passes with room to
    // spare.
    constexpr double kSheetMargin = 7.0;
    // Absorbs rounding in the millimetre arithmetic, so a box ending exactly on the margin or on a
    // neighbour's edge passes.
    constexpr double kEpsilon = 1e-6;
    const QRectF printable(kSheetMargin, kSheetMargin,
                           ReportPageLayout::kPageWidth - 2 * kSheetMargin,
                           ReportPageLayout::kPageHeight - 2 * kSheetMargin);
    // Containment with kEpsilon of slack on each side.
    const auto inside = [&](const QRectF& inner, const QRectF& outer) {
        return inner.left() >= outer.left() - kEpsilon && inner.top() >= outer.top() - kEpsilon &&
               inner.right() <= outer.right() + kEpsilon &&
               inner.bottom() <= outer.bottom() + kEpsilon;
    };
    // Boxes that only share an edge intersect in a strip of zero width or height, which does not
    // count as overlapping.
    const auto overlap = [&](const QRectF& a, const QRectF& b) {
        const QRectF common = a.intersected(b);
        return common.width() > kEpsilon && common.height() > kEpsilon;
    };
    // Formats a box as (left, top - right, bottom) with two decimals, for failure messages.
    const auto text = [](const QRectF& r) {
        return QStringLiteral("(%1, %2 - %3, %4)")
            .arg(r.left(), 0, 'f', 2)
            .arg(r.top(), 0, 'f', 2)
            .arg(r.right(), 0, 'f', 2)
            .arg(r.bottom(), 0, 'f', 2)
            .toStdString();
    };
    // The type's line on the sheet, in millimetres, with the faces the reports print with.
    QBuffer sink;
    // The buffer only gives the writer a device; the PDF is thrown away, and the writer serves as
    // the paint device for the fonts' metrics.
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setResolution(1200);
    const auto lineHeight = [&](ReportFont style) {
        const ReportFontSpec spec = FontSpec(style);
        QFont font(spec.family);
        font.setPointSizeF(spec.points);
        font.setBold(spec.bold);
        font.setUnderline(spec.underline);
        // Converts device pixels to millimetres: a 50-pixel line at 1200 dpi is 50 * 25.4 / 1200 =
        // 1.06 mm.
        return QFontMetricsF(font, &writer).height() * 25.4 / writer.logicalDpiY();
    };

    // A box that encloses others, such as a picture whose white border carries its caption,
    // together with the keys of the boxes it encloses.
    struct Holding {
        const char* holder;
        std::vector<const char*> held;
    };
    const struct {
        const char* name;
        ReportPageLayout page;
        std::vector<Holding> holdings;
    } layoutCases[] = {
        {"standard", TqrRelatorio::Description(), {}},
        {"statistical",
         TqrRelatorio2::Description(),
         {{"qrMapNumerico", {"qrlMD", "qMD", "qrlPSD", "qPSD", "qrlSF", "qSF", "qrlCPSD", "qCPSD"}},
          {"qrTotalDeviation", {"Desvio Total"}},
          {"qrPatternDeviation", {"Desvio Padrão"}}}},
    };
    for (const auto& c : layoutCases) {
        // Tags every failure below with the layout's name.
        SCOPED_TRACE(c.name);
        struct Box {
            QString key;
            QRectF box;
            QString holder;
        };
        std::vector<Box> boxes;
        for (const ReportItem& item : c.page.items) {
            boxes.push_back({item.Key(), c.page.PageBox(item), {}});
            // Single-line labels and values must be at least as tall as their font's line;
            // word-wrapped ones span several lines and are skipped.
            if ((item.kind == ReportItem::Kind::Label || item.kind == ReportItem::Kind::Value) &&
                !item.wordWrap) {
                EXPECT_GE(item.box.height() + kEpsilon, lineHeight(item.font))
                    << item.Key().toStdString() << ": its line of type is taller than its box";
            }
        }
        // The footer becomes a box of its own, spanning the width between the page's margins at
        // the sheet's foot, so any item that reaches into it overlaps.
        if (c.page.footerHeight > 0)
            boxes.push_back(
                {QStringLiteral("(rodapé)"),
                 QRectF(c.page.margin,
                        ReportPageLayout::kPageHeight - c.page.margin - c.page.footerHeight,
                        ReportPageLayout::kPageWidth - 2 * c.page.margin, c.page.footerHeight),
                 {}});
        // Each held box records its holder's key; a held key absent from the layout is caught
        // further down.
        for (const Holding& h : c.holdings)
            for (const char* held : h.held)
                for (Box& b : boxes)
                    if (b.key == QString::fromUtf8(held))
                        b.holder = QString::fromUtf8(h.holder);
        // Returns boxes.end() when no box has the key.
        const auto find = [&](const QString& key) {
            return std::find_if(boxes.begin(), boxes.end(),
                                [&](const Box& b) { return b.key == key; });
        };
        for (const Box& b : boxes) {
            EXPECT_TRUE(inside(b.box, printable))
                << b.key.toStdString() << " " << text(b.box) << " is not inside the margin";
            if (b.holder.isEmpty())
                continue;
            const auto holder = find(b.holder);
            // This ASSERT ends the whole test, skipping any remaining layout case.
            ASSERT_NE(holder, boxes.end()) << b.holder.toStdString();
            EXPECT_TRUE(inside(b.box, holder->box))
                << b.key.toStdString() << " " << text(b.box) << " is not wholly inside "
                << b.holder.toStdString() << " " << text(holder->box);
        }
        // Without this check, a held key with no box would pass unchecked.
        for (const Holding& h : c.holdings)
            for (const char* held : h.held)
                EXPECT_NE(find(QString::fromUtf8(held)), boxes.end()) << held;
        // Only boxes with the same holder are compared: the top-level boxes, footer included,
        // among themselves, and the boxes of one holder among themselves. A holder is itself
        // top-level, so qMD is checked against qrlMD but never against qrMapNumerico.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].holder == boxes[j].holder) {
                    EXPECT_FALSE(overlap(boxes[i].box, boxes[j].box))
                        << boxes[i].key.toStdString() << " " << text(boxes[i].box) << " overlaps "
                        << boxes[j].key.toStdString() << " " << text(boxes[j].box);
                }
    }
}
