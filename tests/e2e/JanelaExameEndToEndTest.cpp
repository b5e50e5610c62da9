// Whole exams run from the windows as an operator runs them: the patient screen opens
// "Novo Exame", the dialog opens the exam window, and the window drives the simulated perimeter
// (vz800-sim, strict: any protocol violation ends it with status 3) over a pseudo-terminal with
// the production serial port, into an embedded database. What is saved is compared with what
// the window showed and with values worked out here from the simulated patient's field.

#include "EndToEnd.h"
#include "GuiDriver.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "SyntheticFrameSource.h"
#include "TempDatabase.h"
#include "records/TBExame.h"
#include "records/TDataSet.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/exames/TfrmExames.h"
#include "ui/novoexame/TNovoExame.h"
#include "ui/shell/CurrentObjects.h"
#include "video/MultiCamChannel.h"
#include "video/VideoDevices.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

const QString kMedica = QStringLiteral("Dra. Marta Quintela");
const QString kPaciente = QStringLiteral("Joana Prado Teixeira");

bool esperar(const std::function<bool()>& condicao, int ms) {
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QString texto(QWidget& janela, const char* nome) {
    return Find<QLabel>(janela, nome).text();
}

void escolher(QWidget& root, const char* nome, const QString& texto) {
    auto& lista = FindUsable<QComboBox>(root, nome);
    const int alvo = lista.findText(texto, Qt::MatchExactly);
    ASSERT_GE(alvo, 0) << nome;
    lista.setFocus();
    for (int passos = 0; lista.currentIndex() != alvo && passos < 20; ++passos)
        QTest::keyClick(&lista, lista.currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(lista.currentText(), texto) << nome;
}

class CameraSemImagem : public VideoDevices {
public:
    std::unique_ptr<FrameSource> NewFrameSource() override {
        return std::make_unique<SyntheticFrameSource>();
    }
    std::unique_ptr<MultiCamChannel> NewChannel() override { return nullptr; }
};

// The simulated patient, and what the exam must find on him. He sees a stimulus exactly when
// its level is at or below his threshold there; the written rules of the full-threshold
// staircase (EndToEnd::FullThreshold) then decide every saved value. Central 24 starts from four
// seed points (lines 12, 15, 38, 41); every point then starts from its quadrant's seed
// threshold less 3 dB.
namespace paciente {

// A field sloping from the centre, a temporal wedge of loss, one point blind and one that sees
// the dimmest stimulus.
int limiar(QPoint p) {
    const double ecc = std::hypot(p.x(), p.y());
    int t = int(std::lround(33 - ecc / 3.0)) + (std::abs(3 * p.x() + p.y()) % 4) - 1;
    if (p.x() < 0 && p.y() < 0 && p.x() < p.y())
        t -= 12;
    if (p == QPoint(-21, 9))
        t = -50;
    if (p == QPoint(-3, 3))
        t = 55;
    return t;
}

QString arquivo() {
    return EndToEnd::PatientFile({"Programas/C24OD.txt", "Programas/LFoveal.txt"}, limiar);
}

int limiarInicial() {
    return EndToEnd::LimiarInicial(QStringLiteral(VZ800_DATA_DIR "/VZ800.ini"));
}

QStringList pontosEsperados() {
    const std::vector<QPoint> c24 = EndToEnd::ProgramPoints("Programas/C24OD.txt");
    return EndToEnd::PointLines(
        c24, EndToEnd::SeededThresholds(c24, {12, 15, 38, 41}, limiarInicial(), limiar));
}

EndToEnd::Staircase foveal() {
    return EndToEnd::FullThreshold(
        limiarInicial(), EndToEnd::ProgramPoints("Programas/LFoveal.txt").front(), limiar);
}

} // namespace paciente

// What the exam window showed when its exam ended.
struct Mostrado {
    QStringList pontos;
    QString pf, fp, fn, foveal, duracao, limiares;
    int projecoes = 0;
    bool aviso = false;
    QString textoAviso;
    int salvo = 0;
};

class JanelaExameEndToEnd : public ::testing::Test {
protected:
    JanelaExameEndToEnd() : m_link(db.Home().file("work/ttyJanela")) {
        m_idPaciente = db.SavePeople({kMedica, "7731", "31", kPaciente, "", "14/03/1957"});
        EXPECT_TRUE(db.DataModule().CommitAndReopenAll());
        // The window opens the line the settings name, as at a clinic.
        TBIniSettings::WriteKey(db.Home().settingsPath(), "Str", false, m_link, "SerialPort",
                                "COMMUNICATION");
        db.Home().writeFile("paciente.txt", paciente::arquivo());
        objects.LoadSettings();
        objects.SetExamDevices({}, &camera);
    }
    void IniciarSimulador(const QStringList& mais = {}) {
        ASSERT_TRUE(m_sim.Start(db.Home().path(), m_link,
                                QStringList{"--seed", "5", "--deterministic", "--patient",
                                            "file:" + db.Home().file("paciente.txt"), "--age", "67",
                                            "--eye", "OD", "--log", db.Home().file("sim.log")} +
                                    mais))
            << m_sim.Err().toStdString();
    }

    // The simulator ends when the line closes; it must have seen no protocol violation.
    void SimuladorTerminouLimpo() {
        // It may have ended while the test's event loop ran.
        ASSERT_TRUE(m_sim.WaitForEnd(15000));
        EXPECT_EQ(m_sim.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_sim.Process().exitCode(), 0) << m_sim.Err().toStdString();
    }

    int ApresentacoesNoSimulador() {
        QFile log(db.Home().file("sim.log"));
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QRegularExpression e("^\\s*\\d+\\.\\d+ E\\s+#\\d+ ");
        int n = 0;
        for (const QByteArray& l : log.readAll().split('\n'))
            if (e.match(QString::fromUtf8(l)).hasMatch())
                ++n;
        return n;
    }

    int Exames() {
        TDataSet c(db.DataModule(), "contagem",
                   "SELECT COUNT(*) AS N FROM EXAME WHERE IDPACIENTE = :ID");
        c.SetParam("ID", m_idPaciente);
        c.Open();
        return c.AsInteger("N");
    }

    // From the patient screen: "Exames", "Novo", the Central 24 choices, OK; the exam window
    // runs under the action given, and the dialogs are closed afterwards. Returns the exam the
    // browser stands on once the new-exam dialog closed (0 for none).
    int Exame(const std::function<void(TfrmExameAndamento&)>& naJanela) {
        TfrmCadastroPaciente cadastro(objects);
        cadastro.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&cadastro));
        int atual = 0;
        auto browser = WhenModal<TfrmExames>([&](TfrmExames& b) {
            auto dialogo = WhenModal<TNovoExame>([&](TNovoExame& dlg) {
                escolher(dlg, "cbNomeResponsavel", kMedica);
                escolher(dlg, "cbOlho", "Olho Direito");
                escolher(dlg, "cbPrograma", "Central 24º");
                escolher(dlg, "cbEstrategia", "Limiar Completo");
                escolher(dlg, "cbLimiarFoveal", "Ligado");
                escolher(dlg, "cbFlutuacao", "Desligado");
                escolher(dlg, "cbMonitoramentoFixacao", "Mancha Cega");
                {
                    auto janela = WhenModal<TfrmExameAndamento>([&](TfrmExameAndamento& j) {
                        naJanela(j);
                        // A step that failed must not leave the test waiting on an open window.
                        if (j.isVisible()) {
                            ADD_FAILURE() << "the exam window was left open";
                            j.done(QDialog::Rejected);
                        }
                    });
                    Click(dlg, "btnOk");
                }
                Click(dlg, "btnCancelar");
            });
            Click(b, "btnNovo");
            atual = b.Exame().HasCurrentExame() ? b.Exame().GetID() : 0;
            Click(b, "btnFechar");
        });
        Click(cadastro, "btnExames");
        return atual;
    }

    // Waits for the set-up and starts; the foveal phase's report is answered with OK.
    static void Iniciar(TfrmExameAndamento& janela, ScriptedMessageService& messages) {
        ASSERT_TRUE(esperar(
            [&] { return Find<QPushButton>(janela, "spbIniciarPausar").isEnabled(); }, 20000));
        messages.answers.push_back(Answer::Ok);
        Click(janela, "spbIniciarPausar");
    }

    static Mostrado OQueMostra(TfrmExameAndamento& janela) {
        Mostrado m;
        m.pontos = Find<QPlainTextEdit>(janela, "memResultadoExame").toPlainText().split('\n');
        m.pf = texto(janela, "lblValPF");
        m.fp = texto(janela, "lblValFP");
        m.fn = texto(janela, "lblValFN");
        m.foveal = texto(janela, "lblValLimiarFoveal");
        m.duracao = texto(janela, "lblValDuracao");
        m.limiares = texto(janela, "lblValLimiares");
        m.projecoes = texto(janela, "lblValTotalEst").toInt();
        return m;
    }

    // Runs to the end, saves, leaves.
    static void AteOFim(TfrmExameAndamento& janela, ScriptedMessageService& messages, Mostrado& m) {
        ASSERT_TRUE(esperar([&] { return texto(janela, "stbExamePainel1") == "Exame concluído!"; },
                            180000));
        const int salvos = int(messages.shown.size());
        Mostrado fim = OQueMostra(janela);
        fim.aviso = m.aviso;
        fim.textoAviso = m.textoAviso;
        m = fim;
        Click(janela, "spbSalvarExame");
        ASSERT_GT(messages.shown.size(), salvos);
        EXPECT_EQ(messages.texts().last(), "Exame salvo com sucesso");
        m.salvo = janela.ExameSalvo();
        messages.answers.push_back(Answer::Yes);
        Click(janela, "spbSair");
        EXPECT_TRUE(esperar([&] { return !janela.isVisible(); }, 10000));
    }

    // The saved row is what the window showed, and what the patient's field gives.
    void ConfereSalvo(const Mostrado& m) {
        ASSERT_GT(m.salvo, 0);
        // Read back over a connection of its own, as the next start of the program would.
        TDMVovaveruze outra;
        ASSERT_EQ(outra.ConnectDatabase(db.Path()), 0);
        TBExame exame(outra);
        ASSERT_TRUE(exame.SelectExame(m.salvo));
        EXPECT_EQ(exame.GetFileXYZ(), m.pontos);
        EXPECT_EQ(exame.GetPF(), m.pf);
        EXPECT_EQ(exame.GetFP(), m.fp);
        EXPECT_EQ(exame.GetFN(), m.fn);
        EXPECT_EQ(exame.GetLimiarFoveal(), m.foveal);
        EXPECT_EQ(exame.GetTotalPontos(), m.projecoes);
        EXPECT_EQ(exame.GetDuracao().toString("H:mm:ss"), m.duracao);
        EXPECT_EQ(exame.GetIDPaciente(), m_idPaciente);
        EXPECT_EQ(exame.GetPrograma(), "Central 24º");
        EXPECT_EQ(exame.GetOlho(), "Olho Direito");

        EXPECT_EQ(m.pontos, paciente::pontosEsperados());
        const EndToEnd::Staircase foveal = paciente::foveal();
        EXPECT_EQ(m.foveal, QString::number(foveal.threshold));
        EXPECT_EQ(m.limiares, "54/54");
        // Every stimulus the perimeter showed is counted: the foveal phase's and the test's.
        EXPECT_EQ(ApresentacoesNoSimulador(), foveal.presentations + m.projecoes);
        // He never loses fixation, never answers a dark stimulus, and sees every check nine
        // decibels above his threshold.
        for (const QString& c : {m.pf, m.fp, m.fn}) {
            EXPECT_TRUE(c.startsWith("0/")) << c.toStdString();
            EXPECT_GT(c.section('/', 1).toInt(), 0) << c.toStdString();
        }
    }

    ScriptedMessageService messages;
    CameraSemImagem camera;
    TempDatabase db;
    CurrentObjects objects{db.DataModule()};
    int m_idPaciente = 0;
    QString m_link;
    EndToEnd::Simulator m_sim;
};

} // namespace

TEST_F(JanelaExameEndToEnd, AWholeCentral24ExamFromTheExamBrowser) {
    ASSERT_NO_FATAL_FAILURE(IniciarSimulador({"--exit-after-exam"}));
    Mostrado m;
    const int atual = Exame([&](TfrmExameAndamento& janela) {
        Iniciar(janela, messages);
        AteOFim(janela, messages, m);
    });
    SimuladorTerminouLimpo();
    ConfereSalvo(m);
    // The exam browser stands on the exam just saved.
    EXPECT_EQ(atual, m.salvo);
}

TEST_F(JanelaExameEndToEnd, AnExamCancelledHalfWaySavesNothing) {
    ASSERT_NO_FATAL_FAILURE(IniciarSimulador());
    const int antes = Exames();
    Exame([&](TfrmExameAndamento& janela) {
        Iniciar(janela, messages);
        ASSERT_TRUE(esperar(
            [&] { return texto(janela, "lblValLimiares").section('/', 0, 0).toInt() >= 27; },
            120000));
        messages.answers.push_back(Answer::Yes);
        Click(janela, "spbSair");
        EXPECT_EQ(messages.texts().last(), "Deseja realmente cancelar o teste?");
        EXPECT_EQ(texto(janela, "stbExamePainel1"), "Exame cancelado!");
        EXPECT_FALSE(Find<QPushButton>(janela, "spbSalvarExame").isEnabled());
        messages.answers.push_back(Answer::Yes);
        Click(janela, "spbSair");
        EXPECT_EQ(messages.texts().last(), "Deseja realmente sair do teste?");
        // The window goes once the perimeter has taken the end commands.
        EXPECT_TRUE(esperar([&] { return !janela.isVisible(); }, 10000));
        EXPECT_TRUE(Find<QPlainTextEdit>(janela, "memInfo").toPlainText().contains("E: b+1000"));
    });
    SimuladorTerminouLimpo();
    EXPECT_EQ(Exames(), antes);
}

// The patient holds the pause button at the 20th stimulus of the test and lets it go: the
// notice shows meanwhile, and the exam then goes on to its end.
TEST_F(JanelaExameEndToEnd, ThePatientsPauseShowsTheNotice) {
    // The foveal phase takes the first stimuli; the pause falls in the test.
    const int fovea = paciente::foveal().presentations;
    ASSERT_NO_FATAL_FAILURE(IniciarSimulador(
        {"--exit-after-exam", "--inter", QStringLiteral("%1:1,%1:0").arg(fovea + 20)}));
    Mostrado m;
    Exame([&](TfrmExameAndamento& janela) {
        // The notice is seen as the operator sees it: shown over the live picture.
        auto& aviso = Find<QFrame>(janela, "pnlAviso");
        struct Espiao : QObject {
            Mostrado* m;
            QWidget* janela;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Show) {
                    m->aviso = true;
                    m->textoAviso = Find<QLabel>(*janela, "lblAviso").text();
                }
                return false;
            }
        } espiao;
        espiao.m = &m;
        espiao.janela = &janela;
        aviso.installEventFilter(&espiao);
        Iniciar(janela, messages);
        AteOFim(janela, messages, m);
        aviso.removeEventFilter(&espiao);
        EXPECT_FALSE(aviso.isVisible());
        EXPECT_TRUE(
            Find<QPlainTextEdit>(janela, "Memo2").toPlainText().contains("Run Exame = True sv"));
    });
    SimuladorTerminouLimpo();
    EXPECT_TRUE(m.aviso);
    EXPECT_EQ(m.textoAviso, "Exame interrompido temporariamente pelo paciente!");
    ConfereSalvo(m);
}
