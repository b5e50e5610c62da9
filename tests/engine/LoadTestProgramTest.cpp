/*
 * Checks LoadTestProgram, which fills a TEstadoExame with the points of a program file or of an
 * earlier exam, together with the program-name helpers and NormalizeDecimal. Each loader test
 * writes its own files into an otherwise empty temporary home, then loads with a program constant,
 * an eye flag and a strategy name. The assertions cover motors, quadrants, zones and start levels
 * per point, and the blind spot and bounds a strategy sets. They also check that a failed load
 * throws and leaves the points already loaded in place.
 */
#include "EngineFixtures.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/FieldToMotors.h"
#include "engine/UFuncoes.h"
#include "exam/Vocabulario.h"
#include "settings/SettingsRange.h"

#include <gtest/gtest.h>

namespace {

// A home whose program files the test writes; calibration all zero, start level 25.
struct LoaderFixture : ::testing::Test {
    // An empty home has no program files, so any file a test does not write is missing; the Macula
    // case below relies on that.
    TempHome home{TempHome::Contents::Empty};
    TBIniSettings settings = CalibrationSettings("0");
    TEstadoExame state;

    // Files go under Programas/, where LoadTestProgram looks for them by program and eye.
    void program(const QString& file, const QString& text) {
        home.writeFile("Programas/" + file, text);
    }
};

} // namespace

// Even with '.' as the separator the loader reads "-3,5" as -3.5, as the motors matching
// FieldToMotors at (-3.5, 2.5) show. The quadrant list records how points on the axes are counted:
// (0, 9) and (9, 0) both fall in quadrant 4, (-27, 3) in 1 and (-9, -9) in 3.
TEST_F(LoaderFixture, ReadsPointsWithEitherSeparator) {
    DecimalSeparatorScope point('.');
    program("C30.txt", "-3,5%2.5\n0%9\n9%0\n-27%3\n-9%-9\n");
    state.exame.estrategia = "Limiar Completo";
    LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
    ASSERT_EQ(state.numPontos, 5);
    ASSERT_EQ(state.pontos.size(), 5u);
    ASSERT_EQ(state.ordem.size(), 5u);
    const MotorValues m = FieldToMotors(settings, CoordinateMode::Exam, -3.5, 2.5);
    EXPECT_EQ(state.pontos[0].motorH, m.motorH);
    EXPECT_EQ(state.pontos[0].motorV, m.motorV);
    const int quadrants[] = {1, 4, 4, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(state.pontos[i].quadrante, quadrants[i]) << i;
        // Every point starts at the fixture's level 25, with status "-" and primeira 0 under this
        // strategy.
        EXPECT_EQ(state.pontos[i].nivel, 25) << i;
        EXPECT_EQ(state.pontos[i].status, "-") << i;
        EXPECT_EQ(state.pontos[i].primeira, 0) << i;
    }
}

// One state is loaded three times, and each load must replace the whole point array rather than
// append to it. Zones depend on the program: (9, -9) is zone 1 in Central 30 while (9, 3) is zone
// 2 in Central 24, and every Central 10 point is zone 1.
TEST_F(LoaderFixture, ZonesOfTheCentralPrograms) {
    program("C30.txt", "9%-9\n15%3\n27%3\n-10%10\n-20%11\n");
    program("C24OD.txt", "8%8\n9%3\n-15%15\n21%3\n");
    program("C10.txt", "9%9\n-9%-9\n");
    state.exame.estrategia = "Limiar Completo";
    const struct {
        int programa;
        std::vector<int> zones;
    } cases[] = {{kCentral30, {1, 2, 3, 1, 2}}, {kCentral24, {1, 2, 2, 3}}, {kCentral10, {1, 1}}};
    for (const auto& c : cases) {
        LoadTestProgram(state, settings, c.programa, 0, "Limiar Completo");
        ASSERT_EQ(state.pontos.size(), c.zones.size());
        for (size_t i = 0; i < c.zones.size(); ++i)
            EXPECT_EQ(state.pontos[i].zona, c.zones[i]) << c.programa << " point " << i;
    }
}

// No program file is written: for these strategies the single point comes from pontosAnteriores.
// The level is read from the third field and lowered by the strategy. LimiarRapido2 lowers it by 2
// (30 to 28, 4 to 2, yet 3 stays 3). Limiar Rápido lowers it by 4 (30 to 26, 28 to 24 with the 31
// unused, 0 stays 0).
TEST_F(LoaderFixture, StartLevelsFromAnEarlierExam) {
    const struct {
        const char* estrategia;
        const char* line;
        int nivel;
        int primeira;
        const char* status;
    } cases[] = {
        {"LimiarRapido2", "3%3%30", 28, 1, ""},     {"LimiarRapido2", "3%3%3", 3, 1, ""},
        {"LimiarRapido2", "3%3%4", 2, 1, ""},       {"Limiar Rápido", "3%3%30", 26, 0, "-"},
        {"Limiar Rápido", "3%3%28%31", 24, 0, "-"}, {"Limiar Rápido", "3%3%0", 0, 0, "-"},
    };
    for (const auto& c : cases) {
        state.exame.estrategia = QString::fromUtf8(c.estrategia);
        state.exame.pontosAnteriores = QStringList{c.line};
        LoadTestProgram(state, settings, kCentral30, 0, state.exame.estrategia);
        ASSERT_EQ(state.numPontos, 1);
        EXPECT_EQ(state.pontos[0].nivel, c.nivel) << c.estrategia << " " << c.line;
        EXPECT_EQ(state.pontos[0].primeira, c.primeira) << c.estrategia;
        EXPECT_EQ(state.pontos[0].status, c.status) << c.estrategia;
    }
}

// Strategy and eye set the rest: step3 gives primeira 1 and an empty status, while BuscaB keeps
// "-". Eye 1 saves the blind spot at (-15.5, -1.5) and eye 0 at (15.5, -1.5), and manchaCega holds
// the motors FieldToMotors gives for the saved point.
TEST_F(LoaderFixture, StrategyMarksBoundsAndBlindSpot) {
    program("C30.txt", "3%3\n");
    state.exame.estrategia = "step3";
    LoadTestProgram(state, settings, kCentral30, 1, "step3");
    EXPECT_EQ(state.pontos[0].primeira, 1);
    EXPECT_EQ(state.pontos[0].status, "");
    EXPECT_EQ(state.manchaCegaSalva, (std::array<double, 3>{-15.5, -1.5, 0}));
    const MotorValues left = FieldToMotors(settings, CoordinateMode::Exam, -15.5, -1.5);
    EXPECT_EQ(state.manchaCega,
              (std::array<double, 3>{double(left.motorH), double(left.motorV), double(left.foco)}));
    EXPECT_EQ(state.limiteSuperior[0], 0);

    // BuscaB fills the threshold bounds, with limiteSuperior[100] at 40 and limiteInferior[0] at
    // 0, whereas after step3 limiteSuperior[0] is 0.
    state.exame.estrategia = "BuscaB";
    LoadTestProgram(state, settings, kCentral30, 0, "BuscaB");
    EXPECT_EQ(state.manchaCegaSalva, (std::array<double, 3>{15.5, -1.5, 0}));
    EXPECT_EQ(state.limiteSuperior[100], 40);
    EXPECT_EQ(state.limiteInferior[0], 0);
    EXPECT_EQ(state.pontos[0].status, "-");
}

// A good two-point load comes first so that each failure can be shown to leave those points in
// place. Bad numbers throw ConvertError, a missing file throws FileError, and an unusable
// LimiarInicial throws SettingsError.
TEST_F(LoaderFixture, BadInputStopsTheLoadAndChangesNothing) {
    DecimalSeparatorScope point('.');
    program("C30.txt", "3%3\n9%9\n");
    state.exame.estrategia = "Limiar Completo";
    LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
    // Only its size is compared below, along with numPontos staying at 2.
    const TArrayOfTMatExame loaded = state.pontos;

    const struct {
        const char* file;
        const char* text;
        QString message;
    } cases[] = {
        {"C30.txt", "3%3\na%3\n", "'a' is not a valid floating point value"},
        {"C30.txt", "3%1.000,5\n", "'1.000,5' is not a valid floating point value"},
        {"C30.txt", "3%3%x7\n", "'x7' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The first two fields are read as floating point and the third as an integer, so each
        // message names the kind expected and quotes the exact text.
        program(c.file, c.text);
        try {
            LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
            ADD_FAILURE() << c.text;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(state.pontos.size(), loaded.size());
        EXPECT_EQ(state.numPontos, 2);
    }

    try {
        // Macula.txt was never written, so the FileError carries its full path in the home.
        LoadTestProgram(state, settings, kMacula, 0, "Limiar Completo");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + home.file("Programas/Macula.txt"));
    }
    EXPECT_EQ(state.numPontos, 2);

    // A start level the settings give must be one the instrument has: 128 would wrap round
    // to -128 in the point's level.
    const struct {
        const char* limiarInicial;
        const char* why;
    } starts[] = {
        {"error", "a chave não existe; deve ser um número inteiro de 0 a 50."},
        {"x", "\"x\" não é um número inteiro de 0 a 50."},
        {"128", "128 está fora do intervalo aceito, de 0 a 50."},
        {"-1", "-1 está fora do intervalo aceito, de 0 a 50."},
    };
    program("C30.txt", "3%3\n");
    for (const auto& c : starts) {
        // Each case changes a copy, so the fixture's settings keep their valid start level for the
        // cases after it.
        TBIniSettings badStart = settings;
        badStart.Set(TBIniSettings::LimiarInicial, c.limiarInicial);
        try {
            LoadTestProgram(state, badStart, kCentral30, 0, "Limiar Completo");
            ADD_FAILURE() << c.limiarInicial;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.message(), QString("VZ800.ini, seção [DEFAULTS], chave LimiarInicial: ") +
                                       QString::fromUtf8(c.why));
        }
        EXPECT_EQ(state.numPontos, 2) << c.limiarInicial;
    }
    // Every line brings its own start level: the setting is not needed.
    TBIniSettings noStart = settings;
    // LimiarInicial is unusable here, yet the load succeeds: the only point takes its level from
    // the earlier exam, 30 lowered to 26.
    noStart.Set(TBIniSettings::LimiarInicial, "error");
    program("C30.txt", "3%3%30\n");
    state.exame.estrategia = "Limiar Rápido";
    state.exame.pontosAnteriores = QStringList{"3%3%30"};
    LoadTestProgram(state, noStart, kCentral30, 0, "Limiar Rápido");
    EXPECT_EQ(state.pontos[0].nivel, 26);
}

// A program with no point would start a run that waits for ever for its first answer.
TEST_F(LoaderFixture, AnEmptyProgramIsRefused) {
    // A two-point load comes first, so a refused program can be seen to leave both points.
    program("C30.txt", "3%3\n9%9\n");
    state.exame.estrategia = "Limiar Completo";
    LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
    // Blank lines, including a CR LF line ending, count as no point, and the message names the
    // file.
    for (const char* text : {"", "\n\n", "\r\n"}) {
        program("C30.txt", text);
        try {
            LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
            ADD_FAILURE() << "empty program loaded";
        } catch (const VzError& e) {
            EXPECT_EQ(e.message(), "O programa de teste " + home.file("Programas/C30.txt") +
                                       " não tem nenhum ponto.");
        }
        EXPECT_EQ(state.pontos.size(), 2u);
    }
    // LimiarRapido2 with an empty pontosAnteriores is refused too and also keeps the two points.
    state.exame.estrategia = "LimiarRapido2";
    state.exame.pontosAnteriores = QStringList{};
    EXPECT_THROW(LoadTestProgram(state, settings, kCentral30, 0, "LimiarRapido2"), VzError);
    EXPECT_EQ(state.pontos.size(), 2u);
}

// ProgramIndexFromName and ProgramIndexForMaps agree for the first programs and for Personalizado.
// The accented peripheral name, "Limiar Foveal" and an empty name give 5 from the name but 4 for
// maps, and only the unaccented "Periferico" gives 4 from the name.
TEST(ProgramNames, MappingsBetweenTextsIndicesAndFiles) {
    const struct {
        QString name;
        int fromName;
        int forMaps;
    } cases[] = {
        {"Central 30º", 0, 0},
        {"Central 24º", 1, 1},
        {"Central 10º", 2, 2},
        {"Mácula", 3, 3},
        {"Periferico 30-60º", 4, 4},
        {"Personalizado", 6, 6},
        {"Periférico 30-60º", 5, 4},
        {"Limiar Foveal", 5, 4},
        {"", 5, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramIndexFromName(c.name), c.fromName) << c.name.toStdString();
        EXPECT_EQ(ProgramIndexForMaps(c.name), c.forMaps) << c.name.toStdString();
    }
    // Names round-trip for these indices; index 5 is left out because its name, "Limiar Foveal",
    // is also what an index with no name of its own, such as 9, gets.
    for (int i : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(ProgramIndexFromName(ProgramNameFromIndex(i)), i);
    EXPECT_EQ(ProgramNameFromIndex(5), "Limiar Foveal");
    EXPECT_EQ(ProgramNameFromIndex(9), "Limiar Foveal");
    // Central 24 has one file per eye; an index with no program, such as 7, gives an empty file
    // name.
    EXPECT_EQ(ProgramFileName(kCentral24, 0), "C24OD.txt");
    EXPECT_EQ(ProgramFileName(kCentral24, 1), "C24OS.txt");
    EXPECT_EQ(ProgramFileName(7, 0), "");
    TEstadoExame st;
    st.arquivoPersonalizado = "glaucoma.pontos";
    // Personalizado takes its file name from the state and places it under the Personalizado
    // folder.
    EXPECT_EQ(ProgramFileName(st, kPersonalizado, 0), "Personalizado/glaucoma.pontos");
    // Flag 0 names the right eye and 3 the left, while the left eye's name maps back to 1.
    EXPECT_EQ(EyeNameFromFlag(0), "Olho Direito");
    EXPECT_EQ(EyeNameFromFlag(3), "Olho Esquerdo");
    EXPECT_EQ(EyeFlagFromName("Olho Direito"), 0);
    EXPECT_EQ(EyeFlagFromName("Olho Esquerdo"), 1);
    // The strategy list holds six entries, and the program list puts Mácula at 3, matching its
    // index above.
    EXPECT_EQ(ListaVocabulario(Vocabulario::Estrategia).size(), 6);
    EXPECT_EQ(ListaVocabulario(Vocabulario::Programa).at(3), "Mácula");
}

// An empty text normalises to "0", and a comma becomes the '.' that the scope sets.
TEST(NormalizeDecimal, EmptyBecomesZero) {
    DecimalSeparatorScope point('.');
    EXPECT_EQ(NormalizeDecimal(""), "0");
    EXPECT_EQ(NormalizeDecimal("-3,5"), "-3.5");
}
