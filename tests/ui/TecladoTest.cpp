// The whole exam path from the keyboard alone: start screen, patients, exams, new exam, the exam
// window against the simulated perimeter in this process, and back to the start screen. Every
// key goes where the operator's would: to the widget that has the focus in the active window.
#include "ExameFixture.h"

#include "records/TBExame.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/exames/TfrmExames.h"
#include "ui/novoexame/TNovoExame.h"
#include "ui/shell/TfrmAbertura.h"

#include <QComboBox>
#include <QSignalSpy>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

// The widget the keyboard reaches in the window the operator works in.
QWidget& Alvo() {
    if (QWidget* w = QApplication::focusWidget())
        return *w;
    if (QWidget* w = QApplication::activeModalWidget())
        return *w;
    if (QWidget* w = QApplication::activeWindow())
        return *w;
    throw std::runtime_error("no window takes the keyboard");
}

// The keys go to the active window: the window system makes a window active when it shows, and
// makes the one below active again when a dialog closes (here, where it does not do that by
// itself, the test does).
void Ativa(QWidget& janela) {
    const auto ativa = [&janela] { return QApplication::activeWindow() == janela.window(); };
    if (!QTest::qWaitFor(ativa, 1000))
        janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(ativa)) << describe(janela);
}

void Tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QTest::keyClick(&Alvo(), key, mod);
}

void Alt(Qt::Key key) {
    Tecla(key, Qt::AltModifier);
}

// Tab until the named control has the focus (false when it is never reached).
bool TabAte(const char* nome) {
    for (int i = 0; i < 30; ++i) {
        if (Alvo().objectName() == QLatin1String(nome))
            return true;
        Tecla(Qt::Key_Tab);
    }
    return false;
}

// A list's item chosen from the keyboard: Tab to it, then the arrows.
void Escolher(const char* nome, const QString& texto) {
    ASSERT_TRUE(TabAte(nome)) << nome;
    auto* lista = qobject_cast<QComboBox*>(&Alvo());
    ASSERT_NE(lista, nullptr) << nome;
    const int alvo = lista->findText(texto, Qt::MatchExactly);
    ASSERT_GE(alvo, 0) << nome << ": no " << texto.toStdString();
    for (int passos = 0; lista->currentIndex() != alvo && passos < 20; ++passos)
        Tecla(lista->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(lista->currentText(), texto) << nome;
}

QString Rotulo(QWidget& w, const char* nome) {
    return Find<QLabel>(w, nome).text();
}

class TecladoTest : public ExameTest {
protected:
    TecladoTest() {
        // The program connects by itself, as at a real start.
        dm().DisconnectDatabase();
        objects.FreeSettings();
    }

    // In the exam window: starts once it is ready, runs to the end, saves and leaves, all by
    // the buttons' Alt keys. Returns the saved exam's ID (0 when a step failed).
    int ExameAteOFim(TfrmExameAndamento& janela) {
        Ativa(janela);
        if (!Pronta(janela)) {
            ADD_FAILURE() << "the exam window never became ready";
            return 0;
        }
        Alt(Qt::Key_I);
        if (!Esperar([&] { return Rotulo(janela, "stbExamePainel1") == "Exame concluído!"; },
                     60000)) {
            ADD_FAILURE() << "the exam did not end";
            return 0;
        }
        // The wait window showed while the point list was built; its closing hands the
        // keyboard back to the exam window.
        Ativa(janela);
        Alt(Qt::Key_V);
        EXPECT_TRUE(Esperar([&] { return janela.ExameSalvo() != 0; }, 5000));
        messages.answers.push_back(Answer::Yes);
        Alt(Qt::Key_S);
        if (!Esperar([&] { return !janela.isVisible(); }, 5000)) {
            ADD_FAILURE() << "the exam window was left open";
            janela.done(QDialog::Rejected);
        }
        return janela.ExameSalvo();
    }
};

} // namespace

TEST_F(TecladoTest, AWholeExamWithoutTheMouse) {
    TfrmAbertura main(objects);
    Show(main);
    ASSERT_TRUE(dm().Connected());
    Ativa(main);

    int salvo = 0, atual = 0;
    QString paciente;
    {
        auto cadastro = WhenModal<TfrmCadastroPaciente>([&](TfrmCadastroPaciente& tela) {
            Ativa(tela);
            // The list has the keyboard: the second patient is chosen with the arrow.
            Tecla(Qt::Key_Down);
            {
                auto exames = WhenModal<TfrmExames>([&](TfrmExames& b) {
                    Ativa(b);
                    paciente = Rotulo(b, "lblPaciente");
                    {
                        auto novo = WhenModal<TNovoExame>([&](TNovoExame& dlg) {
                            Ativa(dlg);
                            Escolher("cbNomeResponsavel",
                                     QString::fromUtf8(DemoRows::kMedicos[0].nome));
                            Escolher("cbOlho", "Olho Direito");
                            Escolher("cbPrograma", "Mácula");
                            Escolher("cbEstrategia", "Limiar Completo");
                            Escolher("cbMonitoramentoFixacao", "Desligado");
                            Escolher("cbLimiarFoveal", "Desligado");
                            Escolher("cbFlutuacao", "Desligado");
                            {
                                auto janela = WhenModal<TfrmExameAndamento>(
                                    [&](TfrmExameAndamento& j) { salvo = ExameAteOFim(j); });
                                // "Ok" is the dialog's default button.
                                Tecla(Qt::Key_Return);
                            }
                            Ativa(dlg);
                            Alt(Qt::Key_C);
                            EXPECT_TRUE(Esperar([&] { return !dlg.isVisible(); }, 5000));
                        });
                        Alt(Qt::Key_N);
                    }
                    atual = b.Exame().HasCurrentExame() ? b.Exame().GetID() : 0;
                    Ativa(b);
                    Alt(Qt::Key_F);
                    EXPECT_TRUE(Esperar([&] { return !b.isVisible(); }, 5000));
                });
                Alt(Qt::Key_X);
            }
            Ativa(tela);
            Alt(Qt::Key_F);
            EXPECT_TRUE(Esperar([&] { return !tela.isVisible(); }, 5000));
        });
        Alt(Qt::Key_P);
    }
    ASSERT_NE(salvo, 0);
    EXPECT_EQ(paciente, QString::fromUtf8(DemoRows::kPacientes[1].nome));
    TBExame exame(dm());
    ASSERT_TRUE(exame.SelectExame(salvo));
    EXPECT_EQ(exame.GetIDPaciente(), pacientes[1]);
    EXPECT_EQ(exame.GetPrograma(), "Mácula");
    EXPECT_EQ(atual, salvo);
    EXPECT_EQ(messages.texts(),
              QStringList({"Exame salvo com sucesso", "Deseja realmente sair do teste?"}));

    QSignalSpy fechada(&main, &TfrmAbertura::Fechada);
    Ativa(main);
    Alt(Qt::Key_S);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fechada.count() == 1; }));
    EXPECT_TRUE(Sessao().violations().isEmpty()) << Sessao().violations().join('\n').toStdString();
}
