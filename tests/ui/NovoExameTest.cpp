/*
 * Checks TNovoExame, the exam parameters dialog. It covers defaults read from the DEFAULTS section
 * of the settings file, and the rules tying strategy, program, foveal threshold, fluctuation and
 * fixation target. It also covers the checks OK makes, the measurement dialogs it opens, and what
 * it hands to the exam window. NovoExameTest extends ExameTest: Padrao writes a default before
 * Dialogo opens the dialog for the first patient. AoAbrir catches the modal TfrmExameAndamento
 * that OK opens and records what it was given.
 */
#include "ClinicalFields.h"
#include "ExameExemplo.h"
#include "ExameFixture.h"

#include "core/Convert.h"
#include "records/TBExame.h"
#include "settings/TBIniSettings.h"
#include "setup/TNDataObject.h"
#include "ui/common/TApplication.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/medidas/TAcuidadeVisual.h"
#include "ui/medidas/TDiametroPupilar.h"
#include "ui/medidas/TLenteEnsaio.h"
#include "ui/novoexame/TNovoExame.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

// Returns the text of the combo box's current entry, which is empty when nothing is chosen.
QString escolhido(QWidget& root, const char* nome) {
    return Find<QComboBox>(root, nome).currentText();
}

// Tells whether the operator can still change the combo box, which the strategy rules lock by
// disabling it.
bool livre(QWidget& root, const char* nome) {
    return Find<QComboBox>(root, nome).isEnabled();
}

// What an exam window was opened with.
struct Aberto {
    TExame exame;
    bool flutuacaoLigada = false;
    TDataObject dados;
};

class NovoExameTest : public ExameTest {
protected:
    // Every exam window gets a MemoryPort whose open fails with "ocupada", together with the
    // fixture's camera.
    NovoExameTest() {
        // The windows opened here are only looked at: a line that will not open ends them at
        // once.
        objects.SetExamDevices(
            [] {
                auto porta = std::make_unique<MemoryPort>();
                porta->failOpen(QStringLiteral("ocupada"));
                return porta;
            },
            &camera);
    }

    // Writes one key into the DEFAULTS section of the settings file and reloads it into objects.
    // It must be called before Dialogo, which reads the loaded defaults.
    void Padrao(const char* chave, const char* valor) {
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, valor, chave,
                                "DEFAULTS");
        objects.LoadSettings();
    }

    // Opens the dialog for the first stored patient with a fixed birth date and name. It loads the
    // responsible doctors and shows the dialog. The default age "73" is what the exam later
    // carries as idade.
    std::unique_ptr<TNovoExame> Dialogo(const QString& idade = QStringLiteral("73")) {
        auto dlg = std::make_unique<TNovoExame>(objects);
        dlg->Abrir(pacientes.first(), 101, "25/06/1950", idade, "Maria Aparecida Silva");
        dlg->CarregarResponsaveis();
        Show(*dlg);
        return dlg;
    }

    // OK opens the exam window: what it was given is kept and the window is left at once.
    ModalExpectation<TfrmExameAndamento> AoAbrir(std::vector<Aberto>& abertos) {
        // The callback runs when a TfrmExameAndamento goes modal. It records the exam state and
        // data, queues a Yes for the question leaving may ask, and clicks spbSair. Control then
        // returns to the OK click that opened the window.
        return WhenModal<TfrmExameAndamento>([this, &abertos](TfrmExameAndamento& janela) {
            abertos.push_back(
                {janela.Estado().exame, janela.Estado().flutuacaoLigada, janela.Dados()});
            messages.answers.push_back(Answer::Yes);
            Click(janela, "spbSair");
        });
    }
};

} // namespace

TEST_F(NovoExameTest, OpensWithTheDefaultsExactlyAsStored) {
    // A combination the rules would change: shown as it is, nothing locked.
    Padrao("Strategy", "5");
    Padrao("Fluctuation", "1");
    auto dlg = Dialogo();
    EXPECT_EQ(dlg->windowTitle(), "Parâmetros do Exame");
    EXPECT_EQ(escolhido(*dlg, "cbEstrategia"), "Screening");
    EXPECT_EQ(escolhido(*dlg, "cbFlutuacao"), "Ligado");
    EXPECT_EQ(escolhido(*dlg, "cbLimiarFoveal"), "Ligado");
    EXPECT_TRUE(livre(*dlg, "cbFlutuacao"));
    EXPECT_TRUE(livre(*dlg, "cbLimiarFoveal"));
    EXPECT_EQ(escolhido(*dlg, "cbOlho"), "Olho Direito");
    EXPECT_EQ(escolhido(*dlg, "cbPrograma"), "Central 24º");
    EXPECT_EQ(escolhido(*dlg, "cbMonitoramentoFixacao"), "Mancha Cega");
    EXPECT_EQ(escolhido(*dlg, "cbAlvoFixacao"), "Central");
    EXPECT_EQ(escolhido(*dlg, "cbTamanhoEstimulo"), "III");
    EXPECT_EQ(escolhido(*dlg, "cbCorEstimulo"), "Branca");

    auto& responsavel = Find<QComboBox>(*dlg, "cbNomeResponsavel");
    // No responsible doctor is preselected (index -1), although the list holds the three stored
    // names.
    EXPECT_EQ(responsavel.currentIndex(), -1);
    QStringList medicos;
    for (int i = 0; i < responsavel.count(); ++i)
        medicos << responsavel.itemText(i);
    EXPECT_EQ(medicos,
              (QStringList{"Dra. Helena Martins", "Dr. Ricardo Alves", "Dra. Luísa Campos"}));
    // With nothing measured, lens labels show 0.00, pupil labels 0 and acuity labels --/--.
    for (const char* nome :
         {"lblEsfOD", "lblCilOD", "lblEixoOD", "lblEsfOS", "lblCilOS", "lblEixoOS"})
        EXPECT_EQ(Find<QLabel>(*dlg, nome).text(), "0.00") << nome;
    EXPECT_EQ(Find<QLabel>(*dlg, "lblDiametroPupilarOD").text(), "0");
    EXPECT_EQ(Find<QLabel>(*dlg, "lblAcuidadeVisualOS").text(), "--/--");
    auto& programas = Find<QComboBox>(*dlg, "cbPrograma");
    EXPECT_EQ(programas.itemText(programas.count() - 1), "Personalizado");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A DEFAULTS value that is no number (or names no entry) leaves only its own list empty and is
// reported with its file, section, key and range; OK is refused until the operator chooses there.
TEST_F(NovoExameTest, ABadDefaultLeavesOnlyItsListWithoutAChoice) {
    // Program "abc" is not an integer and Eye 7 is outside 0 to 1. Both go into one message, Eye
    // first, each naming file, section, key and accepted range. Every other list keeps its
    // default.
    Padrao("Program", "abc");
    Padrao("Eye", "7");
    auto dlg = Dialogo();
    ASSERT_EQ(messages.shown.size(), 1);
    const QString ini = CurrentObjects::SettingsPath();
    EXPECT_EQ(messages.shown[0].text,
              "Valores padrão inválidos:\n" + ini +
                  ", seção [DEFAULTS], chave Eye: 7 está fora do intervalo aceito, de 0 a 1.\n" +
                  ini +
                  ", seção [DEFAULTS], chave Program: \"abc\" não é um número inteiro de 0 a 5.");
    EXPECT_EQ(escolhido(*dlg, "cbPrograma"), "");
    EXPECT_EQ(escolhido(*dlg, "cbOlho"), "");
    EXPECT_EQ(escolhido(*dlg, "cbEstrategia"), "Limiar Completo");
    EXPECT_EQ(escolhido(*dlg, "cbTamanhoEstimulo"), "III");

    Escolher(*dlg, "cbNomeResponsavel", "Dr. Ricardo Alves");
    Click(*dlg, "btnOk");
    // OK checks the lists in order: Olho is reported before Programa, and each refusal leaves the
    // dialog for another try.
    EXPECT_EQ(messages.texts().last(), "Favor selecionar um item da lista \"Olho\".");
    EXPECT_EQ(messages.shown.last().caption, TApplication::kTitulo);
    Escolher(*dlg, "cbOlho", "Olho Esquerdo");
    Click(*dlg, "btnOk");
    EXPECT_EQ(messages.texts().last(), "Favor selecionar um item da lista \"Programa\".");

    std::vector<Aberto> abertos;
    {
        // The expectation is created in a block around the click that opens the exam window.
        auto janela = AoAbrir(abertos);
        Escolher(*dlg, "cbPrograma", "Central 10º");
        Click(*dlg, "btnOk");
    }
    ASSERT_EQ(abertos.size(), 1u);
    // Indices handed to the exam: program 2 is Central 10º and eye 1 is Olho Esquerdo.
    EXPECT_EQ(abertos[0].exame.programa, 2);
    EXPECT_EQ(abertos[0].exame.olho, 1);
    EXPECT_EQ(abertos[0].dados.GetResponsavel(), "Dr. Ricardo Alves");
}

// The steps run in order on one dialog, and each row's expectations depend on what earlier rows
// left. Example: LimiarRapido2 after Screening leaves the fluctuation locked off because it does
// not touch it. A program change re-applies the current strategy's rule.
TEST_F(NovoExameTest, TheStrategyDecidesTheFovealThresholdAndTheFluctuation) {
    auto dlg = Dialogo();
    const struct {
        const char* escolha;
        const char* lista;
        const char* foveal;
        bool fovealLivre;
        const char* flutuacao;
        bool flutuacaoLivre;
    } passos[] = {
        {"Screening", "cbEstrategia", "Desligado", false, "Desligado", false},
        // LimiarRapido2 does not touch the fluctuation, which Screening locked.
        {"LimiarRapido2", "cbEstrategia", "Desligado", false, "Desligado", false},
        {"Limiar Completo", "cbEstrategia", "Ligado", true, "Ligado", true},
        {"Screening", "cbEstrategia", "Desligado", false, "Desligado", false},
        // Another program under Screening keeps the fluctuation off and locked ...
        {"Central 10º", "cbPrograma", "Desligado", false, "Desligado", false},
        {"BuscaB", "cbEstrategia", "Ligado", true, "Ligado", true},
        // ... and under the other strategies turns it on.
        {"Central 30º", "cbPrograma", "Ligado", true, "Ligado", true},
    };
    for (const auto& p : passos) {
        Escolher(*dlg, p.lista, QString::fromUtf8(p.escolha));
        EXPECT_EQ(escolhido(*dlg, "cbLimiarFoveal"), p.foveal) << p.escolha;
        EXPECT_EQ(livre(*dlg, "cbLimiarFoveal"), p.fovealLivre) << p.escolha;
        EXPECT_EQ(escolhido(*dlg, "cbFlutuacao"), p.flutuacao) << p.escolha;
        EXPECT_EQ(livre(*dlg, "cbFlutuacao"), p.flutuacaoLivre) << p.escolha;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(NovoExameTest, MaculaTakesItsOwnFixationTarget) {
    auto dlg = Dialogo();
    // Choosing Mácula replaces the chosen target with "Inferior Maior", without any message.
    Escolher(*dlg, "cbAlvoFixacao", "LED Inferior");
    Escolher(*dlg, "cbPrograma", "Mácula");
    EXPECT_EQ(escolhido(*dlg, "cbAlvoFixacao"), "Inferior Maior");
    EXPECT_TRUE(messages.shown.isEmpty());

    // The operator steps from "Inferior Maior" to "Central", the entry above it.
    auto& alvo = FindUsable<QComboBox>(*dlg, "cbAlvoFixacao");
    alvo.setFocus();
    QTest::keyClick(&alvo, Qt::Key_Up);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "O programa selecionado não é compatível com o alvo de fixação selecionado!");
    EXPECT_EQ(messages.shown[0].caption, "Erro");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::None);
    EXPECT_EQ(escolhido(*dlg, "cbAlvoFixacao"), "Inferior Maior");
}

TEST_F(NovoExameTest, WithoutAResponsibleDoctorNothingStarts) {
    auto dlg = Dialogo();
    // OK without a responsible doctor is refused first, and the dialog stays visible.
    Click(*dlg, "btnOk");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Favor selecionar o nome do responsável pelo exame.");
    EXPECT_EQ(messages.shown[0].caption, TApplication::kTitulo);
    EXPECT_TRUE(dlg->isVisible());
}

// The fast strategies start from the newest full-threshold exam of the same program and eye.
TEST_F(NovoExameTest, AFastStrategyNeedsAnEarlierExamOfTheSameEye) {
    // One full-threshold Central 30º exam is saved for the first patient. The left eye then finds
    // no earlier exam and the fast strategy is refused. Switching to Olho Direito finds it, and
    // its point list becomes the exam's starting points.
    TBExame exames(dm());
    const QStringList maisNovo =
        ClinicalPointList(ClinicalField::Glaucoma, QStringLiteral("C30.txt"), false);
    exames.SetExame(ExameExemplo(pacientes.first(), "Dra. Helena Martins", maisNovo), TDadosPac{});
    exames.SaveExame();

    auto dlg = Dialogo();
    Escolher(*dlg, "cbNomeResponsavel", "Dra. Helena Martins");
    Escolher(*dlg, "cbPrograma", "Central 30º");
    Escolher(*dlg, "cbEstrategia", "Limiar Rápido");
    Escolher(*dlg, "cbOlho", "Olho Esquerdo");
    Click(*dlg, "btnOk");
    EXPECT_EQ(messages.texts().last(),
              "Número de exames insuficiente para a utilização da estratégia selecionada!");

    std::vector<Aberto> abertos;
    {
        auto janela = AoAbrir(abertos);
        Escolher(*dlg, "cbOlho", "Olho Direito");
        Click(*dlg, "btnOk");
    }
    ASSERT_EQ(abertos.size(), 1u);
    ASSERT_TRUE(abertos[0].exame.pontosAnteriores);
    EXPECT_EQ(*abertos[0].exame.pontosAnteriores, maisNovo);
    EXPECT_EQ(abertos[0].exame.estrategia, "Limiar Rápido");
}

// "Mácula" exams are found under the name they are stored with, and the newest of them (the
// highest exam number) gives the starting values.
TEST_F(NovoExameTest, AFastStrategyForMaculaStartsFromTheNewestMaculaExam) {
    // Two Mácula exams and then a Central 10º exam are saved. Only the Mácula ones count, and the
    // second of them, the Glaucoma list, must be the starting point, although the Central 10º exam
    // was saved after it.
    TBExame exames(dm());
    const auto guardar = [&](const char* programa, ClinicalField campo) {
        TValoresExame v =
            ExameExemplo(pacientes.first(), "Dra. Helena Martins",
                         ClinicalPointList(campo, QStringLiteral("Macula.txt"), false));
        v.programa = QString::fromUtf8(programa);
        exames.SetExame(v, TDadosPac{});
        exames.SaveExame();
        // Returns the point list saved, so the case can compare it with what the exam window
        // received.
        return v.fileXYZ;
    };
    guardar("Mácula", ClinicalField::Normal);
    const QStringList maisNovo = guardar("Mácula", ClinicalField::Glaucoma);
    guardar("Central 10º", ClinicalField::Hemianopia);

    auto dlg = Dialogo();
    Escolher(*dlg, "cbNomeResponsavel", "Dra. Helena Martins");
    Escolher(*dlg, "cbOlho", "Olho Direito");
    Escolher(*dlg, "cbPrograma", "Mácula");
    Escolher(*dlg, "cbEstrategia", "Limiar Rápido");
    std::vector<Aberto> abertos;
    {
        auto janela = AoAbrir(abertos);
        Click(*dlg, "btnOk");
    }
    ASSERT_EQ(abertos.size(), 1u);
    // Program index 3 is the one Mácula is handed to the exam as.
    EXPECT_EQ(abertos[0].exame.programa, 3);
    ASSERT_TRUE(abertos[0].exame.pontosAnteriores);
    EXPECT_EQ(*abertos[0].exame.pontosAnteriores, maisNovo);
}

// Nothing measured: zeros in the header, "0" in the tested eye's fields, a lens summary with
// empty values. A second OK after the window closes starts a second exam with a new TDataObject.
TEST_F(NovoExameTest, ConfirmingTwiceWithoutMeasurements) {
    Padrao("Fluctuation", "1");
    auto dlg = Dialogo();
    Escolher(*dlg, "cbNomeResponsavel", "Dra. Luísa Campos");
    std::vector<Aberto> abertos;
    // Each pass registers a new expectation and clicks OK once. Two recorded windows show that OK
    // works again after the first exam window has closed.
    for (int i = 0; i < 2; ++i) {
        auto janela = AoAbrir(abertos);
        Click(*dlg, "btnOk");
    }
    ASSERT_EQ(abertos.size(), 2u);
    for (const Aberto& a : abertos) {
        // Nothing measured: the refraction and pupil diameter reach the exam as zeros, and the
        // lens summary keeps its labels with empty values.
        EXPECT_EQ(a.exame.rxEsf, 0.0);
        EXPECT_EQ(a.exame.rxCil, 0.0);
        EXPECT_EQ(a.exame.rxEixo, 0.0);
        EXPECT_EQ(a.exame.diamPup, 0.0);
        EXPECT_EQ(a.exame.limiarFoveal, 100);
        EXPECT_EQ(a.exame.faseFoveal, 1);
        EXPECT_EQ(a.exame.flutuacao, 1);
        EXPECT_TRUE(a.flutuacaoLigada);
        EXPECT_EQ(a.exame.idade, 73);
        EXPECT_EQ(a.dados.GetLente(), "Esf:    Cil:    Eixo: ");
        EXPECT_EQ(a.dados.GetPrograma(), "Central 24º");
        EXPECT_EQ(a.dados.GetMonitoramento(), "Mancha Cega");
        EXPECT_EQ(a.dados.GetTipoFixacao(), "Central");
        EXPECT_EQ(a.dados.GetData(), "10/06/2024");
        EXPECT_EQ(a.dados.GetIntensidadeCupula(), 100);
    }
    // UltimoPreparado holds the TNDataObject built for the last exam. The tested eye (right, by
    // default) gets "0" where nothing was measured, and the other eye stays empty. The dialog's
    // own Dados is left untouched.
    const TNDataObject& n = dlg->UltimoPreparado();
    EXPECT_EQ(n.GetEsfOD(), "0");
    EXPECT_EQ(n.GetEixoOD(), "0");
    EXPECT_EQ(n.GetDiamPupOD(), "0");
    EXPECT_EQ(n.GetEsfOS(), "");
    EXPECT_EQ(dlg->Dados().GetEsfOD(), "");
    EXPECT_TRUE(dlg->isVisible());
}

// The three measurements reach their boxes, and the tested eye's reach the exam.
TEST_F(NovoExameTest, MeasurementsReachTheBoxesAndTheExam) {
    DecimalSeparatorScope ponto('.');
    auto dlg = Dialogo();
    {
        // The lens values are typed as is, without transposition or age, so the labels show them
        // signed with two decimals and the axis as typed.
        auto lente = WhenModal<TLenteEnsaio>([](TLenteEnsaio& d) {
            Type(d, "edtEsfOD", "1");
            Type(d, "edtEsfOS", "-1.5");
            Type(d, "edtCilOS", "0.5");
            Type(d, "edtEixoOS", "90");
            Click(d, "btnOk");
        });
        Click(*dlg, "btnLenteEnsaio");
    }
    EXPECT_EQ(Find<QLabel>(*dlg, "lblEsfOD").text(), "+1.00");
    EXPECT_EQ(Find<QLabel>(*dlg, "lblEsfOS").text(), "-1.50");
    EXPECT_EQ(Find<QLabel>(*dlg, "lblCilOS").text(), "+0.50");
    EXPECT_EQ(Find<QLabel>(*dlg, "lblEixoOS").text(), "90");
    {
        auto pupila = WhenModal<TDiametroPupilar>([](TDiametroPupilar& d) {
            Type(d, "txtDiametroOD", "3");
            Type(d, "txtDiametroOS", "4.5");
            Click(d, "btnOk");
        });
        Click(*dlg, "btnDiametroPupilar");
    }
    EXPECT_EQ(Find<QLabel>(*dlg, "lblDiametroPupilarOS").text(), "4.5");
    {
        // Only the left item is clicked, so the right eye keeps the preselected 20/20.
        auto acuidade = WhenModal<TAcuidadeVisual>([](TAcuidadeVisual& d) {
            Click(d, "rgAcuidadeOS_3");
            Click(d, "btnOk");
        });
        Click(*dlg, "btnAcuidadeVisual");
    }
    EXPECT_EQ(Find<QLabel>(*dlg, "lblAcuidadeVisualOD").text(), "20/20");
    EXPECT_EQ(Find<QLabel>(*dlg, "lblAcuidadeVisualOS").text(), "20/40");
    // A dialog left with Cancel changes nothing.
    {
        // Cancel on the pupil dialog leaves the 4.5 already shown, so only OK writes back to the
        // boxes.
        auto pupila = WhenModal<TDiametroPupilar>([](TDiametroPupilar& d) {
            Type(d, "txtDiametroOS", "9");
            Click(d, "btnCancelar");
        });
        Click(*dlg, "btnDiametroPupilar");
    }
    EXPECT_EQ(Find<QLabel>(*dlg, "lblDiametroPupilarOS").text(), "4.5");

    Escolher(*dlg, "cbNomeResponsavel", "Dra. Helena Martins");
    Escolher(*dlg, "cbOlho", "Olho Esquerdo");
    std::vector<Aberto> abertos;
    {
        auto janela = AoAbrir(abertos);
        Click(*dlg, "btnOk");
    }
    ASSERT_EQ(abertos.size(), 1u);
    // The exam takes the values of the eye chosen for testing, here the left: -1.5 +0.5 x 90, 4.5
    // mm and 20/40.
    EXPECT_EQ(abertos[0].exame.rxEsf, -1.5);
    EXPECT_EQ(abertos[0].exame.rxCil, 0.5);
    EXPECT_EQ(abertos[0].exame.rxEixo, 90.0);
    EXPECT_EQ(abertos[0].exame.diamPup, 4.5);
    EXPECT_EQ(abertos[0].exame.acuidade, "20/40");
    EXPECT_EQ(abertos[0].dados.GetLente(), "Esf: -1.50   Cil: +0.50   Eixo: 90");
    EXPECT_EQ(abertos[0].dados.GetAcuidade(), "20/40");
}

// The lens dialog works from the age the dialog was opened with, shows what it took when it is
// opened again for the same exam, and starts from nothing once the dialog has closed.
TEST_F(NovoExameTest, TheLensDialogTakesTheAgeHandedInAndKeepsItsValuesWhileTheDialogIsOpen) {
    // The lens dialog computes from the age the parameters dialog was opened with: -0.75 gives
    // +2.25 at 65 and +0.00 at 25. Reopening shows what it took, and its Cancel changes nothing.
    // Cancelling the parameters dialog and showing it again clears the lens, so the next patient
    // starts from 0.00 and blank fields.
    DecimalSeparatorScope ponto('.');
    // -0.75 is class 4: +2.25 at 65 (60 to 120), 0.00 at 25 (below 30).
    const struct {
        const char* idade;
        const char* esfera;
    } cases[] = {{"65", "+2.25"}, {"25", "+0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idade);
        auto dlg = Dialogo(QString::fromLatin1(c.idade));
        {
            auto lente = WhenModal<TLenteEnsaio>([](TLenteEnsaio& d) {
                Type(d, "edtEsfOD", "-0.75");
                Click(d, "rbCalcularIdade");
                Click(d, "btnOk");
            });
            Click(*dlg, "btnLenteEnsaio");
        }
        EXPECT_EQ(Find<QLabel>(*dlg, "lblEsfOD").text(), c.esfera);
        EXPECT_EQ(dlg->Dados().GetEsfOD(), c.esfera);
        QString reaberto;
        {
            // The dialog's field is read into reaberto before anything is typed, giving the value
            // it was opened with.
            auto lente = WhenModal<TLenteEnsaio>([&](TLenteEnsaio& d) {
                reaberto = Text(d, "edtEsfOD");
                Type(d, "edtEsfOD", "5");
                Click(d, "btnCancelar");
            });
            Click(*dlg, "btnLenteEnsaio");
        }
        EXPECT_EQ(reaberto, c.esfera);
        // Cancel changed nothing.
        EXPECT_EQ(Find<QLabel>(*dlg, "lblEsfOD").text(), c.esfera);

        // Closed and opened again, for the next patient: nothing of the last lens is left.
        Click(*dlg, "btnCancelar");
        EXPECT_FALSE(dlg->isVisible());
        Show(*dlg);
        EXPECT_EQ(Find<QLabel>(*dlg, "lblEsfOD").text(), "0.00");
        {
            auto lente = WhenModal<TLenteEnsaio>([&](TLenteEnsaio& d) {
                reaberto = Text(d, "edtEsfOD");
                Click(d, "btnCancelar");
            });
            Click(*dlg, "btnLenteEnsaio");
        }
        EXPECT_EQ(reaberto, "");
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A value that does not convert stops the confirmation before anything is written: no exam
// window opens, and the operator learns which value it was.
TEST_F(NovoExameTest, AValueThatDoesNotConvertOpensNoExam) {
    {
        // The inner block ends the first dialog before the settings change. An age text that is no
        // integer stops OK with the conversion message under "Erro", and no exam window opens.
        auto dlg = Dialogo(QStringLiteral("setenta"));
        Escolher(*dlg, "cbNomeResponsavel", "Dra. Helena Martins");
        Click(*dlg, "btnOk");
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.texts().last(), "'setenta' is not a valid integer value");
        EXPECT_EQ(messages.shown.last().caption, "Erro");
    }
    // A non-numeric BowlIntensity in the HARDWARE section is read when OK prepares the exam. The
    // refusal message names that key, and the dialog stays open.
    TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, "x", "BowlIntensity",
                            "HARDWARE");
    objects.LoadSettings();
    auto dlg = Dialogo();
    Escolher(*dlg, "cbNomeResponsavel", "Dra. Helena Martins");
    Click(*dlg, "btnOk");
    EXPECT_TRUE(messages.texts().last().contains("BowlIntensity"))
        << messages.texts().last().toStdString();
    EXPECT_TRUE(dlg->isVisible());
}
