#include "ExameFixture.h"
#include "Screenshots.h"

#include "ui/exame/TfrmExameAndamento.h"
#include "ui/exames/TfrmExames.h"
#include "ui/novoexame/TNovoExame.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace GuiDriver;
using Answer = MessageService::Answer;

// Saves PNGs of the new-exam window, of the exam window before, during and after a run, and of
// the exam browser after the save, into the folder that VZ800_SCREENSHOTS names, for a person to
// look at; the windows take the size of the screen they are on. Without the variable it does
// nothing.
class ExameScreenshotTest : public ScreenshotFixture<ExameTest> {
protected:
    // The windows here are on the screen already: what is pending is drawn, nothing more.
    void Save(QWidget& window, const QString& name) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(shots.Save(window, name));
    }
};

TEST_F(ExameScreenshotTest, TheNewExamAndTheExamWindows) {
    TNovoExame dlg(objects);
    dlg.Abrir(pacientes.first(), 101, "25/06/1950", "73", "Maria Aparecida Silva");
    dlg.CarregarResponsaveis();
    Show(dlg);
    Find<QComboBox>(dlg, "cbNomeResponsavel").setCurrentIndex(0);
    Save(dlg, "novo-exame");
    dlg.close();

    // A Central 24 exam with the foveal threshold, monitoring and fluctuation, as a clinic runs
    // it.
    Escolhas e;
    e.programa = QStringLiteral("Central 24º");
    e.alvo = QStringLiteral("Central");
    e.monitoramento = QStringLiteral("Mancha Cega");
    e.foveal = 1;
    e.flutuacao = QStringLiteral("Ligado");
    auto janela = Janela(e);
    ASSERT_TRUE(Pronta(*janela));
    Save(*janela, "exame-pronto");

    messages.answers = {Answer::Ok};
    Click(*janela, "spbIniciarPausar");
    ASSERT_TRUE(Esperar(
        [&] {
            return Find<QLabel>(*janela, "lblValLimiares").text().section('/', 0, 0).toInt() >= 20;
        },
        60000));
    Save(*janela, "exame-em-andamento");
    janela->ShowNotice(QStringLiteral("Exame interrompido temporariamente pelo paciente!"), 145);
    Save(*janela, "exame-aviso-paciente");
    janela->HideNotice();
    QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    Save(*janela, "exame-depuracao");
    QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);

    ASSERT_TRUE(Esperar(
        [&] { return Find<QLabel>(*janela, "stbExamePainel1").text() == "Exame concluído!"; },
        120000));
    Click(*janela, "spbSalvarExame");
    Save(*janela, "exame-salvo");
    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");

    // The patient's exams, the one just saved among them.
    const DemoRows::Paciente& p = DemoRows::kPacientes.first();
    TfrmExames exames(objects);
    exames.Abrir(QString::number(pacientes.first()), QString::number(p.numFicha),
                 QString::fromUtf8(p.nascimento), "73", QString::fromUtf8(p.nome));
    Show(exames);
    Save(exames, "exames-apos-salvar");
}
