// Saves screenshots of the map viewer and PNG pages of its reports for the demonstration
// exams (normal fields, a glaucoma, a Screening exam, a Central 10 exam) into the folder that
// VZ800_SCREENSHOTS names, for a person to look at. Without the variable it does nothing.
#include "CliProcess.h"
#include "PdfProbe.h"
#include "Screenshots.h"
#include "ViewerFixture.h"
#include "records/TBDadosClinica.h"
#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"

#include <QPainter>

namespace {

// Writes every report sent to it as a PDF and a PNG page.
class PagePrinter : public TReportPrinter {
public:
    // Preview and print write the same files, named from folder and name, so the test sets name
    // before each click that sends a report.
    void Preview(const TqrLayout& layout, QWidget*) override { write(layout); }
    bool Print(const TqrLayout& layout, QWidget*) override {
        write(layout);
        return true;
    }
    QString folder, name;

private:
    // The report goes to name.pdf, and the page rendered from that PDF is saved beside it as
    // name.png.
    void write(const TqrLayout& layout) {
        const QString pdf = folder + "/" + name + ".pdf";
        layout.WritePdf(pdf);
        PdfProbe::Render(pdf, 110).save(folder + "/" + name + ".png");
    }
};

// A small drawn picture is stored as the clinic's logo, so the report headers have a picture to
// show.
QImage Logo() {
    QImage logo(100, 100, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 90, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(10, 25, 80, 50);
    p.setBrush(Qt::white);
    p.drawEllipse(35, 35, 30, 30);
    p.setBrush(QColor(0, 40, 80));
    p.drawEllipse(43, 43, 14, 14);
    return logo;
}

} // namespace

TEST(ViewerScreenshots, DemonstrationExams) {
    const ScreenshotFolder shots;
    SKIP_WITHOUT_SCREENSHOTS(shots);
    ScriptedMessageService messages;
    TempHome home;
    const CliResult demo = Cli(home.path(), {"init-db", "DEMO.FDB", "--demo"});
    ASSERT_EQ(demo.status, 0) << demo.errLines.join('\n').toStdString();
    // "exame", ID, patient, program, strategy, eye; "paciente", ID, name, age, condition.
    QString condition;
    // QMap iterates keys in sorted order, so the viewers open for central10, glaucoma, normal and
    // screening, in that order.
    QMap<QString, int> exams;
    for (const QString& line : demo.out.split('\n')) {
        const QStringList f = line.split('\t');
        if (f.size() >= 5 && f[0] == "paciente")
            condition = f[4];
        if (f.size() < 6 || f[0] != "exame")
            continue;
        // Screening is tested before the program, so a Screening exam of any program goes under
        // screening. Glaucoma takes every matching line, so the last listed visit stays. Normal
        // keeps only the first full-threshold Central 30º exam of the normal fields.
        const QString key =
            f[4] == "Screening"     ? "screening"
            : f[3] == "Central 10º" ? "central10"
            : f[3] == "Central 30º" && f[4] == "Limiar Completo" && condition.contains("glaucoma")
                ? "glaucoma"
            : f[3] == "Central 30º" && f[4] == "Limiar Completo" && condition.contains("normais") &&
                    !exams.contains("normal")
                ? "normal"
                : QString();
        if (!key.isEmpty())
            exams[key] = f[1].toInt(); // the glaucoma's newest visit wins
    }
    // All four kinds must be found; otherwise the command's output is printed with the failure.
    ASSERT_EQ(exams.size(), 4) << demo.out.toStdString();

    TDMVovaveruze dm;
    ASSERT_EQ(dm.ConnectDatabase(home.file("DEMO.FDB")), 0);
    TBDadosClinica clinica(dm);
    // The clinic's data is inserted into the demonstration database before any report is made from
    // it.
    clinica.InsertDadosClinica("Clínica de Olhos Visão Clara", "Av. Brasil 1500, sala 12", Logo(),
                               "Campinas / SP", "(19) 3232-4545");
    ReportLayouts layouts(dm);
    PagePrinter pages;
    pages.folder = shots.Path();
    for (auto it = exams.cbegin(); it != exams.cend(); ++it) {
        TBExame exame(dm);
        ASSERT_TRUE(exame.SelectExame(it.value()));
        TGLMap3D viewer(layouts);
        LoadStoredExam(viewer, dm, exame);
        viewer.SetReportPrinter(&pages);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        // The wait lets the viewer redraw after the last click. ASSERT_TRUE inside the lambda
        // returns only from the lambda, so a failed save is recorded and the loop goes on.
        const auto save = [&](const QString& view) {
            QTest::qWait(50);
            ASSERT_TRUE(shots.Save(viewer, "viewer-" + it.key() + "-" + view));
        };
        save("numerico");
        pages.name = "relatorio-" + it.key();
        GuiDriver::Click(viewer, "bitbtnVisualizarImpressao");
        // Screening and Central 10 exams get only the numeric view, plus the coloured map for
        // Central 10, matching the map buttons the viewer offers them.
        if (it.key() == "screening" || it.key() == "central10") {
            if (it.key() == "central10") {
                GuiDriver::Click(viewer, "btnMap2DColorido");
                save("colorido");
            }
            viewer.close();
            continue;
        }
        for (const char* button :
             {"btnMapPontos", "btnEscalaCinza", "btnMap3D", "btnMap2DColorido"}) {
            GuiDriver::Click(viewer, button);
            // The name drops the "btn" prefix and lower-cases the rest, so btnMap2DColorido is
            // saved as the view "map2dcolorido".
            save(QString(button).mid(3).toLower());
        }
        // The loop ends on the coloured 2D map, so btnMap3D now shows the coloured relief before
        // the second report is printed under the "-3d" name.
        GuiDriver::Click(viewer, "btnMap3D");
        pages.name = "relatorio-" + it.key() + "-3d";
        GuiDriver::Click(viewer, "bitbtnImprimir");
        viewer.close();
    }
    // One check covers the whole run: no exam may have raised a message box.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}
