// vz800-cli analyse on the shipped norms: the published dataset's own normal field comes out
// normal, a defect comes out as one, and a bad request is refused with a clear message.
#include "CliProcess.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "exam/ProgramFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// Reads the file as UTF-8 text split on newlines with empty lines dropped; if it cannot be opened
// the test records a failure and carries on with an empty list.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// One column of a comma-separated file of the dataset, per row key (first column).
std::map<QString, QString> datasetColumn(const QString& file, const QString& column) {
    // Only the header's quotes are stripped. Rows are keyed "x%y" from the x_deg and y_deg columns
    // when the header has x_deg, else by the first field; a column the header lacks gives index
    // -1, and QStringList::value then yields an empty string for every row.
    const QStringList lines = readLines(QStringLiteral(VZ800_TOOLS_DIR "/normative/") + file);
    const QStringList header = QString(lines.value(0)).remove('"').split(',');
    const qsizetype keyX = header.indexOf("x_deg"), keyY = header.indexOf("y_deg");
    const qsizetype wanted = header.indexOf(column);
    std::map<QString, QString> out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(',');
        const QString key = keyX >= 0 ? f.value(keyX) + '%' + f.value(keyY) : f.value(0);
        // A repeated key keeps the last row's value.
        out[key] = f.value(wanted);
    }
    return out;
}

std::vector<QPoint> grid(const QString& file) {
    // Point coordinates of a shipped program file, in the order the program lists them; the point
    // lists below must follow that order.
    return ReadGridCoordinates(
        ReadProgramFile(QStringLiteral(VZ800_DATA_DIR "/Programas/") + file));
}

QJsonObject json(const CliResult& r) {
    // A non-zero exit fails the test and prints the tool's stderr; output that is not a JSON
    // object parses to an empty object, so later checks compare against default values.
    EXPECT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

class AnalyseTest : public ::testing::Test {
protected:
    // The command line works on the file while this test holds no connection to it.
    AnalyseTest() { db.DataModule().DisconnectDatabase(); }

    // Overwrites pontos.txt in the database's home directory with CRLF-terminated lines, then runs
    // the tool there on VZ800.FDB with the given options after the fixed ones.
    CliResult analyse(const QStringList& points, const QStringList& options) {
        db.Home().writeFile("pontos.txt", points.join("\r\n") + "\r\n");
        return Cli(db.Home().path(),
                   QStringList{"analyse", "--db", "VZ800.FDB", "--points", "pontos.txt"} + options);
    }

    // Declared before the database, so it is built first and destroyed last.
    ScriptedMessageService messages;
    TempDatabase db;
};

} // namespace

TEST_F(AnalyseTest, TheDatasetsAgeNormalFieldIsNormal) {
    // The dataset's mean field at 50, as a Central 24 exam records it (whole dB; the unseen
    // blind spot 0), must give MD and PSD within the dataset's own 5-95 % range of normals with
    // either normative set, and no point outside normal limits at p < 1 %.
    const auto mean50 = datasetColumn("sunyiu_24d2_pointwise_normals.csv", "mean_age50_dB");
    // Both limit columns come from the same file and are read by their row keys "0.05" and "0.95",
    // the quantiles of normal fields.
    const auto tmd = datasetColumn("sunyiu_24d2_pointwise_normals_global_limits.csv", "tmd");
    const auto psd = datasetColumn("sunyiu_24d2_pointwise_normals_global_limits.csv", "psd");
    for (const char* eye : {"Olho Direito", "Olho Esquerdo"}) {
        const bool left = QString(eye) == "Olho Esquerdo";
        QStringList points;
        // Each point of the program's own grid looks up its value by coordinates, so the dataset
        // may list points in any order.
        for (const QPoint& p : grid(left ? "C24OS.txt" : "C24OD.txt")) {
            // The dataset is in right-eye orientation.
            const QString value =
                mean50.at(QString::number(left ? -p.x() : p.x()) + '%' + QString::number(p.y()));
            // Other means are rounded to whole dB, half away from zero, so 27.5 becomes 28 and
            // -0.5 becomes -1.
            const long t1 = value == "NA" ? 0 : std::lround(value.toDouble());
            points << QString::number(p.x()) + '%' + QString::number(p.y()) + '%' +
                          QString::number(t1);
        }
        // Selectors "0" and "1" run the same field against each normative set.
        for (const char* selector : {"0", "1"}) {
            const QJsonObject o =
                json(analyse(points, {"--age", "50", "--program", "Central 24º", "--eye", eye,
                                      "--strategy", "Limiar Completo", "--fluctuation", "Desligado",
                                      "--selector", selector, "--json"}));
            const QString where = QString("%1 set %2").arg(eye, selector);
            EXPECT_GE(o["md"].toDouble(), tmd.at("0.05").toDouble()) << where.toStdString();
            EXPECT_LE(o["md"].toDouble(), tmd.at("0.95").toDouble()) << where.toStdString();
            EXPECT_GE(o["psd"].toDouble(), 0.0);
            EXPECT_LE(o["psd"].toDouble(), psd.at("0.05").toDouble()) << where.toStdString();
            // With fluctuation off and one determination per point, SF comes out as -1, the same
            // value the tool prints for an index it does not compute.
            EXPECT_EQ(o["sf"].toDouble(), -1.0);
            for (const char* key : {"total_probability", "pattern_probability"}) {
                const QJsonArray classes = o[key].toArray();
                ASSERT_EQ(classes.size(), 54) << key;
                int blind = 0;
                // A null class marks a point with no classification; exactly two, the blind spot,
                // are allowed per map.
                for (const QJsonValue& c : classes) {
                    if (c.isNull())
                        ++blind;
                    else
                        EXPECT_GE(c.toDouble(), 2.0) << key << " " << where.toStdString();
                }
                EXPECT_EQ(blind, 2) << key;
            }
        }
    }
}

TEST_F(AnalyseTest, ADefectShowsInTheDeviationsAndItsClasses) {
    // The shipped second-set normals at 65 as a right-eye Central 30 exam, with a 12 dB deep
    // superior arcuate defect on four points and two retested points.
    QStringList row;
    // Keeps the last line for age 65; with six fields in the header's layout, field 4 holds the
    // second set's normals.
    for (const QString& line : readLines(QStringLiteral(VZ800_DATA_DIR "/schema/normalref.csv")))
        if (line.startsWith("65;"))
            row = line.split(';');
    ASSERT_EQ(row.size(), 6);
    const QStringList normals = row[4].split(' ');
    const std::vector<QPoint> c30 = grid("C30.txt");
    const QList<int> defect = {12, 13, 20, 21};
    QStringList points;
    for (int i = 0; i < 76; ++i) {
        // Four points sit 12 dB below normal; the rest equal their normal, so their total
        // deviation is 0.
        const int t1 = normals[i].toInt() - (defect.contains(i) ? 12 : 0);
        QString line = QString::number(c30[i].x()) + '%' + QString::number(c30[i].y()) + '%' +
                       QString::number(t1);
        // Points 40 and 60 get a second determination 2 dB above the first; with fluctuation on
        // these give SF above 0, while total deviation still takes the first value.
        if (i == 40 || i == 60)
            line += '%' + QString::number(t1 + 2);
        points << line;
    }
    const QJsonObject o = json(
        analyse(points, {"--age", "65", "--program", "Central 30º", "--eye", "Olho Direito",
                         "--strategy", "Limiar Completo", "--fluctuation", "Ligado", "--json"}));
    EXPECT_LT(o["md"].toDouble(), -0.3);
    EXPECT_GT(o["psd"].toDouble(), 1.0);
    EXPECT_GT(o["sf"].toDouble(), 0.0);
    EXPECT_GE(o["cpsd"].toDouble(), 0.0);
    const QJsonArray total = o["total_deviation"].toArray();
    const QJsonArray totalClass = o["total_probability"].toArray();
    const QJsonArray patternClass = o["pattern_probability"].toArray();
    ASSERT_EQ(total.size(), 76);
    for (int i = 0; i < 76; ++i) {
        if (defect.contains(i)) {
            // Normal minus 12, less the normal, gives exactly -12, written after the point's own
            // x%y.
            EXPECT_EQ(total[i].toString(), points[i].section('%', 0, 1) + "%-12");
            EXPECT_EQ(totalClass[i].toDouble(), 0.5) << i;
            EXPECT_LE(patternClass[i].toDouble(), 1.0) << i;
        } else if (i == 35 || i == 45) {
            EXPECT_TRUE(totalClass[i].isNull()) << i;
        } else {
            // A total deviation of 0 against the shipped normals lands in class 6.0.
            EXPECT_EQ(totalClass[i].toDouble(), 6.0) << i;
        }
    }
}

TEST_F(AnalyseTest, AnArcuateDefectShowsInBothProbabilityMapsWhateverTheHealthyValues) {
    // Central 30, right eye, age 60, the default (second) normative set: healthy points whose
    // total deviations take only five values (+1 .. -3 in turn), and a superior nasal arcuate
    // scotoma of five points at -10 dB and three at -20 dB. By hand: the ranking set holds at
    // least seven healthy points at +1, so the general height is +1 and every pattern deviation
    // is its total deviation less 1.
    QStringList row;
    for (const QString& line : readLines(QStringLiteral(VZ800_DATA_DIR "/schema/normalref.csv")))
        if (line.startsWith("60;"))
            row = line.split(';');
    ASSERT_EQ(row.size(), 6);
    const QStringList normals = row[4].split(' ');
    const std::vector<QPoint> c30 = grid("C30.txt");
    const std::map<int, int> defect = {{11, -10}, {12, -10}, {13, -10}, {19, -10},
                                       {20, -10}, {5, -20},  {6, -20},  {21, -20}};
    std::vector<int> td(76);
    QStringList points;
    for (int i = 0; i < 76; ++i) {
        // Healthy deviations cycle with the index: i = 7 gives 1 - 2 = -1, i = 10 gives +1; defect
        // points take their mapped value.
        td[i] = defect.count(i) ? defect.at(i) : 1 - i % 5;
        // The threshold is normal plus deviation, so the expected total deviation is td[i] itself.
        points << QString::number(c30[i].x()) + '%' + QString::number(c30[i].y()) + '%' +
                      QString::number(normals[i].toInt() + td[i]);
    }
    const QJsonObject o = json(
        analyse(points, {"--age", "60", "--program", "Central 30º", "--eye", "Olho Direito",
                         "--strategy", "Limiar Completo", "--fluctuation", "Desligado", "--json"}));
    const QJsonArray total = o["total_deviation"].toArray();
    const QJsonArray pattern = o["pattern_deviation"].toArray();
    const QJsonArray totalClass = o["total_probability"].toArray();
    const QJsonArray patternClass = o["pattern_probability"].toArray();
    ASSERT_EQ(pattern.size(), 76);
    for (int i = 0; i < 76; ++i) {
        if (i == 35 || i == 45)
            continue; // the blind spot
        EXPECT_EQ(total[i].toString().section('%', 2).toInt(), td[i]) << i;
        // A general height of +1 makes each pattern deviation td[i] - 1, so a -20 point gives -21.
        EXPECT_EQ(pattern[i].toString().section('%', 2).toInt(), td[i] - 1) << i;
        if (defect.count(i)) {
            EXPECT_LT(totalClass[i].toDouble(), 6.0) << "total, point " << i;
            EXPECT_LT(patternClass[i].toDouble(), 6.0) << "pattern, point " << i;
            // The -20 points must reach the lowest class, 0.5, in both maps; the -10 points only
            // need to fall below 6.0.
            if (defect.at(i) == -20) {
                EXPECT_EQ(totalClass[i].toDouble(), 0.5) << i;
                EXPECT_EQ(patternClass[i].toDouble(), 0.5) << i;
            }
        }
    }
}

namespace {

// A list over a shipped program: every position with the value 30, one line changed.
QStringList listOver(const QString& file, int changed = -1, const QString& line = {}) {
    // Every position of the program with threshold 30, in program order; a non-negative index
    // replaces that one line.
    QStringList points;
    for (const QPoint& p : grid(file))
        points << QString::number(p.x()) + '%' + QString::number(p.y()) + "%30";
    if (changed >= 0)
        points[changed] = line;
    return points;
}

// Age 60 and fluctuation off; the age case turns "60" into "600" with replaceInStrings, which
// touches only the age entry since no other entry contains "60".
QStringList options(const QString& program, const QString& eye = "Olho Direito",
                    const QString& strategy = "Limiar Completo") {
    return {"--age", "60",         "--program", program,         "--eye",
            eye,     "--strategy", strategy,    "--fluctuation", "Desligado"};
}

} // namespace

TEST_F(AnalyseTest, RefusesWhatItCannotAnalyse) {
    const QStringList c10 = listOver("C10.txt");
    QStringList shifted; // every x moved by one degree
    for (const QPoint& p : grid("C30.txt"))
        shifted << QString::number(p.x() + 1) + '%' + QString::number(p.y()) + "%30";
    // 76 copies of one line: the first already misses the program's first position.
    const QStringList copies(76, "3%3%30");
    // 204 characters; the expected message quotes only the first 80, "3%3%" and 76 nines, then
    // "...".
    const QString longLine = QString("3%3%") + QString(200, '9');
    struct Case {
        QStringList points;
        QStringList options;
        int status;
        QString message;
    };
    // Bad options end with status 2 and name the option; bad point lists end with status 1 and
    // name the line, counting from 1.
    const QList<Case> cases = {
        {c10, options("Central 10º", "direito"), 2, "--eye"},
        {c10, QStringList(options("Central 10º")).replaceInStrings("60", "600"), 2, "--age"},
        {c10, options("Central 30"), 2, "--program"},
        {c10, options("Central 10º", "Olho Direito", "x"), 2, "--strategy desconhecida: x"},
        {c10, options("Central 10º") + QStringList{"--selector", "2"}, 2, "--selector"},
        // The left eye's Central 24 given as a right eye's.
        {listOver("C24OS.txt"), options("Central 24º"), 1,
         "Linha 19 da lista de pontos: a posição (-21, 3) não é a do 19º ponto do programa "
         "Central 24º, (-27, 3)"},
        {c10.mid(1), options("Central 10º"), 1, "o programa Central 10º tem"},
        {shifted, options("Central 30º"), 1,
         "Linha 1 da lista de pontos: a posição (-8, 27) não é a do 1º ponto do programa "
         "Central 30º, (-9, 27)"},
        {copies, options("Central 30º"), 1, "Linha 1 da lista de pontos: a posição (3, 3)"},
        {listOver("Macula.txt", 2, "0%0%30"), options("Mácula"), 1, "Linha 3 da lista de pontos"},
        {listOver("C3060.txt", 5, "1%1%30"), options("Periferico 30-60º"), 1,
         "Linha 6 da lista de pontos"},
        {listOver("C10.txt", 3, ""), options("Central 10º"), 1,
         "Linha 4 da lista de pontos: \"\" não é uma linha x%y%limiar"},
        {listOver("C30.txt", 9, "15%21%61"), options("Central 30º"), 1,
         "Linha 10 da lista de pontos: o valor 61 está fora de -1 a 60 dB"},
        {listOver("C30.txt", 0, "-9%27%-2"), options("Central 30º"), 1, "o valor -2 está fora"},
        {listOver("C30.txt", 0, "-9%27%30%70"), options("Central 30º"), 1, "o valor 70 está fora"},
        {listOver("C30.txt", 0, "-9%27%30%30%30%30"), options("Central 30º"), 1,
         "não é uma linha x%y%limiar"},
        {listOver("C10.txt", 1, "3%3"), options("Central 10º"), 1,
         "Linha 2 da lista de pontos: \"3%3\" não é uma linha x%y%limiar"},
        {listOver("C10.txt", 1, longLine), options("Central 10º"), 1,
         "\"3%3%" + QString(76, '9') + "...\" não é uma linha"},
    };
    for (const Case& c : cases) {
        const CliResult r = analyse(c.points, c.options);
        EXPECT_EQ(r.status, c.status) << c.message.toStdString();
        // Every refusal prints exactly one stderr line, kept within 300 characters even for the
        // long input.
        ASSERT_EQ(r.errLines.size(), 1) << c.message.toStdString();
        EXPECT_TRUE(r.errLines[0].contains(c.message)) << r.errLines[0].toStdString();
        EXPECT_LE(r.errLines[0].size(), 300) << "the input is quoted whole";
    }

    // A program without norms is analysed to "not computed", with no deviation lists.
    const CliResult plain = analyse(c10, options("Central 10º"));
    // Without --json the indices print as tab-separated text, each -1.00 since Central 10 has no
    // norms.
    ASSERT_EQ(plain.status, 0) << plain.errLines.join('\n').toStdString();
    EXPECT_EQ(plain.out, "MD\t-1.00\nPSD\t-1.00\nSF\t-1.00\nCPSD\t-1.00\n");
}
