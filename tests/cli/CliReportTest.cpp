// vz800-cli report: an exam's printed report as PDF, with the maps vz800-cli maps paints.
#include "CliProcess.h"
#include "ClinicalFields.h"
#include "PdfProbe.h"
#include "QtPrinters.h"
#include "StoredExamFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Exam {
    const char* program;
    const char* strategy;
    const char* size;
    const char* file;
    ClinicalField field;
};

class CliReportTest : public StoredExamFixture {
protected:
    CliReportTest() : StoredExamFixture("Maria Teste") {}

    int SaveExam(const Exam& e) {
        return StoredExamFixture::SaveExam(QString::fromUtf8(e.program), e.strategy, e.size,
                                           ClinicalPointList(e.field, e.file, false),
                                           [](TValoresExame& v) {
                                               v.pf = "1/20";
                                               v.totalPontos = 311;
                                           });
    }
    CliResult Run(const QStringList& arguments) { return Cli(db.Home().path(), arguments); }
    CliResult Report(int id, const QString& pdf, const QStringList& extra = {}) {
        return Run(QStringList{"report", "--db", "VZ800.FDB", "--exam", QString::number(id),
                               "--pdf", pdf} +
                   extra);
    }
    // The maps vz800-cli maps paints for the exam, by file name.
    QImage Map(int id, const QString& name) {
        const QString folder = "mapas" + QString::number(id);
        if (!QFile::exists(db.Home().file(folder + "/" + name))) {
            const CliResult r =
                Run({"maps", "--db", "VZ800.FDB", "--exam", QString::number(id), "--out", folder});
            EXPECT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
        }
        return QImage(db.Home().file(folder + "/" + name)).convertToFormat(QImage::Format_RGB32);
    }
    static bool Embedded(const std::vector<QImage>& images, const QImage& picture) {
        return std::find(images.begin(), images.end(), picture) != images.end();
    }
};

const Exam kGlaucoma30{"Central 30º", "Limiar Completo", "III", "C30.txt", ClinicalField::Glaucoma};
const Exam kNormal30{"Central 30º", "Limiar Completo", "III", "C30.txt", ClinicalField::Normal};

} // namespace

TEST_F(CliReportTest, StatisticalReportCarriesTheExamsMaps) {
    const int glaucoma = SaveExam(kGlaucoma30);
    const int normal = SaveExam(kNormal30);
    const CliResult r = Report(glaucoma, "relatorio.pdf");
    ASSERT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
    const QString pdf = db.Home().file("relatorio.pdf");
    EXPECT_EQ(r.out.trimmed(), QFileInfo(pdf).absoluteFilePath());
    EXPECT_TRUE(r.errLines.isEmpty()) << r.errLines.join('\n').toStdString();
    ASSERT_EQ(PdfProbe::PageCount(pdf), 1);

    // Every map of the sheet is the one vz800-cli maps paints for this exam, pixel for pixel;
    // the current map is the points map, which the viewer selects for such an exam.
    const auto images = PdfProbe::Images(pdf);
    for (const char* name :
         {"numerico.png", "pontos.png", "desvio_total.png", "desvio_total_prob.png",
          "desvio_padrao.png", "desvio_padrao_prob.png"})
        EXPECT_TRUE(Embedded(images, Map(glaucoma, name))) << name;
    // (The numeric map is 480 pixels wide; its box on this report is stretched, not cut.)
    EXPECT_FALSE(Embedded(images, Map(normal, "pontos.png")));
    EXPECT_FALSE(Embedded(images, Map(glaucoma, "cinza.png")));

    // And each stands in its box: the sheet's pixels there look like it, not like the other
    // exam's map. Numeric map at (0.0, 27.2), current map at (109.9, 27.2) of the detail band
    // (7 + 23.8 mm down), 86.1 x 68.2 mm each.
    constexpr int dpi = 96;
    const QImage page = PdfProbe::Render(pdf, dpi);
    const auto region = [](double x, double y, double w, double h) {
        return QRect(PdfProbe::Pixel(x, y, dpi), PdfProbe::Pixel(x + w, y + h, dpi));
    };
    const QRect numericBox = region(7 + 0.0, 30.8 + 27.2, 86.1, 68.2);
    const PdfProbe::Likeness numeric = PdfProbe::Compare(
        page, numericBox, Map(glaucoma, "numerico.png"), Map(normal, "numerico.png"));
    EXPECT_LT(numeric.toFirst, numeric.toSecond / 2)
        << numeric.toFirst << " vs " << numeric.toSecond;
    const QRect mapBox = region(7 + 109.9, 30.8 + 27.2, 86.1, 68.2);
    const PdfProbe::Likeness current =
        PdfProbe::Compare(page, mapBox, Map(glaucoma, "pontos.png"), Map(normal, "pontos.png"));
    EXPECT_LT(current.toFirst, current.toSecond / 2)
        << current.toFirst << " vs " << current.toSecond;
}

TEST_F(CliReportTest, StandardReportPrintsTheChosenOpenGLMap) {
    const int id =
        SaveExam({"Central 24º", "LimiarRapido2", "V", "C24OD.txt", ClinicalField::Glaucoma});
    const struct {
        const char* option;
        const char* map;
        const char* title;
        const char* another; // a map it must not be taken for
    } cases[] = {
        {"cinza", "cinza.png", "Tons de Cinza (2D)", "colorido.png"},
        {"colorido", "colorido.png", "Mapa Colorido (2D)", "cinza.png"},
        {"3d", "3d.png", "Mapa Colorido (3D)", "colorido.png"},
        {"pontos", "pontos.png", "Mapa de Pontos", "cinza.png"},
    };
    for (const auto& c : cases) {
        const QString pdf = QString("r_%1.pdf").arg(c.option);
        const CliResult r = Report(id, pdf, {"--layout", "1", "--map", c.option});
        ASSERT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
        const QString path = db.Home().file(pdf);
        // At its screen size (96 pixels to the inch) from (67.7, 116.7) of the detail band
        // (10 + 45.2 mm down), cut at the box's 120.9 mm: 456 of its 480 pixels.
        const QImage map = Map(id, c.map).copy(0, 0, 456, 380);
        EXPECT_TRUE(Embedded(PdfProbe::Images(path), map)) << c.option;
        EXPECT_TRUE(PdfProbe::Find(PdfProbe::Words(path), QString::fromUtf8(c.title))) << c.option;
        const QImage page = PdfProbe::Render(path, 96);
        const QRect box(PdfProbe::Pixel(10 + 67.7, 55.2 + 116.7, 96), QSize(456, 380));
        const PdfProbe::Likeness l =
            PdfProbe::Compare(page, box, map, Map(id, c.another).copy(0, 0, 456, 380));
        EXPECT_LT(l.toFirst, l.toSecond / 2)
            << c.option << ": " << l.toFirst << " vs " << l.toSecond;
    }
}

TEST_F(CliReportTest, WrongRequestsAreRefusedAndWriteNothing) {
    const int statistical = SaveExam(kGlaucoma30);
    const int standard =
        SaveExam({"Central 10º", "Limiar Completo", "III", "C10.txt", ClinicalField::Normal});
    const int screening =
        SaveExam({"Central 30º", "Screening", "III", "C30.txt", ClinicalField::Normal});
    const struct {
        int exam;
        QStringList extra;
        int status;
        const char* message; // a part of the one line on standard error
    } cases[] = {
        {standard, {"--layout", "2"}, 1, "relatório estatístico"},
        {statistical, {"--layout", "1"}, 1, "layout 2"},
        {statistical, {"--layout", "3"}, 2, "--layout"},
        {screening, {"--map", "cinza"}, 1, "Screening"},
        {standard, {"--map", "pontos"}, 1, "Central 30º e Central 24º"},
        {standard, {"--map", "relevo"}, 2, "--map"},
        {999, {}, 1, "Exame 999 não encontrado"},
    };
    for (const auto& c : cases) {
        const CliResult r = Report(c.exam, "nao.pdf", c.extra);
        EXPECT_EQ(r.status, c.status) << c.extra.join(' ').toStdString();
        ASSERT_EQ(r.errLines.size(), 1) << r.errLines.join('\n').toStdString();
        EXPECT_TRUE(r.errLines[0].contains(QString::fromUtf8(c.message)))
            << r.errLines[0].toStdString();
        EXPECT_FALSE(QFile::exists(db.Home().file("nao.pdf")));
    }
    // A folder that cannot take the file.
    const CliResult r = Report(standard, "nada/r.pdf");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(db.Home().file("nada/r.pdf")));
    // The standard layout asked for by name, and the Screening report, are written.
    EXPECT_EQ(Report(standard, "c10.pdf", {"--layout", "1"}).status, 0);
    EXPECT_EQ(Report(screening, "screening.pdf").status, 0);
    EXPECT_EQ(PdfProbe::PageCount(db.Home().file("screening.pdf")), 1);
}
