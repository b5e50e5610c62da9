// The new exam's choices: the DEFAULTS as stored, and the rules that the operator's choice of a
// strategy, a program or a fixation target runs.

#include "QtPrinters.h"
#include "settings/TBIniSettings.h"
#include "setup/TEscolhasNovoExame.h"
#include "setup/TNDataObject.h"

#include <gtest/gtest.h>

namespace {

using E = TEscolhasNovoExame;

// The shipped DEFAULTS: right eye, Central 24º, Limiar Completo, blind-spot monitoring, central
// target, foveal threshold on, fluctuation off, III, white.
TBIniSettings
padroes(std::initializer_list<std::pair<TBIniSettings::Key, const char*>> outros = {}) {
    TBIniSettings s;
    for (auto [chave, valor] : {std::pair{TBIniSettings::Eye, "0"},
                                {TBIniSettings::Program, "1"},
                                {TBIniSettings::Strategy, "0"},
                                {TBIniSettings::Monitoring, "1"},
                                {TBIniSettings::FixationTarget, "0"},
                                {TBIniSettings::FovealThreshold, "1"},
                                {TBIniSettings::StimulusSize, "2"},
                                {TBIniSettings::StimulusColor, "0"},
                                {TBIniSettings::Fluctuation, "0"}})
        s.Set(chave, QString::fromLatin1(valor));
    for (auto [chave, valor] : outros)
        s.Set(chave, QString::fromLatin1(valor));
    return s;
}

// "Ligado" free, "Desligado*" locked.
QString estado(const E& e, E::Lista l) {
    return e.Texto(l) + (e.Travada(l) ? "*" : "");
}

} // namespace

TEST(EscolhasNovoExame, TheDefaultsStandAsStoredWhateverTheRulesWouldMakeOfThem) {
    const TBIniSettings s = padroes({{TBIniSettings::Program, "3"},
                                     {TBIniSettings::Strategy, "5"},
                                     {TBIniSettings::Fluctuation, "1"}});
    E e;
    QList<E::Lista> avisadas;
    e.AoMudar([&](E::Lista l) { avisadas << l; });
    EXPECT_TRUE(e.Padroes(s).isEmpty());
    // Screening with both measurements on, Mácula with the central target: nothing locked.
    EXPECT_EQ(e.Texto(E::Programa), "Mácula");
    EXPECT_EQ(e.Texto(E::Estrategia), "Screening");
    EXPECT_EQ(estado(e, E::Foveal), "Ligado");
    EXPECT_EQ(estado(e, E::Flutuacao), "Ligado");
    EXPECT_EQ(e.Texto(E::Alvo), "Central");
    EXPECT_EQ(e.Texto(E::Olho), "Olho Direito");
    EXPECT_EQ(e.Texto(E::Monitoramento), "Mancha Cega");
    EXPECT_EQ(e.Texto(E::Tamanho), "III");
    EXPECT_EQ(e.Texto(E::Cor), "Branca");
    EXPECT_EQ(avisadas.size(), E::NumListas);

    // The lists' own choices, made in code, run no rule either.
    ASSERT_TRUE(e.Mostrar(E::Estrategia, "Limiar Completo"));
    EXPECT_EQ(estado(e, E::Flutuacao), "Ligado");
    EXPECT_FALSE(e.Mostrar(E::Estrategia, "Alisc"));
    EXPECT_EQ(e.Texto(E::Estrategia), "Limiar Completo");
}

// A bad value leaves its own list without a choice; the others take theirs. The program list's
// range counts "Personalizado".
TEST(EscolhasNovoExame, ABadDefaultLeavesOnlyItsListWithoutAChoice) {
    const TBIniSettings s = padroes({{TBIniSettings::Program, "abc"},
                                     {TBIniSettings::Eye, "7"},
                                     {TBIniSettings::StimulusColor, "-1"}});
    E e;
    const QStringList ruins = e.Padroes(s);
    EXPECT_EQ(ruins, (QStringList{
                         "VZ800.ini, seção [DEFAULTS], chave Eye: 7 está fora do intervalo "
                         "aceito, de 0 a 1.",
                         "VZ800.ini, seção [DEFAULTS], chave Program: \"abc\" não é um número "
                         "inteiro de 0 a 5.",
                         "VZ800.ini, seção [DEFAULTS], chave StimulusColor: -1 está fora do "
                         "intervalo aceito, de 0 a 2.",
                     }));
    EXPECT_EQ(e.Indice(E::Olho), -1);
    EXPECT_EQ(e.Texto(E::Programa), "");
    EXPECT_EQ(e.Texto(E::Cor), "");
    EXPECT_EQ(e.ErroPadrao(E::Programa), ruins[1]);
    EXPECT_EQ(e.ErroPadrao(E::Estrategia), "");
    EXPECT_EQ(e.Texto(E::Estrategia), "Limiar Completo");
    EXPECT_EQ(e.Texto(E::Tamanho), "III");

    // Mended, the next reading takes it and forgets the refusal.
    e.Padroes(padroes({{TBIniSettings::Program, "5"}}));
    EXPECT_EQ(e.Texto(E::Programa), "Personalizado");
    EXPECT_EQ(e.ErroPadrao(E::Programa), "");
    EXPECT_EQ(e.Texto(E::Olho), "Olho Direito");
}

// Each case is a run of the operator's choices from the shipped defaults; after the last one the
// foveal threshold, the fluctuation and the target are as stated ("*": locked).
TEST(EscolhasNovoExame, TheOperatorsChoicesRunTheRules) {
    const struct {
        const char* why;
        std::vector<std::pair<E::Lista, const char*>> escolhas;
        const char* foveal;
        const char* flutuacao;
        const char* alvo;
    } casos[] = {
        {"Screening measures neither",
         {{E::Estrategia, "Screening"}},
         "Desligado*",
         "Desligado*",
         "Central"},
        {"LimiarRapido2 fixes the foveal threshold only",
         {{E::Estrategia, "LimiarRapido2"}},
         "Desligado*",
         "Desligado",
         "Central"},
        {"LimiarRapido2 leaves the fluctuation Screening locked",
         {{E::Estrategia, "Screening"}, {E::Estrategia, "LimiarRapido2"}},
         "Desligado*",
         "Desligado*",
         "Central"},
        {"another strategy turns both on and frees them",
         {{E::Estrategia, "Screening"}, {E::Estrategia, "Limiar Rápido"}},
         "Ligado",
         "Ligado",
         "Central"},
        {"the same strategy again runs its rule again",
         {{E::Flutuacao, "Desligado"},
          {E::Foveal, "Desligado"},
          {E::Estrategia, "Limiar Completo"}},
         "Ligado",
         "Ligado",
         "Central"},
        {"a program under Screening keeps the fluctuation off",
         {{E::Estrategia, "Screening"}, {E::Programa, "Central 10º"}},
         "Desligado*",
         "Desligado*",
         "Central"},
        {"a program under another strategy turns the fluctuation on",
         {{E::Foveal, "Desligado"}, {E::Flutuacao, "Desligado"}, {E::Programa, "Central 30º"}},
         "Desligado",
         "Ligado",
         "Central"},
        // Any other program would turn the fluctuation on here.
        {"Mácula takes its target and nothing else",
         {{E::Alvo, "LED Inferior"}, {E::Programa, "Mácula"}},
         "Ligado",
         "Desligado",
         "Inferior Maior"},
        {"a personal program measures no fluctuation",
         {{E::Programa, "Personalizado"}},
         "Ligado",
         "Desligado*",
         "Central"},
        // The strategy's rule does not look at the program.
        {"a strategy chosen after a personal program frees the fluctuation",
         {{E::Programa, "Personalizado"}, {E::Estrategia, "step3"}},
         "Ligado",
         "Ligado",
         "Central"},
        {"leaving Mácula keeps its target",
         {{E::Programa, "Mácula"}, {E::Programa, "Periferico 30-60º"}},
         "Ligado",
         "Ligado",
         "Inferior Maior"},
        {"another program takes any target",
         {{E::Programa, "Central 10º"}, {E::Alvo, "Inferior Menor"}},
         "Ligado",
         "Ligado",
         "Inferior Menor"},
        {"the eye, monitoring, size and colour have no rules",
         {{E::Estrategia, "Screening"},
          {E::Olho, "Olho Esquerdo"},
          {E::Monitoramento, "Desligado"},
          {E::Tamanho, "V"},
          {E::Cor, "Azul"}},
         "Desligado*",
         "Desligado*",
         "Central"},
    };
    for (const auto& c : casos) {
        E e;
        e.Padroes(padroes());
        for (const auto& [lista, texto] : c.escolhas)
            EXPECT_EQ(e.Escolher(lista, QString::fromUtf8(texto)), "") << c.why << ": " << texto;
        EXPECT_EQ(estado(e, E::Foveal), c.foveal) << c.why;
        EXPECT_EQ(estado(e, E::Flutuacao), c.flutuacao) << c.why;
        EXPECT_EQ(e.Texto(E::Alvo), QString::fromUtf8(c.alvo)) << c.why;
    }
}

// Under Mácula any other target is refused: the operator is told while the list still holds
// what it held, then it returns to "Inferior Maior" (also from a stored "Central").
TEST(EscolhasNovoExame, MaculaRefusesAnyOtherTarget) {
    E e;
    e.Padroes(padroes({{TBIniSettings::Program, "3"}}));
    ASSERT_EQ(e.Texto(E::Alvo), "Central");
    QStringList avisos;
    e.AoRecusar([&](const QString& m) { avisos << m + " / " + e.Texto(E::Alvo); });
    EXPECT_EQ(e.Escolher(E::Alvo, "LED Inferior"), E::RecusaAlvo());
    EXPECT_EQ(avisos, QStringList{E::RecusaAlvo() + " / Central"});
    EXPECT_EQ(e.Texto(E::Alvo), "Inferior Maior");
    EXPECT_EQ(E::RecusaAlvo(),
              "O programa selecionado não é compatível com o alvo de fixação selecionado!");

    // Its own target is taken without a word.
    EXPECT_EQ(e.Escolher(E::Alvo, "Inferior Maior"), "");
    EXPECT_EQ(avisos.size(), 1);
}

// A locked list keeps its choice; choosing what it holds is no refusal. A text or position that
// is none of the items changes nothing.
TEST(EscolhasNovoExame, ALockedListOrAnUnknownEntryChangesNothing) {
    E e;
    e.Padroes(padroes());
    e.Escolher(E::Estrategia, "Screening");
    EXPECT_EQ(e.Escolher(E::Flutuacao, "Desligado"), "");
    const QString recusa = e.Escolher(E::Flutuacao, "Ligado");
    EXPECT_TRUE(recusa.contains("Flutuação")) << qPrintable(recusa);
    EXPECT_EQ(estado(e, E::Flutuacao), "Desligado*");

    EXPECT_EQ(e.Escolher(E::Programa, "Central 99"),
              "Programa \"Central 99\" não existe; as opções são: Central 30º, Central 24º, "
              "Central 10º, Mácula, Periferico 30-60º, Personalizado");
    EXPECT_FALSE(e.Escolher(E::Olho, 2).isEmpty());
    EXPECT_FALSE(e.Escolher(E::Olho, -1).isEmpty());
    EXPECT_EQ(e.Texto(E::Programa), "Central 24º");
    EXPECT_EQ(e.Texto(E::Olho), "Olho Direito");
}

// Each list is told once, after its change, and only when something changed.
TEST(EscolhasNovoExame, TellsWhatChanged) {
    E e;
    e.Padroes(padroes());
    QList<std::pair<E::Lista, QString>> avisos;
    e.AoMudar([&](E::Lista l) { avisos.append({l, estado(e, l)}); });
    e.Escolher(E::Estrategia, "Screening");
    EXPECT_EQ(avisos, (QList<std::pair<E::Lista, QString>>{{E::Estrategia, "Screening"},
                                                           {E::Foveal, "Desligado*"},
                                                           {E::Flutuacao, "Desligado*"}}));
    avisos.clear();
    e.Escolher(E::Programa, "Central 24º"); // as it was: the fluctuation stays off and locked
    e.Escolher(E::Olho, "Olho Direito");
    EXPECT_TRUE(avisos.isEmpty());
}

TEST(EscolhasNovoExame, TheFastStrategiesNeedAnEarlierExam) {
    E e;
    e.Padroes(padroes());
    for (const QString& estrategia : E::Itens(E::Estrategia)) {
        e.Escolher(E::Estrategia, estrategia);
        EXPECT_EQ(e.PrecisaExameAnterior(),
                  estrategia == "Limiar Rápido" || estrategia == "LimiarRapido2")
            << qPrintable(estrategia);
    }
}

TEST(EscolhasNovoExame, FillsTheNewExamParameters) {
    E e;
    e.Padroes(padroes({{TBIniSettings::Eye, "1"}, {TBIniSettings::Monitoring, "9"}}));
    e.Escolher(E::Programa, "Personalizado");
    e.Escolher(E::Estrategia, "BuscaB");
    e.Escolher(E::Foveal, "Desligado");
    TNDataObject n;
    e.Preencher(n);
    EXPECT_EQ(n.GetOlho(), 1);
    EXPECT_EQ(n.GetNomeOlho(), "Olho Esquerdo");
    EXPECT_EQ(n.GetNomePrograma(), "Personalizado");
    EXPECT_EQ(n.GetPrograma(), 6);
    EXPECT_EQ(n.GetEstrategia(), "BuscaB");
    EXPECT_EQ(n.GetMonitoramento(), ""); // its default was refused
    EXPECT_EQ(n.GetAlvoFixacao(), "Central");
    EXPECT_EQ(n.GetIdxLimiarFoveal(), 0);
    EXPECT_EQ(n.GetFlutuacao(), "Ligado");
    EXPECT_EQ(n.GetTamEstimulo(), "III");
    EXPECT_EQ(n.GetCorEstimulo(), "Branca");

    e.Escolher(E::Programa, "Mácula");
    e.Preencher(n);
    EXPECT_EQ(n.GetNomePrograma(), "Mácula");
    EXPECT_EQ(n.GetPrograma(), 3);
}
