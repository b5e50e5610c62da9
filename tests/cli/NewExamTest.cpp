// The command line's new exam: its choices are named all at once, so a named one stands as
// given (as the window's stored defaults do), one left out takes its DEFAULTS entry, and what
// the program or the strategy fixes holds against both.

#include "cli/NewExam.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/VzError.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "settings/TBIniSettings.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(NewExam, NamedChoicesStandLeftOutOnesTakeTheDefaultsOrWhatTheProgramFixes) {
    TempHome home; // the shipped DEFAULTS: foveal threshold on, fluctuation off, target Central
    TBIniSettings settings;
    settings.LoadSettings();
    const struct {
        const char* why;
        const char *programa, *estrategia, *alvo, *foveal, *flutuacao;
        const char* alvoExame;
        int faseFoveal, flutuacaoExame;
    } cases[] = {
        {"defaults", "Central 30º", "Limiar Completo", "", "", "", "Central", 1, 0},
        {"Mácula fixes its target", "Mácula", "Limiar Completo", "", "", "", "Inferior Maior", 1,
         0},
        {"another program takes any target", "Central 10º", "step3", "LED Inferior", "", "",
         "LED Inferior", 1, 0},
        // As the operator's choice of Screening in the window: what it does not measure is off.
        {"Screening fixes both", "Central 24º", "Screening", "", "", "", "Central", 0, 0},
        {"LimiarRapido2 fixes the foveal threshold", "Central 24º", "LimiarRapido2", "", "", "",
         "Central", 0, 0},
        {"named choices stand", "Central 24º", "LimiarRapido2", "", "Desligado", "Ligado",
         "Central", 0, 1},
    };
    for (const auto& c : cases) {
        NewExam exam;
        exam.nomePaciente = "Rui Costa";
        exam.nascimento = QDate(1960, 2, 1);
        exam.responsavel = "Dra. Ana";
        exam.olho = "Olho Direito";
        exam.programa = QString::fromUtf8(c.programa);
        exam.estrategia = QString::fromUtf8(c.estrategia);
        exam.alvoFixacao = QString::fromUtf8(c.alvo);
        exam.limiarFoveal = QString::fromUtf8(c.foveal);
        exam.flutuacao = QString::fromUtf8(c.flutuacao);
        if (exam.estrategia == "LimiarRapido2")
            exam.anteriores = QStringList{"3%3%28"};
        TEstadoExame state;
        TDataObject dados;
        exam.Prepare(settings, state, dados);
        EXPECT_EQ(state.exame.alvoFixacao, QString::fromUtf8(c.alvoExame)) << c.why;
        EXPECT_EQ(state.exame.faseFoveal, c.faseFoveal) << c.why;
        EXPECT_EQ(state.exame.flutuacao, c.flutuacaoExame) << c.why;
        EXPECT_EQ(dados.GetMonitoramento(), "Mancha Cega") << c.why;
        EXPECT_EQ(dados.GetTamEstimulo(), "III") << c.why;
    }

    // A named choice that the strategy does not allow is refused.
    for (const auto& [estrategia, foveal, flutuacao, mensagem] :
         {std::tuple{"Screening", "", "Ligado",
                     "A estratégia \"Screening\" exige Flutuação \"Desligado\"."},
          std::tuple{"LimiarRapido2", "Ligado", "",
                     "A estratégia \"LimiarRapido2\" exige Limiar foveal \"Desligado\"."}}) {
        NewExam exam;
        exam.nascimento = QDate(1960, 2, 1);
        exam.responsavel = "Dra. Ana";
        exam.programa = "Central 24º";
        exam.estrategia = QString::fromUtf8(estrategia);
        exam.limiarFoveal = QString::fromUtf8(foveal);
        exam.flutuacao = QString::fromUtf8(flutuacao);
        exam.anteriores = QStringList{"3%3%28"};
        TEstadoExame state;
        TDataObject dados;
        try {
            exam.Prepare(settings, state, dados);
            ADD_FAILURE() << estrategia << " took what it does not measure";
        } catch (const VzError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(mensagem));
        }
    }

    // A named target that is not the program's is refused as the window refuses it.
    NewExam macula;
    macula.nascimento = QDate(1960, 2, 1);
    macula.responsavel = "Dra. Ana";
    macula.programa = "Mácula";
    macula.alvoFixacao = "Central";
    TEstadoExame state;
    TDataObject dados;
    try {
        macula.Prepare(settings, state, dados);
        FAIL() << "Mácula took the central target";
    } catch (const VzError& e) {
        EXPECT_EQ(e.message(),
                  "O programa selecionado não é compatível com o alvo de fixação selecionado!");
    }
}
