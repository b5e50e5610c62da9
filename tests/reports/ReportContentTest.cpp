// What each print puts into the layouts: the formats of the values, which layout and which
// indices an exam gets, and that nothing of one print reaches the next.
#include "PdfProbe.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "core/VzError.h"
#include "reports/MapScale.h"

TEST(ReportFormat, SignsRoundingAndTheLocaleSeparator) {
    const struct {
        QChar separator;
        double value;
        QString (*format)(double);
        const char* expected;
    } cases[] = {
        {',', 1.25, ReportFormat::Signed, "+ 1,25"}, {',', -0.5, ReportFormat::Signed, "- 0,50"},
        {',', 0.0, ReportFormat::Signed, "0,00"},    {'.', -2.0, ReportFormat::Signed, "- 2.00"},
        {',', 89.5, ReportFormat::Whole, "90"},      {',', 90.5, ReportFormat::Whole, "90"},
        {',', 91.5, ReportFormat::Whole, "92"},      {'.', -3.25, ReportFormat::Fixed2, "-3.25"},
    };
    for (const auto& c : cases) {
        DecimalSeparatorScope separator(c.separator);
        EXPECT_EQ(c.format(c.value), QString::fromUtf8(c.expected)) << c.value;
    }
}

class ReportContentTest : public ReportFixture {
protected:
    TqrReport& Print(const TExamMapData& exam, PrintChoice choice = PrintChoice::Grey) {
        return ComposeExamReport(layouts, exam, Solid(qRgb(250, 250, 250)),
                                 {choice, 2, Solid(qRgb(0, 128, 128))});
    }
};

TEST_F(ReportContentTest, TheExamDecidesTheLayoutAndItsIndices) {
    const struct {
        const char* program;
        const char* strategy;
        const char* size;
        const char* fluctuation;
        bool statistical;
        QStringList indices; // MD, PSD, SF, CPSD as printed; empty: the block does not print
    } cases[] = {
        {"Central 30º",
         "Limiar Completo",
         "III",
         "Ligado",
         true,
         {"-3,29", "4,18", "1,56", "3,61"}},
        {"Central 30º", "Limiar Completo", "III", "Desligado", true, {"-3,29", "4,18", "--", "--"}},
        {"Central 24º", "LimiarFast", "III", "Ligado", true, {"-3,29", "4,18", "1,56", "3,61"}},
        // Size V keeps the standard report, whose indices need a full threshold strategy.
        {"Central 30º", "LimiarRapido2", "V", "Ligado", false, {}},
        {"Central 30º", "LimiarRapido2", "III", "Ligado", true, {"-3,29", "4,18", "1,56", "3,61"}},
        {"Central 30º", "step3", "V", "Desligado", false, {"-3,29", "4,18", "--", "--"}},
        {"Central 10º", "Limiar Completo", "III", "Ligado", false, {}},
        {"Central 30º", "Screening", "III", "Desligado", false, {}},
    };
    for (const auto& c : cases) {
        TExamMapData exam = Exam(c.program, c.strategy, c.size);
        exam.flutuacao = c.fluctuation;
        const TqrReport& report = Print(exam);
        const std::string what = std::string(c.program) + " " + c.strategy + " " + c.size;
        EXPECT_EQ(&report == &layouts.relatorio2, c.statistical) << what;
        const bool shown = !c.indices.isEmpty();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(report.IsEnabled(TqrReport::IndexCaptions()[i]), shown) << what;
            EXPECT_EQ(report.IsEnabled(TqrReport::IndexValues()[i]), shown) << what;
            if (shown) {
                EXPECT_EQ(report.Text(TqrReport::IndexValues()[i]), c.indices[i]) << what;
            }
        }
    }
}

// The layouts live for the whole run: a print must not inherit the map, the scale, the map's
// caption, the indices or the logo of the print before it.
TEST_F(ReportContentTest, EachPrintStartsFromAnEmptyLayout) {
    SetClinic(true);
    TqrRelatorio& r1 = layouts.relatorio;
    Print(Exam("Central 30º", "Limiar Completo", "V"), PrintChoice::Colour);
    ASSERT_FALSE(r1.Picture("qMap").isNull());
    ASSERT_TRUE(r1.IsEnabled("qLegend") && r1.IsEnabled("qMD"));
    ASSERT_FALSE(r1.Picture("qrLogoClinica").isNull());

    // A Screening exam of another patient: no map, no scale, no caption of a map.
    TExamMapData screening = Exam("Central 30º", "Screening", "III");
    screening.nomePaciente = "Outro Paciente";
    SetClinic(false);
    const QString pdf = Pdf(Print(screening));
    EXPECT_TRUE(r1.Picture("qMap").isNull());
    EXPECT_EQ(r1.Text("qrMapType"), "");
    EXPECT_FALSE(r1.IsEnabled("qLegend"));
    EXPECT_FALSE(r1.IsEnabled("qLegendCaption"));
    EXPECT_FALSE(r1.IsEnabled("qColor1"));
    EXPECT_FALSE(r1.IsEnabled("qMD"));
    EXPECT_TRUE(r1.Picture("qrLogoClinica").isNull());
    // On the sheet: the box of the earlier map and the logo's are blank, the legend is gone.
    const QImage page = PdfProbe::Render(pdf, 100);
    for (const QPointF mm : {QPointF(140, 230), QPointF(100, 260), QPointF(20, 20)})
        EXPECT_EQ(QColor(page.pixel(PdfProbe::Pixel(mm.x(), mm.y(), 100))), QColor(Qt::white))
            << mm.x() << ", " << mm.y();
    const auto words = PdfProbe::Words(pdf);
    EXPECT_FALSE(PdfProbe::Find(words, "Legenda"));
    EXPECT_FALSE(PdfProbe::Find(words, "41-50"));
    EXPECT_TRUE(PdfProbe::Find(words, "Outro Paciente"));

    // Then a threshold exam shows its scale again.
    Print(Exam("Central 10º"), PrintChoice::Grey);
    EXPECT_TRUE(r1.IsEnabled("qLegend"));
    EXPECT_EQ(r1.Picture("qLegend"), MapScale::Draw(1));
    EXPECT_EQ(r1.Text("qrMapType"), "Tons de Cinza (2D)");
    EXPECT_FALSE(r1.IsEnabled("qMD"));
}

TEST_F(ReportContentTest, StatisticalReportGetsTheExamsDeviationMaps) {
    const TExamMapData exam = Exam();
    const TqrReport& report = Print(exam, PrintChoice::Points);
    const QStringList maps{"qrTotalDeviation", "qrTotalDeviation_stat", "qrPatternDeviation",
                           "qrPatternDeviation_stat"};
    for (const QString& key : maps)
        EXPECT_EQ(report.Picture(key).size(), QSize(380, 300)) << key.toStdString();
    EXPECT_EQ(report.Picture("qLegend"), MapScale::Draw(3));
    EXPECT_FALSE(report.Picture("qLegend_stat").isNull());
    // A normal field's maps differ from the glaucoma's.
    TExamMapData normal = exam;
    normal.pontos = ClinicalPointList(ClinicalField::Normal, "C30.txt", false);
    const QImage glaucomaTotal = report.Picture("qrTotalDeviation");
    Print(normal, PrintChoice::Points);
    EXPECT_NE(layouts.relatorio2.Picture("qrTotalDeviation"), glaucomaTotal);
}

// The diagnosis block follows the diagnosis editor, not the print.
TEST_F(ReportContentTest, DiagnosisPrintsUntilCleared) {
    TqrRelatorio2& r2 = layouts.relatorio2;
    EXPECT_FALSE(r2.IsEnabled("QRLabel_diag"));
    r2.ShowDiagnostico("Escotoma arqueado superior");
    Print(Exam());
    EXPECT_TRUE(r2.IsEnabled("QRLabel_diag"));
    EXPECT_TRUE(r2.IsEnabled("QRLabel_Diagnostico"));
    EXPECT_EQ(r2.Text("QRLabel_Diagnostico"), "Escotoma arqueado superior");
    r2.ClearDiagnostico();
    const QString pdf = Pdf(Print(Exam()));
    EXPECT_FALSE(r2.IsEnabled("QRLabel_diag"));
    EXPECT_FALSE(PdfProbe::Find(PdfProbe::Words(pdf), "Escotoma"));
    EXPECT_FALSE(PdfProbe::Find(PdfProbe::Words(pdf), "Diagnóstico"));
}

TEST_F(ReportContentTest, NoMapNoPrint) {
    // A threshold exam without its map is refused before anything is printed.
    EXPECT_THROW(ComposeExamReport(layouts, Exam("Central 30º", "Limiar Completo", "V"),
                                   Solid(qRgb(255, 255, 255)), {PrintChoice::Grey, 2, QImage()}),
                 VzError);
    EXPECT_TRUE(layouts.relatorio.Picture("qMap").isNull());
    EXPECT_THROW(layouts.relatorio.WritePdf(db.Home().file("nada/r.pdf")), VzError);
    EXPECT_FALSE(QFile::exists(db.Home().file("nada/r.pdf")));
}
