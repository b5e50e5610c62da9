// The exam browser's "Mapas" and double click: the map viewer on a real OpenGL panel (Xvfb),
// its reports and its diagnosis editor, as the browser opens them.
#include "ExamesFixture.h"
#include "ViewerFixture.h"
#include "analysis/NormSetSelector.h"
#include "records/TDataSet.h"
#include "reports/TqrRelatorio2.h"
#include "ui/common/TDBGrid.h"
#include "ui/exames/TLocalizarExame.h"
#include "ui/exames/TfrmDiagObs.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>

using namespace GuiDriver;

namespace {

QString LabelOf(QWidget& w, const char* name) {
    return Find<QLabel>(w, name).text();
}

} // namespace

class ExamesMapasTest : public ExamesTest {
protected:
    // Runs the action on the viewer the browser opens, printing to the recorder.
    auto NoVisualizador(std::function<void(TGLMap3D&)> action) {
        return WhenModal<TGLMap3D>([this, action](TGLMap3D& v) {
            v.SetReportPrinter(&printer);
            action(v);
            if (v.isVisible())
                Click(v, "btnFechar");
        });
    }

    RecordingPrinter printer;
};

// After a search across patients the viewer and its reports name the exam's own patient, with
// his birth date, although the browser's labels still name the patient it was opened for.
TEST_F(ExamesMapasTest, AnExamFoundOfAnotherPatientIsShownAndPrintedWithHisOwnData) {
    TfrmExames& b = Abrir(0);
    {
        auto busca = WhenModal<TLocalizarExame>([&](TLocalizarExame& dlg) {
            Click(dlg, "rbDiagnostico");
            Type(dlg, "txtLocalizar", "tubular");
            Click(dlg, "btnLocalizarAgora");
            Click(dlg, "btnFechar");
        });
        Click(b, "btnLocalizar");
    }
    ASSERT_EQ(IdAtual(), exameJose);
    ASSERT_EQ(LabelOf(b, "lblPaciente"), "Maria Aparecida Silva");

    QString nome, nascimento, titulo;
    {
        auto viewer = NoVisualizador([&](TGLMap3D& v) {
            nome = LabelOf(v, "lblPaciente");
            nascimento = LabelOf(v, "lblDataNascimento");
            titulo = v.windowTitle();
            Click(v, "bitbtnImprimir");
        });
        Click(b, "btnMapas");
    }
    EXPECT_EQ(nome, "José Carlos Pereira");
    EXPECT_EQ(nascimento, "10/07/1960");
    EXPECT_EQ(titulo, "Central 30º - Limiar Completo");
    ASSERT_EQ(printer.sent.size(), 1u);
    EXPECT_EQ(printer.sent[0].layout, &objects.Reports().relatorio2);
    EXPECT_EQ(objects.Reports().relatorio2.Text("qNome"), "José Carlos Pereira");
    EXPECT_EQ(objects.Reports().relatorio2.Text("qrlValDataNasc"), "10/07/1960");
    EXPECT_EQ(b.windowTitle(), "Exames");
    EXPECT_EQ(IdAtual(), exameJose);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(ExamesMapasTest, ADoubleClickOnAnExamOpensItsMaps) {
    TfrmExames& b = Abrir(0);
    QString dataHora;
    {
        auto viewer = NoVisualizador([&](TGLMap3D& v) { dataHora = LabelOf(v, "lblDataHora"); });
        ClicarExame(Grade(b, "DBGrid1"), examesMaria[1], true);
    }
    EXPECT_EQ(dataHora, "12/01/2024 09:15:42");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(IdAtual(), examesMaria[1]);
}

// The diagnosis box belongs to the exam being printed: ticked it puts this exam's diagnosis on
// the statistical report, and the next exam opened starts without it. The edit made in the
// viewer is stored when the viewer closes.
TEST_F(ExamesMapasTest, TheDiagnosisEditedInTheViewerIsStoredAndLeavesTheReportWithIt) {
    TfrmExames& b = Abrir(0);
    ClicarExame(Grade(b, "DBGrid1"), examesMaria[1]);
    TqrRelatorio2& relatorio = objects.Reports().relatorio2;
    bool caixaLivre = false, mostrado = false;
    QString noRelatorio;
    {
        auto viewer = NoVisualizador([&](TGLMap3D& v) {
            auto editor = WhenModal<TfrmDiagObs>([&](TfrmDiagObs& e) {
                auto& caixa = Find<QCheckBox>(e, "cbDiagnostico");
                caixaLivre = caixa.isEnabled() && !caixa.isChecked();
                EXPECT_EQ(Find<QPlainTextEdit>(e, "memDiagnostico").toPlainText(), "Catarata");
                Find<QPlainTextEdit>(e, "memDiagnostico").setPlainText("Glaucoma moderado");
                // Ticked from the keyboard, as the editor's own test does.
                caixa.setFocus();
                QTest::keyClick(&caixa, Qt::Key_Space);
                mostrado = relatorio.DiagnosticoShown();
                noRelatorio = relatorio.Text("QRLabel_Diagnostico");
                Click(e, "btnOk");
            });
            Click(v, "bitbtnDiagObs");
        });
        Click(b, "btnMapas");
    }
    EXPECT_TRUE(caixaLivre);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(noRelatorio, "Glaucoma moderado");
    EXPECT_FALSE(relatorio.DiagnosticoShown());
    EXPECT_EQ(Coluna(examesMaria[1], "DIAGNOSTICO"), "Glaucoma moderado\r\n");
    EXPECT_EQ(Coluna(examesMaria[1], "OBSERVACAO"), "");

    // The next exam: its editor's box starts unticked and its report shows no diagnosis.
    TfrmExames& outra = Abrir(0);
    bool caixaMarcada = true;
    {
        auto viewer = NoVisualizador([&](TGLMap3D& v) {
            auto editor = WhenModal<TfrmDiagObs>([&](TfrmDiagObs& e) {
                caixaMarcada = Find<QCheckBox>(e, "cbDiagnostico").isChecked();
                e.close();
            });
            Click(v, "bitbtnDiagObs");
            Click(v, "bitbtnImprimir");
        });
        Click(outra, "btnMapas");
    }
    EXPECT_FALSE(caixaMarcada);
    ASSERT_EQ(printer.sent.size(), 1u);
    EXPECT_FALSE(relatorio.IsEnabled("QRLabel_Diagnostico"));
    EXPECT_EQ(Coluna(examesMaria.last(), "DIAGNOSTICO"), "");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    // The edit is on the disk.
    Fechar();
    db.Reconnect();
    EXPECT_EQ(Coluna(examesMaria[1], "DIAGNOSTICO"), "Glaucoma moderado\r\n");
}

// The exam's normative set: the second one unless the norms were brought up to date
// (DATA_ATUALIZACAO) after the exam was made.
TEST_F(ExamesMapasTest, TheNormativeSetFollowsTheExamsDateAndItsUpdate) {
    struct Case {
        QVariant atualizacao;
        const char* conjunto;
    };
    const Case cases[] = {
        {QVariant(), "1"},
        {QDateTime(QDate(2024, 6, 12), QTime(8, 0)), "0"},
        {QDateTime(QDate(2024, 6, 10), QTime(23, 0)), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atualizacao.toString().toStdString());
        {
            TDataSet q(dm(), "atualizacao", "UPDATE EXAME SET DATA_ATUALIZACAO = :D WHERE ID = :E");
            q.SetParam("D", c.atualizacao);
            q.SetParam("E", examesMaria.last());
            q.ExecSQL();
        }
        TfrmExames& b = Abrir(0);
        ASSERT_EQ(IdAtual(), examesMaria.last());
        QString conjunto;
        {
            auto viewer = NoVisualizador([&](TGLMap3D&) { conjunto = NormSetSelector::value(); });
            Click(b, "btnMapas");
        }
        EXPECT_EQ(conjunto, c.conjunto);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}
