// The command line's new exam: its choices are named all at once, so a named one stands as
// given (as the window's stored defaults do), one left out takes its DEFAULTS entry, and only
// what the program fixes holds against both.

#include "cli/NewExam.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/VzError.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "settings/TBIniSettings.h"

#include <gtest/gtest.h>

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
        // Unlike the operator's choice of Screening in the window, nothing is switched off.
        {"the strategy runs no rule", "Central 24º", "Screening", "", "", "Ligado", "Central", 1,
         1},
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
