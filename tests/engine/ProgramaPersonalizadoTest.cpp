/*
 * Saves, lists, finds and selects custom programs through the PP functions, each test in an empty
 * temporary home. Gravar writes a .pontos file of "x%y" lines and a .personal description file,
 * both named from a timestamp. Carregar lists the folder and notes the files it skips; Procurar
 * picks one program; Selecionar puts it into the exam state that LoadTestProgram then reads. The
 * tests pin the exact bytes written, the errors raised before anything is written, and the wording
 * of the skip notes.
 */
#include "engine/ProgramaPersonalizado.h"
#include "EngineFixtures.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/VzError.h"
#include "engine/UFuncoes.h"
#include "exam/ProgramFile.h"
#include "exam/Vocabulario.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace PP = ProgramaPersonalizado;

namespace {

// This moment gives the base name 250321_143005: day, month and two-digit year, then hour, minute
// and second.
const QDateTime kMomento(QDate(2021, 3, 25), QTime(14, 30, 5));

// Six points, two in the upper right; the initial points are chosen out of order.
PP::Novo Exemplo() {
    // Of the initial indices, 0 is (4,4) upper right, 1 is (-4,4) upper left, 3 is (-4,-4) lower
    // left and 4 is (4,-4) lower right. Index 2 is the second upper-right point and is not a seed.
    PP::Novo p;
    p.coordenadas = {"4%4", "-4%4", "10%4", "-4%-4", "4%-4", "0%-10"};
    p.iniciais = {3, 0, 4, 1};
    p.nome = "Glaucoma nasal";
    p.descricao = "Degrau nasal";
    p.anguloMax = 30;
    return p;
}

// home is declared before pasta, so the temporary home exists before PP::Pasta() is called.
struct PersonalTest : ::testing::Test {
    TempHome home{TempHome::Contents::Empty};
    QString pasta = PP::Pasta();

    // Writes raw text into the custom folder without going through Gravar, which lets a test plant
    // files that Gravar would refuse.
    void escrever(const QString& nome, const QString& texto) {
        home.writeFile("Programas/Personalizado/" + nome, texto);
    }
    // Used to show that a refused save left no file behind.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(PersonalTest, SavesThePairInItsExactFormat) {
    EXPECT_TRUE(QDir(home.file("Programas/Personalizado")).exists());
    // Gravar returns the description file name. The file holds the name, the description, the type
    // ("nenhum" when not polar), the angle, then the four initial indices sorted ascending, each
    // line ended by CRLF.
    EXPECT_EQ(PP::Gravar(pasta, Exemplo(), kMomento), "250321_143005.personal");
    EXPECT_EQ(home.readBytes("Programas/Personalizado/250321_143005.pontos"),
              "4%4\r\n-4%4\r\n10%4\r\n-4%-4\r\n4%-4\r\n0%-10\r\n");
    EXPECT_EQ(home.readBytes("Programas/Personalizado/250321_143005.personal"),
              "Glaucoma nasal\r\nDegrau nasal\r\nnenhum\r\n30\r\n0\r\n1\r\n3\r\n4\r\n");

    // Ler returns the angle as the text "30" and the initial indices in their sorted order.
    const TProgr lido = PP::Ler(pasta, "250321_143005.personal");
    EXPECT_EQ(lido.nome, "Glaucoma nasal");
    EXPECT_EQ(lido.tipo, "nenhum");
    EXPECT_EQ(lido.anguloMax, "30");
    EXPECT_EQ(lido.arquivoPontos, "250321_143005.pontos");
    EXPECT_EQ(lido.pontosIniciais, (std::array<int, 4>{0, 1, 3, 4}));
}

// Two programs saved within the same second both stay.
TEST_F(PersonalTest, ASecondSaveInTheSameSecondNeverOverwrites) {
    PP::Novo polar = Exemplo();
    polar.nome = "Segundo";
    polar.polar = true;
    PP::Gravar(pasta, Exemplo(), kMomento);
    // Saving again in the same second appends _2, then _3, to both file names instead of reusing
    // the base name.
    EXPECT_EQ(PP::Gravar(pasta, polar, kMomento), "250321_143005_2.personal");
    EXPECT_EQ(PP::Gravar(pasta, polar, kMomento), "250321_143005_3.personal");
    const PP::Lista lista = PP::Carregar(pasta);
    // The unsuffixed file is listed first and the _2 file second; the polar flag reads back as
    // type "polar".
    ASSERT_EQ(lista.programas.size(), 3u);
    EXPECT_EQ(lista.programas[0].nome, "Glaucoma nasal");
    EXPECT_EQ(lista.programas[1].tipo, "polar");
    EXPECT_EQ(lista.programas[1].arquivoPontos, "250321_143005_2.pontos");
    EXPECT_TRUE(lista.ignorados.isEmpty());
}

TEST_F(PersonalTest, RefusesAProgramTheEngineCouldNotRunAndWritesNothing) {
    PP::Novo grande = Exemplo();
    // 250 extra points plus the 6 of the example make 256, one over the limit. x runs 20..59 and y
    // runs -20..-26, so every position differs and only the count is at fault.
    for (int i = 0; i < 250; ++i)
        grande.coordenadas << QString("%1%%2").arg(20 + i % 40).arg(-20 - i / 40);
    PP::Novo repetido = Exemplo();
    // Coordinate 2 becomes equal to coordinate 0.
    repetido.coordenadas[2] = "4%4";
    PP::Novo mesmoQuadrante = Exemplo();
    // Indices 0 and 2 are both in the upper right, so the four seeds do not cover one quadrant
    // each.
    mesmoQuadrante.iniciais = {0, 2, 3, 4};
    PP::Novo tres = Exemplo();
    tres.iniciais = {0, 1, 3};
    PP::Novo semNome = Exemplo();
    // A name of spaces only counts as no name.
    semNome.nome = "  ";
    PP::Novo duasLinhas = Exemplo();
    duasLinhas.descricao = "a\nb";
    PP::Novo anguloZero = Exemplo();
    // Accepted angles are 1 to 80, so 0 and 81 give the same message.
    anguloZero.anguloMax = 0;
    PP::Novo anguloGrande = Exemplo();
    anguloGrande.anguloMax = 81;
    const struct {
        const char* caso;
        PP::Novo programa;
        const char* mensagem;
    } casos[] = {
        {"256 points", grande, "o programa tem 256 pontos; o máximo é 255"},
        {"a position twice", repetido, "o ponto 4%4 aparece mais de uma vez"},
        {"two initial points upper right", mesmoQuadrante, "não são um por quadrante"},
        {"three initial points", tres, "são precisos quatro pontos iniciais"},
        {"no name", semNome, "Deve ser definido o nome do programa personalizado."},
        {"two lines", duasLinhas, "devem caber numa linha"},
        {"angle 0", anguloZero, "entre 1 e 80 graus"},
        {"angle 81", anguloGrande, "entre 1 e 80 graus"},
    };
    for (const auto& c : casos) {
        try {
            PP::Gravar(pasta, c.programa, kMomento);
            ADD_FAILURE() << c.caso << " was saved";
        } catch (const VzError& e) {
            // The expected texts contain accented Portuguese, so they are read as UTF-8 before the
            // substring check.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem)))
                << c.caso << ": " << qPrintable(e.message());
        }
        // Every refused case must leave the folder without any file.
        EXPECT_TRUE(arquivos().isEmpty()) << c.caso;
    }
}

// A file the chooser cannot run is left out with a note; one whose name has a second "." is
// no description file at all.
TEST_F(PersonalTest, TheListSkipsFaultyDescriptionsWithANote) {
    // Indices 0 to 3 are one point per quadrant, and index 4, (9,9), shares the upper right with
    // index 0. This is why f_quadrante (0,1,2,4) is refused and g_fora (index 5) names a point
    // that does not exist.
    const QString pontos = "4%4\r\n-4%4\r\n-4%-4\r\n4%-4\r\n9%9\r\n";
    const struct {
        const char* base;
        const char* descricao;
        const char* nota; // nullptr: listed
    } casos[] = {
        {"a_bom", "Bom\r\n\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n", nullptr},
        {"b_curto", "Curto\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n", "7 linhas em vez de 8"},
        {"c_longo", "Longo\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n4\r\n", "9 linhas"},
        {"d_angulo", "A\r\nx\r\nnenhum\r\ntrinta\r\n0\r\n1\r\n2\r\n3\r\n", "\"trinta\""},
        {"e_zero", "Z\r\nx\r\npolar\r\n0\r\n0\r\n1\r\n2\r\n3\r\n", "\"0\" não é um número inteiro"},
        {"f_quadrante", "Q\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n4\r\n", "um por quadrante"},
        {"g_fora", "F\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n5\r\n", "5 não existe"},
        {"h_ordem", "O\r\nx\r\nnenhum\r\n30\r\n1\r\n0\r\n2\r\n3\r\n", "ordem crescente"},
        {"i_letra", "L\r\nx\r\nnenhum\r\n30\r\n0\r\nA\r\n2\r\n3\r\n", "\"A\" não é"},
        {"j_semnome", "\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n", "não tem nome"},
    };
    for (const auto& c : casos) {
        escrever(QString(c.base) + ".personal", QString::fromUtf8(c.descricao));
        escrever(QString(c.base) + ".pontos", pontos);
    }
    // This description has no matching .pontos file.
    escrever("k_sempontos.personal", "S\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n");
    escrever("l_pontoruim.personal", "R\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n");
    // A comma inside a coordinate makes the points file unreadable, and the note quotes the bad
    // line.
    escrever("l_pontoruim.pontos", "4%4\r\n-4%4\r\n-4%-4\r\n4,5%-4\r\n");
    // The second "." means this file is not taken as a description, so it is neither listed nor
    // noted.
    escrever("m.v2.personal", "Versão\r\nx\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n");
    escrever("m.pontos", pontos);

    const PP::Lista lista = PP::Carregar(pasta);
    ASSERT_EQ(lista.programas.size(), 1u);
    EXPECT_EQ(lista.programas[0].nome, "Bom");
    // An empty second line reads as an empty description, while an empty first line (j_semnome) is
    // refused.
    EXPECT_EQ(lista.programas[0].descricao, "");
    // The 9 faulty descriptions plus k_sempontos and l_pontoruim make 11; m.v2 adds none.
    ASSERT_EQ(lista.ignorados.size(), 11) << qPrintable(lista.ignorados.join('\n'));
    // The notes come in file-name order, which matches the order of casos a to j, so i walks them
    // in step; k and l follow at 9 and 10.
    int i = 0;
    for (const auto& c : casos) {
        if (!c.nota)
            continue;
        const QString& nota = lista.ignorados[i++];
        EXPECT_TRUE(nota.startsWith(QString(c.base) + ".personal: ")) << qPrintable(nota);
        EXPECT_TRUE(nota.contains(QString::fromUtf8(c.nota))) << qPrintable(nota);
    }
    EXPECT_TRUE(lista.ignorados[9].contains("falta o arquivo de pontos k_sempontos.pontos"));
    EXPECT_TRUE(lista.ignorados[10].contains("\"4,5%-4\""));
}

// Found by its name or its file's base name, as the command line names it.
TEST_F(PersonalTest, FoundByNameOrBaseName) {
    PP::Gravar(pasta, Exemplo(), kMomento);
    PP::Novo outro = Exemplo();
    outro.nome = "Outro";
    // Saved one second later, so its base name ends in 143006.
    PP::Gravar(pasta, outro, kMomento.addSecs(1));
    EXPECT_EQ(PP::Procurar(pasta, "Outro").arquivoPontos, "250321_143006.pontos");
    EXPECT_EQ(PP::Procurar(pasta, "250321_143005").nome, "Glaucoma nasal");
    EXPECT_THROW(PP::Procurar(pasta, "Nenhum"), PP::ProgramaNaoEncontrado);
    // A third save reuses the name "Outro". Procurar then refuses the name and lists both base
    // names, comma-separated, in its message.
    PP::Gravar(pasta, outro, kMomento.addSecs(2));
    try {
        PP::Procurar(pasta, "Outro");
        ADD_FAILURE() << "an ambiguous name was taken";
    } catch (const VzError& e) {
        EXPECT_TRUE(e.message().contains("250321_143006, 250321_143007"))
            << qPrintable(e.message());
    }
}

// The engine runs the chosen program: its points from its file, its initial points as seeds.
TEST_F(PersonalTest, TheSelectionIsWhatTheEngineLoads) {
    PP::Gravar(pasta, Exemplo(), kMomento);
    TEstadoExame state;
    state.exame.estrategia = "Limiar Completo";
    // The last argument is stored as indicePersonalizado. The range comes from the saved angle,
    // and the seeds are the sorted initial indices.
    PP::Selecionar(state, PP::Ler(pasta, "250321_143005.personal"), 2);
    EXPECT_EQ(state.arquivoPersonalizado, "250321_143005.pontos");
    EXPECT_EQ(state.faixaPersonalizado, 30);
    EXPECT_EQ(state.indicePersonalizado, 2);
    EXPECT_EQ(state.sementesPersonalizado, (std::array<int, 4>{0, 1, 3, 4}));
    const TBIniSettings settings = CalibrationSettings("0");
    // With kPersonalizado the engine takes its points from the .pontos file named by Selecionar,
    // in saved order.
    LoadTestProgram(state, settings, kPersonalizado, 0, "Limiar Completo");
    ASSERT_EQ(state.numPontos, 6);
    const QPoint esperados[] = {{4, 4}, {-4, 4}, {10, 4}, {-4, -4}, {4, -4}, {0, -10}};
    const std::vector<QPoint> lidos =
        ReadGridCoordinates(ReadProgramFile(ProgramFilePath(state, kPersonalizado, 0)));
    EXPECT_EQ(lidos, std::vector<QPoint>(std::begin(esperados), std::end(esperados)));
}

TEST_F(PersonalTest, AFastStrategyStartsOnlyFromAnExamOfTheSamePoints) {
    const std::vector<QPoint> pontos = {{4, 4}, {-4, 4}, {-4, -4}, {4, -4}};
    // A previous exam's lines must name the same positions, in the same order, as the program's
    // points; fields after x%y, such as the extra 29, do not matter.
    EXPECT_NO_THROW(
        PP::ConferirExameAnterior({"4%4%30", "-4%4%28%29", "-4%-4%27", "4%-4%0"}, pontos));
    // One line short, or two lines swapped, is refused.
    EXPECT_THROW(PP::ConferirExameAnterior({"4%4%30", "-4%4%28", "-4%-4%27"}, pontos), VzError);
    EXPECT_THROW(PP::ConferirExameAnterior({"4%4%30", "-4%4%28", "4%-4%0", "-4%-4%27"}, pontos),
                 VzError);
}
