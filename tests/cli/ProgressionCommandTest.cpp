// vz800-cli progression on the demonstration history: the glaucoma that deepens over its visits
// loses MD year by year; the stable normal fields show no significant trend.

#include "CliProcess.h"
#include "TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QJsonObject Progression(const QString& home, int patient, const char* eye, const char* program) {
    const CliResult r =
        Cli(home, {"progression", "--db", "demo.fdb", "--patient", QString::number(patient),
                   "--eye", eye, "--program", program, "--json"});
    EXPECT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

TEST(ProgressionCommand, DemonstrationGlaucomaAndNormalFields) {
    TempHome home(TempHome::Contents::Empty);
    const CliResult demo = Cli(home.path(), {"init-db", "demo.fdb", "--demo"});
    ASSERT_EQ(demo.status, 0) << demo.errLines.join('\n').toStdString();
    // paciente, ID, name, age, condition
    std::map<QString, int> patients;
    for (const QString& line : demo.out.split('\n').filter(QRegularExpression("^paciente\t"))) {
        const QStringList f = line.split('\t');
        patients[f[4] + '|' + f[2]] = f[1].toInt();
    }
    const auto patientWith = [&patients](const QString& text) {
        for (const auto& [key, id] : patients)
            if (key.contains(text))
                return id;
        return -1;
    };

    // The glaucoma of the right eye: three full-threshold visits and a fast one, 30, 18 and 6
    // months ago.
    const QJsonObject glaucoma =
        Progression(home.path(), patientWith("glaucoma"), "OD", "Central 30º");
    const QJsonArray exams = glaucoma["exams"].toArray();
    ASSERT_GE(exams.size(), 3);
    for (int i = 1; i < exams.size(); ++i)
        EXPECT_GE(exams[i]["age"].toDouble(), exams[i - 1]["age"].toDouble());
    const QJsonObject trend = glaucoma["md_trend"].toObject();
    ASSERT_FALSE(trend.isEmpty());
    EXPECT_EQ(trend["n"].toInt(), exams.size());
    EXPECT_LT(trend["slope"].toDouble(), 0);
    EXPECT_LT(trend["ci_low"].toDouble(), trend["slope"].toDouble());
    EXPECT_GT(trend["ci_high"].toDouble(), trend["slope"].toDouble());
    // The arcuate defect deepens point by point: some points fall faster than 1 dB/year.
    int falling = 0;
    for (const QJsonValue& p : glaucoma["points"].toArray())
        if (!p["fit"].isNull() && p["fit"]["slope"].toDouble() < -1)
            ++falling;
    EXPECT_GT(falling, 5);

    // A stable normal field over three visits: a trend exists and is not significant.
    const QJsonObject normal = Progression(home.path(), patientWith("Maria"), "OD", "Central 24º");
    ASSERT_EQ(normal["exams"].toArray().size(), 3);
    const QJsonObject normalTrend = normal["md_trend"].toObject();
    ASSERT_FALSE(normalTrend.isEmpty());
    EXPECT_GE(normalTrend["p"].toDouble(), 0.05);
    EXPECT_LE(normalTrend["ci_low"].toDouble(), 0);
    EXPECT_GE(normalTrend["ci_high"].toDouble(), 0);
    for (const QJsonValue& p : normal["points"].toArray())
        EXPECT_EQ(p["flag"].toString(), "none");
    // Fewer than three exams: no trend, shown as a dash in the text form.
    for (const auto& [key, id] : patients) {
        if (!key.contains("normais"))
            continue;
        for (const char* eye : {"OD", "OS"})
            for (const char* program : {"Central 30º", "Central 24º"}) {
                const QJsonObject r = Progression(home.path(), id, eye, program);
                const QJsonValue t = r["md_trend"];
                if (!t.isNull())
                    EXPECT_GE(t["p"].toDouble(), 0.05) << key.toStdString() << eye << program;
                else
                    EXPECT_LT(r["exams"].toArray().size(), 3);
            }
    }
    const CliResult text =
        Cli(home.path(), {"progression", "--db", "demo.fdb", "--patient",
                          QString::number(patientWith("Pedro")), "--eye", "OS", "--program", "30"});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains(QStringLiteral("Tendência MD\t—"))) << text.out.toStdString();
}

TEST(ProgressionCommand, Refusals) {
    TempHome home(TempHome::Contents::Empty);
    ASSERT_EQ(Cli(home.path(), {"init-db", "demo.fdb"}).status, 0);
    const auto run = [&home](QStringList args) {
        return Cli(home.path(), QStringList{"progression", "--db", "demo.fdb"} + args);
    };
    EXPECT_EQ(run({"--patient", "1", "--eye", "OE", "--program", "30"}).status, 2);
    EXPECT_EQ(run({"--patient", "1", "--eye", "OD", "--program", "Central 10º"}).status, 2);
    const CliResult unknown = run({"--patient", "77", "--eye", "OD", "--program", "30"});
    EXPECT_EQ(unknown.status, 1);
    ASSERT_EQ(unknown.errLines.size(), 1);
    EXPECT_TRUE(unknown.errLines[0].contains("77"));
}

} // namespace
