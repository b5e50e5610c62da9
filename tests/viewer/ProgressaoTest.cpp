// "Exportar DICOM" and "Progressão" of the map viewer on the demonstration history: the export
// asks for a file and writes a DICOM object, the progression window shows the glaucoma's MD
// trend and saves its page as PDF.

#include "CliProcess.h"
#include "PdfProbe.h"
#include "Screenshots.h"
#include "ScriptedFileChooser.h"
#include "ViewerFixture.h"
#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"
#include "ui/progressao/TfrmProgressao.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

using namespace GuiDriver;

namespace {

QString PdfText(const QString& pdf) {
    QStringList words;
    for (const PdfProbe::Word& w : PdfProbe::Words(pdf))
        words << w.text;
    return words.join(' ');
}

TEST(ViewerProgressao, ExportAndProgressionOfTheGlaucoma) {
    ScriptedMessageService messages;
    ScriptedFileChooser files;
    TempHome home;
    const CliResult demo = Cli(home.path(), {"init-db", "DEMO.FDB", "--demo"});
    ASSERT_EQ(demo.status, 0) << demo.errLines.join('\n').toStdString();
    // The glaucoma's newest full-threshold Central 30 visit.
    int exam = 0;
    QString condition;
    for (const QString& line : demo.out.split('\n')) {
        const QStringList f = line.split('\t');
        if (f.size() >= 5 && f[0] == "paciente")
            condition = f[4];
        if (f.size() >= 6 && f[0] == "exame" && condition.contains("glaucoma") &&
            f[3] == "Central 30º" && f[4] == "Limiar Completo")
            exam = f[1].toInt();
    }
    ASSERT_GT(exam, 0);

    TDMVovaveruze dm;
    ASSERT_EQ(dm.ConnectDatabase(home.file("DEMO.FDB")), 0);
    ReportLayouts layouts(dm);
    TBExame exame(dm);
    ASSERT_TRUE(exame.SelectExame(exam));
    TGLMap3D viewer(layouts);
    // Without an opener's actions the buttons stay disabled.
    EXPECT_FALSE(Find(viewer, "bitbtnExportarDicom").isEnabled());
    LoadStoredExam(viewer, dm, exame);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));

    // Cancelling the file choice writes nothing and says nothing.
    Click(viewer, "bitbtnExportarDicom");
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_TRUE(files.asked[0].save);
    EXPECT_TRUE(messages.shown.isEmpty());
    const QString file = home.file("glaucoma.dcm");
    files.answers.push_back(file);
    Click(viewer, "bitbtnExportarDicom");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(file));

    const ScreenshotFolder shots;
    const QString pdf = home.file("progressao.pdf");
    QString tendencia;
    {
        auto expectation = WhenModal<TfrmProgressao>([&](TfrmProgressao& w) {
            // A failure in here must still close the window, or the test would wait on it.
            try {
                EXPECT_EQ(Find<QComboBox>(w, "cbPrograma").currentText(), "Central 30º");
                EXPECT_EQ(Find<QComboBox>(w, "cbOlho").currentText(), "Olho Direito");
                tendencia = Find<QLabel>(w, "lblTendencia").text();
                EXPECT_GE(w.Result().exams.size(), 3u);
                if (shots.IsSet()) {
                    shots.Save(w, "progressao-janela");
                    ProgressaoPagina::Render({"José Carlos Pereira", "Olho Direito", "Central 30º"},
                                             w.Result(), 6)
                        .save(shots.File("progressao-pagina"));
                }
                files.answers.push_back(pdf);
                Click(w, "btnSalvarPdf");
                // The left eye has a single Central 24 visit: no trend.
                Find<QComboBox>(w, "cbOlho").setCurrentIndex(1);
                Find<QComboBox>(w, "cbPrograma").setCurrentIndex(1);
                EXPECT_EQ(w.Result().exams.size(), 1u);
                EXPECT_EQ(Find<QLabel>(w, "lblTendencia").text(), "—");
                Click(w, "btnFechar");
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                w.reject();
            }
        });
        Click(viewer, "bitbtnProgressao");
    }
    // A negative slope in dB/year with its interval and p.
    EXPECT_TRUE(tendencia.contains(QRegularExpression("^-\\d+,\\d\\d dB/ano \\(IC 95%: ")))
        << tendencia.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Progressão do campo visual")) << text.toStdString();
    EXPECT_TRUE(text.contains(tendencia)) << text.toStdString();
    EXPECT_EQ(messages.shown.size(), 1) << messages.texts().join('\n').toStdString();
    viewer.close();
}

} // namespace
