#include "ExameFixture.h"

#include "records/TBExame.h"
#include "records/TBPertence.h"
#include "records/TDataSet.h"
#include "ui/common/THelpViewer.h"
#include "ui/exame/ImagemProjecao.h"
#include "ui/exame/TfrmExameAndamento.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

// What the three buttons show: the start button's caption or "disabled", the exit button's
// caption, whether the save button can be pressed.
struct Botoes {
    QString iniciar;
    QString sair;
    bool salvar;
    bool operator==(const Botoes&) const = default;
};

void PrintTo(const Botoes& b, std::ostream* os) {
    *os << "{" << b.iniciar.toStdString() << ", " << b.sair.toStdString() << ", "
        << (b.salvar ? "salvar" : "-") << "}";
}

const QString kDesabilitado = QStringLiteral("(desabilitado)");

Botoes botoes(QWidget& janela) {
    auto& iniciar = Find<QPushButton>(janela, "spbIniciarPausar");
    auto& sair = Find<QPushButton>(janela, "spbSair");
    return {iniciar.isEnabled() ? iniciar.text() : kDesabilitado,
            sair.isEnabled() ? sair.text() : kDesabilitado,
            Find<QPushButton>(janela, "spbSalvarExame").isEnabled()};
}

QString texto(QWidget& janela, const char* nome) {
    return Find<QLabel>(janela, nome).text();
}

QString status(QWidget& janela) {
    return texto(janela, "stbExamePainel1");
}

QString comunicacao(QWidget& janela) {
    return texto(janela, "stbExamePainel2");
}

// Whether the controls that drive the motors outside a run can be used.
bool controlesDaLinha(QWidget& janela) {
    bool todos = true, nenhum = true;
    for (const char* nome : {"imgCima", "imgBaixo", "imgEsq", "imgDir"}) {
        const bool h = Find<QWidget>(janela, nome).isEnabled();
        todos = todos && h;
        nenhum = nenhum && !h;
    }
    for (const char* nome : {"SpeedButton1", "SpeedButton2", "SpeedButton3"}) {
        const bool h = Find<QPushButton>(janela, nome).isEnabled();
        todos = todos && h;
        nenhum = nenhum && !h;
    }
    EXPECT_TRUE(todos || nenhum) << "the arrows and the calibration targets disagree";
    return todos;
}

int projecoes(QWidget& janela) {
    return texto(janela, "lblValTotalEst").toInt();
}

bool fechada(QWidget& janela) {
    return Esperar([&] { return !janela.isVisible(); }, 10000);
}

} // namespace

// The state table of the buttons through a whole exam: set-up, ready, the foveal phase and the
// main test, a pause asked for and taken back, the end, the save and the exit.
TEST_F(ExameTest, TheButtonsThroughAWholeRun) {
    Escolhas e;
    e.foveal = 1;
    auto janela = Janela(e);
    const Botoes preparando = {kDesabilitado, "&Sair", false};
    EXPECT_EQ(botoes(*janela), preparando);
    EXPECT_EQ(status(*janela), "Carregando parâmetros do exame...");
    EXPECT_EQ(texto(*janela, "lblPrograma"), "Mácula - Limiar Completo");
    EXPECT_EQ(texto(*janela, "lblNome"), "Maria Aparecida Silva");
    EXPECT_EQ(texto(*janela, "lblValIdade"), "73");
    EXPECT_EQ(texto(*janela, "lblValDtExame"), "10/06/2024  14:30:00");
    EXPECT_EQ(texto(*janela, "lblNomeResp"), "Dra. Helena Martins");
    // Nothing was measured: the summary has no values.
    EXPECT_EQ(texto(*janela, "lblValLenteEnsaio"), "Esf:    Cil:    Eixo: ");

    ASSERT_TRUE(Pronta(*janela));
    EXPECT_EQ(botoes(*janela), (Botoes{"&Iniciar Exame", "&Sair", false}));
    EXPECT_EQ(status(*janela),
              "Parâmetros definidos com êxito. Clique em \"Iniciar Exame\" para continuar");
    EXPECT_TRUE(controlesDaLinha(*janela));

    // The foveal phase, its report, and the main test that follows on OK.
    messages.answers = {Answer::Ok, Answer::Ok};
    Click(*janela, "spbIniciarPausar");
    const Botoes executando = {"&Pausar Exame", "&Cancelar Exame", false};
    EXPECT_EQ(botoes(*janela), executando);
    EXPECT_EQ(status(*janela), "Determinando Limiar Foveal...");
    EXPECT_FALSE(controlesDaLinha(*janela));
    EXPECT_EQ(texto(*janela, "lblValPF"), "0/0");
    ASSERT_TRUE(Esperar([&] { return status(*janela) == "Exame em andamento..."; }));
    EXPECT_NE(texto(*janela, "lblValLimiarFoveal"), "-");
    EXPECT_EQ(botoes(*janela), executando);
    EXPECT_FALSE(controlesDaLinha(*janela));

    // A pause: asked for at once, taken at the next reply, the run goes on after OK.
    ASSERT_TRUE(Esperar([&] { return projecoes(*janela) >= 5; }));
    Click(*janela, "spbIniciarPausar");
    EXPECT_EQ(botoes(*janela), (Botoes{"&Continuar Exame", "&Cancelar Exame", false}));
    EXPECT_TRUE(status(*janela).startsWith("Exame em \"pausa\"."));
    ASSERT_TRUE(Esperar([&] { return botoes(*janela) == executando; }));
    EXPECT_EQ(status(*janela), "Exame em andamento...");

    ASSERT_TRUE(Esperar([&] { return status(*janela) == "Exame concluído!"; }, 60000));
    EXPECT_NE(comunicacao(*janela), "Analisando resposta do paciente...");
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", true}));
    EXPECT_FALSE(controlesDaLinha(*janela));
    auto& gauge = Find<QProgressBar>(*janela, "Gauge1");
    EXPECT_EQ(gauge.value(), gauge.maximum());
    // Each status panel says what is true now: the exam has ended, and so has its
    // communication once the perimeter has taken the end commands.
    ASSERT_TRUE(Esperar([&] { return janela->LinhaLivre(); }));
    EXPECT_EQ(status(*janela), "Exame concluído!");
    EXPECT_EQ(comunicacao(*janela), "Comunicação encerrada: exame concluído.");

    Click(*janela, "spbSalvarExame");
    EXPECT_EQ(messages.texts().last(), "Exame salvo com sucesso");
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", false}));
    EXPECT_EQ(status(*janela), "Exame salvo!");
    EXPECT_EQ(comunicacao(*janela), "Comunicação encerrada: exame concluído.");

    // The saved exam is the one the window shows.
    const int id = janela->ExameSalvo();
    ASSERT_GT(id, 0);
    TBExame exame(dm());
    ASSERT_TRUE(exame.SelectExame(id));
    const QStringList pontos =
        Find<QPlainTextEdit>(*janela, "memResultadoExame").toPlainText().split('\n');
    EXPECT_EQ(exame.GetFileXYZ(), pontos);
    EXPECT_EQ(pontos.size(), 16);
    EXPECT_EQ(exame.GetPF(), texto(*janela, "lblValPF"));
    EXPECT_EQ(exame.GetFP(), texto(*janela, "lblValFP"));
    EXPECT_EQ(exame.GetFN(), texto(*janela, "lblValFN"));
    EXPECT_EQ(exame.GetLimiarFoveal(), texto(*janela, "lblValLimiarFoveal"));
    EXPECT_EQ(exame.GetTotalPontos(), projecoes(*janela));
    EXPECT_EQ(exame.GetDuracao().toString("H:mm:ss"), texto(*janela, "lblValDuracao"));
    EXPECT_EQ(exame.GetIDPaciente(), pacientes.first());
    // And every point's value stands on the live picture.
    for (int i = 0; i < pontos.size(); ++i) {
        const QString t = pontos[i].section('%', 2, 2);
        EXPECT_EQ(janela->Projecao().Textos(i).value(0), t.rightJustified(2, '0')) << i;
    }

    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_EQ(messages.texts().last(), "Deseja realmente sair do teste?");
    EXPECT_TRUE(fechada(*janela));
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();
}

TEST_F(ExameTest, ACancelledRunSavesNothing) {
    const int antes = Exames();
    auto janela = Janela();
    ASSERT_TRUE(Pronta(*janela));
    Click(*janela, "spbIniciarPausar");
    ASSERT_TRUE(Esperar([&] { return projecoes(*janela) >= 6; }));
    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_EQ(messages.texts().last(), "Deseja realmente cancelar o teste?");
    EXPECT_EQ(status(*janela), "Exame cancelado!");
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", false}));
    // The end commands follow the answer in flight.
    ASSERT_TRUE(Esperar([&] {
        return Find<QPlainTextEdit>(*janela, "memInfo").toPlainText().contains("E: b+1000");
    }));
    ASSERT_TRUE(Esperar([&] { return janela->LinhaLivre(); }));
    EXPECT_EQ(status(*janela), "Exame cancelado!");
    EXPECT_EQ(comunicacao(*janela), "Comunicação interrompida devido ao cancelamento do exame.");

    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_EQ(messages.texts().last(), "Deseja realmente sair do teste?");
    EXPECT_TRUE(fechada(*janela));
    EXPECT_EQ(Exames(), antes);
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();
}

namespace {

// A whole exam that has just ended in its window, not saved.
class ExameConcluidoTest : public ExameTest {
protected:
    std::unique_ptr<TfrmExameAndamento> Concluida() {
        auto janela = Janela();
        if (!Pronta(*janela))
            return nullptr;
        Click(*janela, "spbIniciarPausar");
        if (!Esperar([&] { return status(*janela) == "Exame concluído!"; }, 60000))
            return nullptr;
        return janela;
    }

    int Consulta(const QString& sql, const QString& nome, const QVariant& valor) {
        TDataSet ds(dm(), QStringLiteral("consulta"), sql);
        ds.SetParam(nome, valor);
        ds.Open();
        return ds.AsInteger(QStringLiteral("N"));
    }
    int MedicoDoExame() {
        return Consulta(QStringLiteral("SELECT ID AS N FROM MEDICO WHERE NOME = :NOME"),
                        QStringLiteral("NOME"), QString::fromUtf8(DemoRows::kMedicos.first().nome));
    }
    // The ID the next exam saved gets.
    int ProximoExame() {
        return Consulta(QStringLiteral("SELECT COALESCE(MAX(ID), 0) AS N FROM EXAME WHERE ID > :Z"),
                        QStringLiteral("Z"), -1) +
               1;
    }
};

} // namespace

// An ended exam is only thrown away when the operator says so: a save that fails at the exit
// keeps the window open with the exam and its save button, and the next close saves it.
TEST_F(ExameConcluidoTest, AnEndedExamIsLostOnlyWhenTheOperatorSaysNo) {
    const int antes = Exames();
    {
        auto janela = Concluida();
        ASSERT_TRUE(janela);
        messages.answers = {Answer::No};
        Click(*janela, "spbSair");
        EXPECT_EQ(messages.texts().last(), "O exame ainda não foi salvo! Deseja salvá-lo agora?");
        EXPECT_EQ(messages.shown.last().caption, "Aviso");
        EXPECT_TRUE(fechada(*janela));
        EXPECT_EQ(Exames(), antes);
    }

    auto janela = Concluida();
    ASSERT_TRUE(janela);
    // The link the exam would get is taken already: the save fails at its last step.
    const int medico = MedicoDoExame();
    const int proximo = ProximoExame();
    TBPertence(dm()).LinkExame(medico, pacientes.first(), proximo);
    messages.shown.clear();
    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.startsWith("Problemas no salvamento do arquivo"))
        << messages.shown[1].text.toStdString();
    QTest::qWait(200);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", true}));
    EXPECT_EQ(janela->ExameSalvo(), 0);
    EXPECT_EQ(Exames(), antes);

    // The cause mended, the window manager's close asks the same question and Yes saves.
    TBPertence(dm()).UnlinkExame(medico, pacientes.first(), proximo);
    messages.shown.clear();
    messages.answers = {Answer::Yes};
    janela->close();
    EXPECT_TRUE(fechada(*janela));
    EXPECT_EQ(messages.texts(), QStringList({"O exame ainda não foi salvo! Deseja salvá-lo agora?",
                                             "Exame salvo com sucesso"}));
    // The exam shown is the exam saved.
    EXPECT_EQ(Exames(), antes + 1);
    TBExame exame(dm());
    ASSERT_TRUE(exame.SelectExame(janela->ExameSalvo()));
    EXPECT_EQ(exame.GetFileXYZ(),
              Find<QPlainTextEdit>(*janela, "memResultadoExame").toPlainText().split('\n'));
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();
}

// Alt+F4, the window manager's close and Esc during a run ask to cancel it, as the exit
// button does; a window closed while the end commands are on the line waits for them.
TEST_F(ExameTest, ClosingDuringARunAsksToCancelFirst) {
    const int antes = Exames();
    auto janela = Janela();
    ASSERT_TRUE(Pronta(*janela));
    Click(*janela, "spbIniciarPausar");
    ASSERT_TRUE(Esperar([&] { return projecoes(*janela) >= 3; }));

    messages.answers = {Answer::No};
    janela->close();
    ASSERT_TRUE(Esperar([&] { return !messages.shown.isEmpty(); }));
    EXPECT_EQ(messages.texts().last(), "Deseja realmente cancelar o teste?");
    const int agora = projecoes(*janela);
    ASSERT_TRUE(Esperar([&] { return projecoes(*janela) > agora; }));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(botoes(*janela), (Botoes{"&Pausar Exame", "&Cancelar Exame", false}));

    messages.answers = {Answer::Yes};
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_EQ(messages.texts().last(), "Deseja realmente cancelar o teste?");
    EXPECT_EQ(status(*janela), "Exame cancelado!");
    // At once, while the perimeter still has the end commands to take.
    messages.answers = {Answer::Yes};
    janela->close();
    EXPECT_TRUE(fechada(*janela));
    EXPECT_EQ(messages.texts().last(), "Deseja realmente sair do teste?");
    EXPECT_TRUE(Find<QPlainTextEdit>(*janela, "memInfo").toPlainText().contains("E: s+0000"));
    EXPECT_TRUE(janela->LinhaLivre());
    EXPECT_EQ(Exames(), antes);
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();
}

// Ctrl+Alt+T shows the technician's views and hides them again; a calibration target sends
// the projector there while no exam runs, as one sequence the perimeter confirms frame by
// frame.
TEST_F(ExameTest, TheTechniciansViewsAndTheCalibrationTargets) {
    auto janela = Janela();
    ASSERT_TRUE(Pronta(*janela));
    const auto visiveis = [&] {
        QStringList v;
        for (const char* nome : {"memInfo", "memResultadoExame", "pnlDebug"})
            if (Find<QWidget>(*janela, nome).isVisible())
                v << nome;
        return v;
    };
    EXPECT_TRUE(visiveis().isEmpty());
    QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(visiveis(), QStringList({"memInfo", "memResultadoExame", "pnlDebug"}));

    Click(*janela, "SpeedButton2");
    // The start waits for the perimeter to take the whole sequence.
    EXPECT_FALSE(Find<QPushButton>(*janela, "spbIniciarPausar").isEnabled());
    EXPECT_FALSE(controlesDaLinha(*janela));
    ASSERT_TRUE(Pronta(*janela));
    EXPECT_TRUE(controlesDaLinha(*janela));
    const QString enviados = Find<QPlainTextEdit>(*janela, "memInfo").toPlainText();
    for (const char* frame : {"C+0960", "P+0001", "r+0000"})
        EXPECT_TRUE(enviados.contains(frame)) << frame;
    EXPECT_TRUE(texto(*janela, "lblX").startsWith("X: "));
    EXPECT_NE(texto(*janela, "lblX"), "X: ");

    // The memos take the keys too, as the window does.
    Find<QPlainTextEdit>(*janela, "memInfo").setFocus();
    QTest::keyClick(&Find<QPlainTextEdit>(*janela, "memInfo"), Qt::Key_T,
                    Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(visiveis().isEmpty());
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();

    // F1: the window's own page of the help.
    QTest::keyClick(janela.get(), Qt::Key_F1);
    auto* ajuda = janela->findChild<THelpViewer*>();
    ASSERT_NE(ajuda, nullptr);
    EXPECT_EQ(ajuda->Source().fileName(), "topico16.html");
    ajuda->close();

    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_TRUE(fechada(*janela));
}

// An arrow moves the projector while it is held, before the exam starts: the instrument's
// movement code goes out three times, and so does the stop when the arrow is released.
TEST_F(ExameTest, TheArrowsMoveTheProjectorWhileHeld) {
    auto janela = Janela();
    ASSERT_TRUE(Pronta(*janela));
    const struct {
        const char* seta;
        QByteArray codigo;
    } setas[] = {{"imgCima", "ddd"}, {"imgBaixo", "uuu"}, {"imgEsq", "rrr"}, {"imgDir", "lll"}};
    for (const auto& s : setas) {
        SCOPED_TRACE(s.seta);
        Porta()->takeWritten();
        auto& seta = Find<QWidget>(*janela, s.seta);
        QTest::mousePress(&seta, Qt::LeftButton);
        EXPECT_EQ(Porta()->takeWritten(), s.codigo.repeated(3));
        QTest::mouseRelease(&seta, Qt::LeftButton);
        EXPECT_EQ(Porta()->takeWritten(), QByteArray("sss").repeated(3));
    }
    QTest::qWait(50);
    EXPECT_TRUE(Find<QPushButton>(*janela, "spbIniciarPausar").isEnabled());
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();

    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_TRUE(fechada(*janela));
}

// A perimeter that falls silent during the set-up, or a line that stays busy but never moves a
// run on (here a device that repeats one status), is told on the status bar with the exit
// button's question: during the set-up whether to leave, during a run whether to cancel it.
// Nothing is saved and the window can be closed.
TEST_F(ExameTest, ALineThatNeverMovesTheExamOnAsksTheExitButtonsQuestion) {
    const int antes = Exames();
    const QString semProgresso =
        QStringLiteral("O exame não progrediu por 0.3 s: o perímetro não responde como deveria.");
    {
        auto janela = Janela();
        janela->SetLimiteSemProgresso(300);
        Porta()->setWriteObserver({}); // the first frame is echoed, then nothing more
        messages.answers = {Answer::Yes};
        ASSERT_TRUE(Esperar([&] { return messages.answers.empty(); }));
        EXPECT_EQ(messages.texts(), QStringList{"Deseja realmente sair do teste?"});
        EXPECT_EQ(status(*janela), semProgresso);
        EXPECT_TRUE(fechada(*janela));
    }
    messages.shown.clear();
    auto janela = Janela();
    janela->SetLimiteSemProgresso(300);
    ASSERT_TRUE(Pronta(*janela));
    Click(*janela, "spbIniciarPausar");
    ASSERT_TRUE(Esperar([&] { return projecoes(*janela) >= 6; }));
    Porta()->setWriteObserver({});
    QTimer repetidor;
    repetidor.callOnTimeout([this] { Porta()->push("000003"); });
    repetidor.start(50);
    // Not yet: the run goes on being watched.
    messages.answers = {Answer::No};
    ASSERT_TRUE(Esperar([&] { return messages.answers.empty(); }));
    EXPECT_EQ(messages.texts().last(), "Deseja realmente cancelar o teste?");
    EXPECT_EQ(status(*janela), semProgresso);
    EXPECT_EQ(botoes(*janela), (Botoes{"&Pausar Exame", "&Cancelar Exame", false}));

    messages.answers = {Answer::Yes};
    ASSERT_TRUE(Esperar([&] { return messages.answers.empty(); }));
    EXPECT_EQ(messages.texts().last(), "Deseja realmente cancelar o teste?");
    EXPECT_EQ(status(*janela), "Exame cancelado!");
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", false}));
    // A cancelled run waits for nothing more from the watch.
    QTest::qWait(700);
    EXPECT_EQ(messages.texts().size(), 2);

    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_EQ(messages.texts().last(), "Deseja realmente sair do teste?");
    EXPECT_TRUE(fechada(*janela));
    repetidor.stop();
    EXPECT_EQ(Exames(), antes);
}
