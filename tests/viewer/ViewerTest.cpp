// The map viewer driven by its controls' names, on a real OpenGL panel (Xvfb).
#include "QtPrinters.h"
#include "ViewerFixture.h"
#include "gl/GLMapScene.h"
#include "gl/GLOffscreen.h"
#include "records/TBExame.h"
#include "reports/MapScale.h"
#include "ui/common/THelpViewer.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolTip>

using namespace GuiDriver;

namespace {

// Both sides of a picture comparison are put into one format, so QImage equality compares pixels
// rather than formats.
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// This order fixes the order of the lists EnabledMapButtons returns, and the expected lists in the
// tests follow it.
const char* const kMapButtons[] = {"btnMapNumerico", "btnMapPontos", "btnEscalaCinza",
                                   "btnMap2DColorido", "btnMap3D"};

// The map buttons that are enabled, in the order above.
QStringList EnabledMapButtons(TGLMap3D& viewer) {
    QStringList enabled;
    for (const char* name : kMapButtons)
        if (Find(viewer, name).isEnabled())
            enabled << name;
    return enabled;
}

// Returns the first checked print choice of the four, or an empty string if none is checked.
QString CheckedChoice(TGLMap3D& viewer) {
    for (const char* name : {"rbImprimir1", "rbImprimir2", "rbImprimir3", "rbImprimir4"})
        if (Find<QRadioButton>(viewer, name).isChecked())
            return name;
    return {};
}

// Pixels that are neither white nor a shade of grey.
int Coloured(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) >
                40)
                ++n;
        }
    return n;
}

// Counts sampled pixels whose three channels are equal and lie strictly between 20 and 230, which
// leaves out white and near-black. (128, 128, 128) counts; (255, 255, 255) does not.
int Grey(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() == c.green() && c.green() == c.blue() && c.red() > 20 && c.red() < 230)
                ++n;
        }
    return n;
}

} // namespace

class ViewerTest : public ViewerFixture {};

// The viewer opens on the numeric view, so the numeric button is the one missing from the enabled
// list. The 3D button, the 3D print choice and both option boxes are also off, the legend is
// hidden, and the points print is chosen.
TEST_F(ViewerTest, OpensOnTheNumericMapWithTheExamAndItsIndices) {
    TGLMap3D& v = Open(Exam());
    EXPECT_EQ(v.ViewMode(), TGLMap3D::kViewNumeric);
    EXPECT_TRUE(W("imgMapaNumerico").isVisible());
    EXPECT_FALSE(W("imgMapaPontos").isVisible());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_EQ(LabelText("lblPaciente"), "Joana Teste");
    EXPECT_EQ(LabelText("lblIDade"), "63");
    EXPECT_EQ(LabelText("lblOlho"), "Olho Direito");
    EXPECT_EQ(LabelText("lblLenteEnsaio"), "Esf: 1,25 Cil: -0,5 Eixo: 90");
    EXPECT_EQ(LabelText("lblValTotalPontos"), "312");
    EXPECT_EQ(LabelText("lblValDuracao"), "00:06:02");
    // An MD of -2.345 shows with two decimals, rounded either way by the formatting.
    EXPECT_TRUE(LabelText("lblMD") == "MD: -2.35" || LabelText("lblMD") == "MD: -2.34" ||
                LabelText("lblMD") == "MD: -2,35" || LabelText("lblMD") == "MD: -2,34")
        << LabelText("lblMD").toStdString();
    EXPECT_TRUE(LabelText("lblPSD").startsWith("PSD: 4"));
    EXPECT_EQ(LabelText("lblSF"), "SF: --");
    EXPECT_EQ(LabelText("lblCPSD"), "CPSD: --");
    EXPECT_EQ(CheckedChoice(v), "rbImprimir4");
    EXPECT_EQ(EnabledMapButtons(v),
              (QStringList{"btnMapPontos", "btnEscalaCinza", "btnMap2DColorido"}));
    EXPECT_FALSE(Enabled("rbImprimir3"));
    EXPECT_FALSE(Enabled("cbWireFrame"));
    EXPECT_FALSE(Enabled("cbLinear"));
    EXPECT_FALSE(W("gbLegenda").isVisible());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

// The steps run in order on one viewer, each starting from the state the previous click left. The
// disabled map button marks the current kind, not the view. After btnMap3D, the kind stays 1 from
// btnEscalaCinza, so btnEscalaCinza stays disabled while btnMap3D is enabled. btnMap3D is offered
// only while the kind is 1 or 2. The 3D print choice and the two option boxes are enabled only in
// view 3, and only the numeric view hides the legend.
TEST_F(ViewerTest, EachMapButtonSetsTheViewTheButtonsAndThePrintChoice) {
    TGLMap3D& v = Open(Exam());
    const struct {
        const char* click;
        int view, kind;
        QStringList enabled;
        const char* choice;
        bool print3D, options, legend;
    } steps[] = {
        {"btnEscalaCinza",
         2,
         1,
         {"btnMapNumerico", "btnMapPontos", "btnMap2DColorido", "btnMap3D"},
         "rbImprimir1",
         false,
         false,
         true},
        {"btnMap3D",
         3,
         1,
         {"btnMapNumerico", "btnMapPontos", "btnMap2DColorido", "btnMap3D"},
         "rbImprimir3",
         true,
         true,
         true},
        {"btnMap2DColorido",
         2,
         2,
         {"btnMapNumerico", "btnMapPontos", "btnEscalaCinza", "btnMap3D"},
         "rbImprimir2",
         false,
         false,
         true},
        {"btnMapPontos",
         5,
         3,
         {"btnMapNumerico", "btnEscalaCinza", "btnMap2DColorido"},
         "rbImprimir4",
         false,
         false,
         true},
        {"btnMapNumerico",
         4,
         0,
         {"btnMapPontos", "btnEscalaCinza", "btnMap2DColorido"},
         "rbImprimir4",
         false,
         false,
         false},
    };
    for (const auto& s : steps) {
        Click(s.click);
        EXPECT_EQ(v.ViewMode(), s.view) << s.click;
        EXPECT_EQ(v.MapKind(), s.kind) << s.click;
        EXPECT_EQ(EnabledMapButtons(v), s.enabled) << s.click;
        EXPECT_EQ(CheckedChoice(v), s.choice) << s.click;
        EXPECT_EQ(Enabled("rbImprimir3"), s.print3D) << s.click;
        EXPECT_EQ(Enabled("cbWireFrame"), s.options) << s.click;
        EXPECT_EQ(Enabled("cbLinear"), s.options) << s.click;
        EXPECT_EQ(W("gbLegenda").isVisible(), s.legend) << s.click;
        // Views 2 and 3 are drawn on the OpenGL panel, view 4 on the numeric image and view 5 on
        // the points image, so exactly one of the three shows at a time.
        const bool gl = s.view == 2 || s.view == 3;
        EXPECT_EQ(Panel().isVisible(), gl) << s.click;
        EXPECT_EQ(W("imgMapaNumerico").isVisible(), s.view == 4) << s.click;
        EXPECT_EQ(W("imgMapaPontos").isVisible(), s.view == 5) << s.click;
        // The scale is the map kind's: bands for the OpenGL maps, tiles for the points map.
        if (s.legend) {
            EXPECT_EQ(Find<QLabel>(v, "imgEscala")
                          .pixmap()
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32),
                      MapScale::Draw(s.kind))
                << s.click;
        }
    }
}

// Each case opens a fresh viewer. Central 10º and Mácula offer neither the points map nor the
// indices and open on rbImprimir1. The Screening case offers no map button at all. Size V still
// offers the points map, and only the Central 24º LimiarRapido2 case prints with relatorio2.
TEST_F(ViewerTest, TheProgramAndStrategyDecideWhatIsOffered) {
    const struct {
        const char* program;
        const char* strategy;
        const char* size;
        QStringList enabled; // map buttons on opening
        const char* choice;
        bool points, indices, statistical;
    } cases[] = {
        {"Central 10º",
         "Limiar Completo",
         "III",
         {"btnEscalaCinza", "btnMap2DColorido"},
         "rbImprimir1",
         false,
         false,
         false},
        {"Central 30º", "Screening", "III", {}, "rbImprimir1", false, false, false},
        {"Central 30º",
         "Limiar Completo",
         "V",
         {"btnMapPontos", "btnEscalaCinza", "btnMap2DColorido"},
         "rbImprimir4",
         true,
         true,
         false},
        {"Central 24º",
         "LimiarRapido2",
         "III",
         {"btnMapPontos", "btnEscalaCinza", "btnMap2DColorido"},
         "rbImprimir4",
         true,
         true,
         true},
        {"Mácula",
         "Limiar Completo",
         "III",
         {"btnEscalaCinza", "btnMap2DColorido"},
         "rbImprimir1",
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        TExamMapData exam = Exam(QString::fromUtf8(c.program), c.strategy, c.size);
        // Exam() would give Mácula the C30.txt points, so this case swaps in the macular point
        // list.
        if (exam.programa == "Mácula")
            exam.pontos = ClinicalPointList(ClinicalField::Normal, "Macula.txt", false);
        TGLMap3D& v = Open(exam);
        const std::string what = std::string(c.program) + " " + c.strategy + " " + c.size;
        EXPECT_EQ(EnabledMapButtons(v), c.enabled) << what;
        EXPECT_EQ(CheckedChoice(v), c.choice) << what;
        EXPECT_EQ(Enabled("rbImprimir4"), c.points) << what;
        EXPECT_EQ(W("lblMD").isVisible(), c.indices) << what;
        EXPECT_TRUE(Enabled("bitbtnVisualizarImpressao")) << what;
        EXPECT_TRUE(Enabled("bitbtnImprimir")) << what;
        Click("bitbtnVisualizarImpressao");
        ASSERT_FALSE(printer.sent.empty()) << what;
        EXPECT_TRUE(printer.sent.back().preview);
        // The statistical report is recognised by the layout's address.
        EXPECT_EQ(printer.sent.back().layout == &layouts.relatorio2, c.statistical) << what;
        // A Screening report has neither map nor caption of a map.
        if (exam.estrategia == "Screening") {
            EXPECT_TRUE(printer.sent.back().map.isNull());
            EXPECT_EQ(printer.sent.back().mapTitle, "");
        }
        EXPECT_TRUE(messages.shown.isEmpty()) << what << messages.texts().join('\n').toStdString();
        // Closed here; the next Open replaces this viewer with a new one.
        viewer->close();
    }
}

// Grey then 3D keeps the grey kind in relief, so the frame has many grey samples and almost no
// coloured ones. Coloured then 3D gives the opposite.
TEST_F(ViewerTest, GreyThen3DIsAGreyReliefColourThen3DAColourOne) {
    Open(Exam());
    Click("btnEscalaCinza");
    Click("btnMap3D");
    const QImage greyRelief = Frame();
    EXPECT_GT(Grey(greyRelief), 2000);
    EXPECT_LT(Coloured(greyRelief), 50);
    Click("btnMap2DColorido");
    Click("btnMap3D");
    const QImage colourRelief = Frame();
    EXPECT_GT(Coloured(colourRelief), 2000);
    // Each is the off-screen picture of the same map: one drawing for screen and paper.
    GLOffscreen target;
    // The screen frame must match, pixel for pixel, the off-screen capture at the panel's size.
    // The 2 and 3 passed to it are the kind and view the table above gives for the coloured
    // relief.
    EXPECT_EQ(colourRelief, Rgb(CaptureProgramMap(target, Exam().pontos, "Central 30º",
                                                  "Olho Direito", 2, 3, Panel().size())));
}

// A left drag of 60 pixels right and 60 down turns the relief by 30 about each axis, half a unit
// per pixel, and the release brings back the resting picture. A right drag of 20 pixels down gives
// a zoom of -3.5. On the flat grey map, a press starts no drag.
TEST_F(ViewerTest, DraggingTurnsTheReliefAndReleasingRestsIt) {
    TGLMap3D& v = Open(Exam());
    Click("btnMap2DColorido");
    Click("btnMap3D");
    const QImage resting = Frame();
    TOGLPanel& panel = Panel();
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(240, 190));
    QTest::mouseMove(&panel, QPoint(300, 250));
    EXPECT_DOUBLE_EQ(v.Scene()->rotationX, 30.0);
    EXPECT_DOUBLE_EQ(v.Scene()->rotationZ, 30.0);
    const QImage turned = Frame();
    EXPECT_NE(turned, resting);
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    EXPECT_EQ(Frame(), resting);
    // The right button zooms.
    QTest::mousePress(&panel, Qt::RightButton, Qt::NoModifier, QPoint(240, 190));
    QTest::mouseMove(&panel, QPoint(240, 210));
    EXPECT_DOUBLE_EQ(v.Scene()->zoom, -1.5 - 2.0);
    EXPECT_NE(Frame(), resting);
    QTest::mouseRelease(&panel, Qt::RightButton, Qt::NoModifier, QPoint(240, 210));
    // On a flat map the mouse does nothing.
    Click("btnEscalaCinza");
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(240, 190));
    EXPECT_EQ(v.Scene()->dragMode, GLMapScene::kNoDrag);
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(240, 190));
}

// The map of a report is drawn for the chosen print, never copied from the screen: a panel
// covered by another window, or showing another map, prints the right picture.
TEST_F(ViewerTest, TheReportsMapIsDrawnOffScreenForTheChosenPrint) {
    // Size V keeps the points map available for the second print. The cover window sits over the
    // panel's screen area, so a picture copied from the screen would differ from the off-screen
    // capture of kind 2, view 2 at 480x380 that the printed map must equal.
    const TExamMapData exam = Exam("Central 30º", "Limiar Completo", "V");
    TGLMap3D& v = Open(exam);
    Click("btnMap2DColorido");
    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover.setStyleSheet("background: magenta");
    cover.setGeometry(QRect(Panel().mapToGlobal(QPoint(0, 0)), Panel().size()));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    Click("bitbtnImprimir");
    ASSERT_EQ(printer.sent.size(), 1u);
    GLOffscreen target;
    EXPECT_EQ(
        printer.sent[0].map.convertToFormat(QImage::Format_RGB32),
        Rgb(CaptureProgramMap(target, exam.pontos, exam.programa, exam.olho, 2, 2, {480, 380})));
    EXPECT_EQ(printer.sent[0].mapTitle, "Mapa Colorido (2D)");
    EXPECT_EQ(printer.sent[0].legend, MapScale::Draw(2));
    cover.close();

    // The relief on screen with the points print chosen: the points map is printed, under
    // its own caption and scale.
    Click("btnMap3D");
    // With the relief on screen, choosing rbImprimir4 prints the points map under its own caption
    // with scale 3.
    GuiDriver::Click(v, "rbImprimir4");
    Click("bitbtnImprimir");
    ASSERT_EQ(printer.sent.size(), 2u);
    EXPECT_EQ(Rgb(printer.sent[1].map), Rgb(PaintPointsMap(MapInput(exam))));
    // The screen's points map is the same map drawn at the size of its place.
    const QLabel& pontos = GuiDriver::Find<QLabel>(v, "imgMapaPontos");
    EXPECT_EQ(Rgb(pontos.pixmap().toImage()), Rgb(PaintPointsMap(MapInputOf(exam, pontos.size()))));
    EXPECT_EQ(printer.sent[1].mapTitle, "Mapa de Pontos");
    EXPECT_EQ(printer.sent[1].legend, MapScale::Draw(3));
    // The preview from the relief prints the relief, with the options the boxes show.
    Click("cbWireFrame");
    ASSERT_TRUE(Checked("cbWireFrame"));
    Click("bitbtnVisualizarImpressao");
    ASSERT_EQ(printer.sent.size(), 3u);
    EXPECT_EQ(CheckedChoice(v), "rbImprimir3");
    EXPECT_EQ(printer.sent[2].mapTitle, "Mapa Colorido (3D)");
    GLMapView wire{2, 3, true, false};
    EXPECT_EQ(printer.sent[2].map.convertToFormat(QImage::Format_RGB32),
              Rgb(CaptureMapView(target, exam.pontos, exam.programa, exam.olho, wire, {480, 380})));
}

// Three point lists the map cannot use: none, one with a non-numeric field, and too few for the
// program. The viewer still opens with the patient's labels and ends with its own no-data message.
// Every map button and print control is disabled, and the print button carries a tooltip.
TEST_F(ViewerTest, PointsThatCannotBeDrawnLeaveNoMapOrPrintToUse) {
    const struct {
        const char* what;
        QStringList points;
    } cases[] = {
        {"no points", {}},
        {"a line that is not a point", {"3%3%30", "9%x%28"}},
        {"fewer points than the program", {"3%3%30", "9%3%28"}},
    };
    for (const auto& c : cases) {
        TExamMapData exam = Exam();
        exam.pontos = c.points;
        // Cleared per case, so the check of the last message sees only this case's boxes.
        messages.shown.clear();
        TGLMap3D& v = Open(exam);
        EXPECT_TRUE(v.isVisible()) << c.what;
        // The painters of the opener may complain first; the viewer's own message is the last.
        ASSERT_FALSE(messages.shown.isEmpty()) << c.what;
        EXPECT_TRUE(
            messages.shown.back().text.startsWith("Não existem dados para processar o mapa!"))
            << messages.shown.back().text.toStdString();
        EXPECT_EQ(LabelText("lblPaciente"), "Joana Teste") << c.what;
        EXPECT_TRUE(EnabledMapButtons(v).isEmpty()) << c.what;
        for (const char* name : {"bitbtnVisualizarImpressao", "bitbtnImprimir", "rbImprimir1",
                                 "rbImprimir4", "cbWireFrame"})
            EXPECT_FALSE(Enabled(name)) << c.what << ": " << name;
        EXPECT_FALSE(W("bitbtnImprimir").toolTip().isEmpty());
        viewer->close();
    }
}

// After a grey map has printed, a capture failure for the coloured map must send no report, so the
// earlier grey picture is never reused. The error text shows once, under "Erro". With the capture
// working again, the next print carries the coloured map, which differs from the grey one.
TEST_F(ViewerTest, AFailedCaptureNeverPrintsAnEarlierPicture) {
    Open(Exam("Central 30º", "Limiar Completo", "V"));
    Click("btnEscalaCinza");
    Click("bitbtnImprimir");
    ASSERT_EQ(printer.sent.size(), 1u);
    ASSERT_FALSE(printer.sent[0].map.isNull());
    capture.fail = true;
    Click("btnMap2DColorido");
    Click("bitbtnImprimir");
    EXPECT_EQ(printer.sent.size(), 1u) << "a report went out without its map";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "O contexto OpenGL foi perdido");
    EXPECT_EQ(messages.shown[0].caption, "Erro");
    capture.fail = false;
    Click("bitbtnImprimir");
    ASSERT_EQ(printer.sent.size(), 2u);
    EXPECT_EQ(printer.sent[1].mapTitle, "Mapa Colorido (2D)");
    EXPECT_NE(printer.sent[1].map, printer.sent[0].map);
}

// Each way of closing must clear the diagnosis from relatorio2, disable its label and empty its
// text. A diagnosis from another exam is set before each Open to show that opening already clears
// it.
TEST_F(ViewerTest, TheDiagnosisLeavesTheReportHoweverTheWindowCloses) {
    const std::pair<const char*, std::function<void(TGLMap3D&)>> ways[] = {
        {"Fechar", [](TGLMap3D& v) { GuiDriver::Click(v, "btnFechar"); }},
        {"Esc", [](TGLMap3D& v) { QTest::keyClick(&v, Qt::Key_Escape); }},
        {"window manager", [](TGLMap3D& v) { v.close(); }},
    };
    for (const auto& [how, close] : ways) {
        layouts.relatorio2.ShowDiagnostico("Diagnóstico de outro exame");
        TGLMap3D& v = Open(Exam());
        // Opening the viewer already forgets the earlier exam's diagnosis.
        EXPECT_FALSE(layouts.relatorio2.DiagnosticoShown()) << how;
        layouts.relatorio2.ShowDiagnostico("Glaucoma");
        close(v);
        EXPECT_FALSE(v.isVisible()) << how;
        EXPECT_FALSE(layouts.relatorio2.DiagnosticoShown()) << how;
        EXPECT_FALSE(layouts.relatorio2.IsEnabled("QRLabel_Diagnostico")) << how;
        EXPECT_EQ(layouts.relatorio2.Text("QRLabel_Diagnostico"), "") << how;
    }
}

// With a diagnosis but no editor set, the button is disabled and carries a tooltip. Setting an
// editor enables it and clears the tooltip. A click then runs the editor, whose two output lists
// become the viewer's diagnosis and observation.
TEST_F(ViewerTest, TheDiagnosisEditorIsOpenedWhenThereIsOne) {
    TExamMapData exam = Exam();
    exam.diagnostico = QStringList{"Suspeita de glaucoma"};
    TGLMap3D& v = Open(exam);
    EXPECT_FALSE(Enabled("bitbtnDiagObs"));
    EXPECT_FALSE(W("bitbtnDiagObs").toolTip().isEmpty());
    v.SetDiagObsEditor([](QWidget*, QStringList& diagnostico, QStringList& observacao) {
        diagnostico = QStringList{"Glaucoma primário"};
        observacao = QStringList{"Repetir em 6 meses"};
    });
    EXPECT_TRUE(W("bitbtnDiagObs").toolTip().isEmpty());
    Click("bitbtnDiagObs");
    EXPECT_EQ(v.Diagnostico(), QStringList{"Glaucoma primário"});
    EXPECT_EQ(v.Observacao(), QStringList{"Repetir em 6 meses"});
}

// DialogReportPrinter opens a real modal preview dialog. The handler lays out the preview, counts
// the pages and rejects the dialog. If no preview widget is found, pages stays -1 and the page
// check fails.
TEST_F(ViewerTest, ThePreviewShowsTheReportOnOneSheet) {
    TGLMap3D& v = Open(Exam());
    DialogReportPrinter dialogs;
    v.SetReportPrinter(&dialogs);
    int pages = -1;
    auto preview = WhenModal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog& dialog) {
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        if (widget) {
            widget->updatePreview();
            pages = widget->pageCount();
        }
        dialog.reject();
    });
    Click("bitbtnVisualizarImpressao");
    EXPECT_TRUE(preview.Ran());
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

// The viewer filled as the exam browser fills it, from a stored exam.
TEST_F(ViewerTest, AStoredExamOpensWithItsPatientDoctorAndFreshIndices) {
    // The exam is saved and selected again through TBExame, so the viewer loads it the way the
    // exam browser does.
    TValoresExame v;
    v.idPaciente = db.SavePeople({"Dr. Paulo Lima", "", "12", "Helena Prado", "", "25/06/1964"});
    v.idade = 59;
    v.nomeMedico = "Dr. Paulo Lima";
    v.data = QDate(2024, 6, 10);
    v.hora = QTime(9, 15, 0);
    v.programa = "Central 30º";
    v.estrategia = "Limiar Completo";
    v.olho = "Olho Direito";
    v.tamEstimulo = "III";
    v.corEstimulo = "Branca";
    v.tipoFixacao = "Central";
    v.flutuacao = "Desligado";
    v.rxEsf = 1.5;
    v.rxCil = -0.75;
    // The axis of 89.5 shows as "Eixo: 90" on the lens label.
    v.rxEixo = 89.5;
    v.duracao = QTime(0, 7, 30);
    v.totalPontos = 300;
    // Stored indices that the viewer must not show: it works them out again.
    v.md = 99;
    v.psd = 99;
    // The same list Exam() builds by default, the glaucoma's C30.txt for the right eye, which is
    // why the numeric map below can be compared with one painted from Exam().
    v.fileXYZ = ClinicalPointList(ClinicalField::Glaucoma, "C30.txt", false);
    TBExame exame(db.DataModule());
    exame.SetExame(v, {});
    const int id = exame.SaveExame();
    ASSERT_TRUE(exame.SelectExame(id));

    viewer = std::make_unique<TGLMap3D>(layouts);
    LoadStoredExam(*viewer, db.DataModule(), exame);
    viewer->SetReportPrinter(&printer);
    viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    EXPECT_EQ(viewer->windowTitle(), "Central 30º - Limiar Completo");
    EXPECT_EQ(LabelText("lblPaciente"), "Helena Prado");
    EXPECT_EQ(LabelText("lblIDade"), "59");
    EXPECT_EQ(LabelText("lblDataNascimento"), "25/06/1964");
    EXPECT_EQ(LabelText("lblResponsavel"), "Dr. Paulo Lima");
    EXPECT_EQ(LabelText("lblDataHora"), "10/06/2024 09:15:00");
    EXPECT_EQ(LabelText("lblValDuracao"), "00:07:30");
    EXPECT_TRUE(LabelText("lblLenteEnsaio").startsWith("Esf: 1"));
    EXPECT_TRUE(LabelText("lblLenteEnsaio").endsWith("Eixo: 90"));
    // An advanced glaucoma: a clearly negative MD, nothing like the stored 99.
    bool ok = false;
    const double md = LabelText("lblMD").mid(4).replace(',', '.').toDouble(&ok);
    EXPECT_TRUE(ok) << LabelText("lblMD").toStdString();
    EXPECT_LT(md, -3.0);
    // The numeric view is the opening one, so its button is disabled.
    EXPECT_FALSE(Enabled("btnMapNumerico"));
    // Its numeric map is the one the command line paints, at the size of its place.
    const QLabel& numerico = GuiDriver::Find<QLabel>(*viewer, "imgMapaNumerico");
    EXPECT_EQ(Rgb(numerico.pixmap().toImage()),
              Rgb(PaintNumericMap(MapInputOf(Exam(), numerico.size()))));
    // The statistical report, with the exam's deviation maps.
    Click("bitbtnImprimir");
    ASSERT_EQ(printer.sent.size(), 1u);
    // This full-threshold Central 30º exam with stimulus III prints with relatorio2, which carries
    // the stored patient's name and a pattern deviation picture.
    EXPECT_EQ(printer.sent[0].layout, &layouts.relatorio2);
    EXPECT_EQ(layouts.relatorio2.Text("qNome"), "Helena Prado");
    EXPECT_FALSE(layouts.relatorio2.Picture("qrPatternDeviation_stat").isNull());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(ViewerTest, HelpOpensTheViewersPage) {
    TGLMap3D& v = Open(Exam());
    Click("btnAjuda");
    // The help window is a child of the viewer, and its source must end with the viewer's topic
    // page. It is closed at the end of the test.
    auto* help = v.findChild<THelpViewer*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Source().toString().endsWith("topico12.html"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    help->close();
}
