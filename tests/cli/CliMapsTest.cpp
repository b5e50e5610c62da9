// vz800-cli maps: every map of a stored exam written as the viewer and the report paint it.
#include "CliProcess.h"
#include "ClinicalFields.h"
#include "QtPrinters.h"
#include "StoredExamFixture.h"
#include "maps/TBMapNumerico.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Result {
    int status = -1;
    QStringList outLines;
    QStringList errLines;
};

Result RunCli(const QString& home, const QStringList& arguments) {
    const CliResult r = Cli(home, arguments);
    return {r.status, r.out.split('\n', Qt::SkipEmptyParts), r.errLines};
}

class CliMapsTest : public StoredExamFixture {
protected:
    CliMapsTest() : StoredExamFixture("Maria") {}

    Result Maps(int id, QStringList extra = {}) {
        return RunCli(db.Home().path(), QStringList{"maps", "--db", "VZ800.FDB", "--exam",
                                                    QString::number(id), "--out", "mapas"} +
                                            extra);
    }
    QString Out(const QString& name) { return db.Home().file("mapas/" + name); }
};

QStringList Names(const QStringList& paths) {
    QStringList names;
    for (const QString& p : paths)
        names << QFileInfo(p).fileName();
    return names;
}

} // namespace

TEST_F(CliMapsTest, StatisticalExamGetsEveryMap) {
    const QStringList points = ClinicalPointList(ClinicalField::Glaucoma, "C30.txt", false);
    const Result r = Maps(SaveExam("Central 30º", "Limiar Completo", "III", points));
    ASSERT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
    EXPECT_EQ(Names(r.outLines),
              (QStringList{"numerico.png", "pontos.png", "cinza.png", "colorido.png", "3d.png",
                           "desvio_total.png", "desvio_total_prob.png", "desvio_padrao_prob.png",
                           "desvio_padrao.png"}));
    for (const QString& name : Names(r.outLines)) {
        const QImage image(Out(name));
        const QSize expected = name.startsWith("desvio") ? QSize(380, 300) : QSize(480, 380);
        EXPECT_EQ(image.size(), expected) << name.toStdString();
    }
    // The numeric map is the viewer's, pixel for pixel.
    QImage viewer(480, 380, QImage::Format_RGB32);
    TBMapNumerico map;
    map.Setup(points, false, viewer, 1, Qt::white, Qt::black, 8, "Arial", "Limiar Completo", 0);
    map.DrawNumeric(false);
    EXPECT_EQ(QImage(Out("numerico.png")).convertToFormat(QImage::Format_RGB32), viewer);
    // The superior nasal defect is dark blue on the colour map, the inferior field normal.
    const QImage colour(Out("colorido.png"));
    EXPECT_LT(colour.pixelColor(240 - 100, 190 - 80).green(), 100);
    EXPECT_GT(colour.pixelColor(240, 190 + 100).green(), 150);
}

TEST_F(CliMapsTest, MapsFollowTheProgramAndStrategy) {
    const struct {
        const char* program;
        const char* strategy;
        const char* size;
        const char* file;
        QStringList maps;
    } cases[] = {
        {"Central 24º",
         "LimiarRapido2",
         "V",
         "C24OD.txt",
         {"numerico.png", "pontos.png", "cinza.png", "colorido.png", "3d.png"}},
        {"Central 10º",
         "Limiar Completo",
         "III",
         "C10.txt",
         {"numerico.png", "cinza.png", "colorido.png", "3d.png"}},
        {"Central 30º", "Screening", "III", "C30.txt", {"numerico.png"}},
    };
    for (const auto& c : cases) {
        const int id = SaveExam(QString::fromUtf8(c.program), c.strategy, c.size,
                                ClinicalPointList(ClinicalField::Normal, c.file, false));
        const Result r = Maps(id, {"--size", "400x300"});
        ASSERT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
        EXPECT_EQ(Names(r.outLines), c.maps) << c.program;
        EXPECT_EQ(QImage(Out("numerico.png")).size(), QSize(400, 300));
    }
}

TEST_F(CliMapsTest, FailuresAreOneLineAndAStatus) {
    const int id = SaveExam("Central 30º", "Limiar Completo", "III", {"3%3%31", "oops"});
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"--exam", "999"}, 1},
        {{"--size", "480"}, 2},
        {{"--size", "20x20"}, 2},
        // A point list the painters cannot read: the map is not reported as made.
        {{}, 1},
    };
    for (const auto& c : cases) {
        QStringList arguments{"maps", "--db", "VZ800.FDB", "--out", "mapas"};
        if (!c.arguments.contains("--exam"))
            arguments << "--exam" << QString::number(id);
        const Result r = RunCli(db.Home().path(), arguments + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.errLines.size(), 1) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(QDir(db.Home().file("mapas")).exists()) << "a failed command made its folder";
    }
}

TEST_F(CliMapsTest, AnExamNoRunCouldHaveStoredIsAMessageNotAMap) {
    const QStringList normal = ClinicalPointList(ClinicalField::Normal, "C30.txt", false);
    QStringList bright = normal;
    bright[20] = bright[20].section('%', 0, 1) + "%99";
    QStringList shifted;
    for (const QString& line : normal)
        shifted << QString::number(line.section('%', 0, 0).toInt() + 1) + '%' +
                       line.section('%', 1);
    const struct {
        const char* what;
        QStringList points;
        std::function<void(TValoresExame&)> change;
        QString message;
    } cases[] = {
        {"eye", normal, [](TValoresExame& v) { v.olho = "Olho Torto"; }, "Olho desconhecido"},
        {"age", normal, [](TValoresExame& v) { v.idade = -3; }, "Idade impossível: -3"},
        {"old age", normal, [](TValoresExame& v) { v.idade = 200; }, "Idade impossível: 200"},
        {"threshold", bright, nullptr, "Linha 21 da lista de pontos: o valor 99"},
        {"positions", shifted, nullptr, "Linha 1 da lista de pontos: a posição (-8, 27)"},
    };
    for (const auto& c : cases) {
        const int id = SaveExam("Central 30º", "Limiar Completo", "III", c.points, c.change);
        const Result r = Maps(id);
        EXPECT_EQ(r.status, 1) << c.what;
        ASSERT_EQ(r.errLines.size(), 1) << c.what;
        EXPECT_TRUE(r.errLines[0].contains(QString("O exame %1 não pode ser mapeado: ").arg(id)) &&
                    r.errLines[0].contains(c.message))
            << r.errLines[0].toStdString();
        EXPECT_FALSE(QDir(db.Home().file("mapas")).exists()) << c.what;
    }
}

TEST_F(CliMapsTest, AMapThatCannotBeWrittenLeavesNothingNewBehind) {
    const int id = SaveExam("Central 30º", "Limiar Completo", "III",
                            ClinicalPointList(ClinicalField::Glaucoma, "C30.txt", false));
    // A map of an earlier run, and a folder where the last map of this one should go.
    QDir().mkpath(Out("desvio_padrao.png"));
    db.Home().writeFile("mapas/numerico.png", "antigo");
    const Result r = Maps(id);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.errLines.size(), 1);
    EXPECT_TRUE(r.errLines[0].contains("desvio_padrao.png")) << r.errLines[0].toStdString();
    EXPECT_TRUE(r.outLines.isEmpty());
    EXPECT_EQ(QDir(db.Home().file("mapas"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"desvio_padrao.png", "numerico.png"}));
    EXPECT_EQ(db.Home().readBytes("mapas/numerico.png"), "antigo");

    // With the way clear the whole set is written, the earlier map replaced.
    QDir(Out("desvio_padrao.png")).removeRecursively();
    const Result again = Maps(id);
    ASSERT_EQ(again.status, 0) << again.errLines.join('\n').toStdString();
    EXPECT_EQ(again.outLines.size(), 9);
    EXPECT_EQ(QImage(Out("numerico.png")).size(), QSize(480, 380));
    EXPECT_EQ(QDir(db.Home().file("mapas")).entryList(QDir::Hidden | QDir::Files).size(), 9);
}
