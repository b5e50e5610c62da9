#include "ExameFixture.h"

#include "records/TBExame.h"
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
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", true}));
    EXPECT_FALSE(controlesDaLinha(*janela));
    auto& gauge = Find<QProgressBar>(*janela, "Gauge1");
    EXPECT_EQ(gauge.value(), gauge.maximum());

    Click(*janela, "spbSalvarExame");
    EXPECT_EQ(messages.texts().last(), "Exame salvo com sucesso");
    EXPECT_EQ(botoes(*janela), (Botoes{kDesabilitado, "&Sair", false}));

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

    messages.answers = {Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_EQ(messages.texts().last(), "Deseja realmente sair do teste?");
    EXPECT_TRUE(fechada(*janela));
    EXPECT_EQ(Exames(), antes);
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();
}
