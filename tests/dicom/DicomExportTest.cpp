// Every exam of the demonstration database exported as a DICOM visual-field object: dciodvfy
// (dicom3tools) finds no error in any of them, and DCMTK reads back every point's position and
// values, the deviations of the analyse command with their probability classes and the indices
// stored with the exam.

#include "CliProcess.h"
#include "TempHome.h"
#include "analysis/NormSetSelector.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "records/TextLines.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>

namespace {

// One EXAME row from the demonstration database. pontos holds the FILEXYZ text split into lines,
// each x%y%threshold with an optional retest value after a further %.
struct Row {
    int id = 0;
    QString programa, estrategia, olho, flutuacao;
    int idade = 0, md = 0, psd = 0;
    QStringList pontos;
    QDate data;
    QDateTime atualizacao;
};

class DemoExports : public ::testing::Test {
protected:
    // Builds one demonstration database for the whole suite through init-db --demo, then reads
    // every exam ordered by ID, so rows[0] and rows[1] are the two lowest IDs.
    static void SetUpTestSuite() {
        home = std::make_unique<TempHome>(TempHome::Contents::Empty);
        const CliResult demo = Cli(home->path(), {"init-db", "demo.fdb", "--demo"});
        ASSERT_EQ(demo.status, 0) << demo.errLines.join('\n').toStdString();
        TDMVovaveruze dm;
        ASSERT_EQ(dm.ConnectDatabase(home->file("demo.fdb")), 0);
        TDataSet q(dm, "qryTeste", "SELECT * FROM EXAME ORDER BY ID");
        q.Open();
        for (; !q.Eof(); q.Next())
            rows.push_back({q.AsInteger("ID"), q.AsString("PROGRAMA"), q.AsString("ESTRATEGIA"),
                            q.AsString("OLHO"), q.AsString("FLUTUACAO"), q.AsInteger("IDADE"),
                            q.AsInteger("MD"), q.AsInteger("PSD"),
                            TextLines::Split(q.AsString("FILEXYZ")), q.AsDate("DATA"),
                            q.AsDateTime("DATA_ATUALIZACAO")});
        q.Close();
    }
    static void TearDownTestSuite() { home.reset(); }

    // Exports one exam as DICOM into the home and returns the target path. A non-zero status is
    // recorded as a failure, but the path is still returned.
    static QString Export(int exam, const QString& name) {
        const QString file = home->file(name);
        const CliResult r = Cli(home->path(), {"export", "--db", "demo.fdb", "--exam",
                                               QString::number(exam), "--dicom", file});
        EXPECT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
        return file;
    }

    static std::unique_ptr<TempHome> home;
    static std::vector<Row> rows;
};

// The suite's shared state is defined here because these are static, non-inline members.
std::unique_ptr<TempHome> DemoExports::home;
std::vector<Row> DemoExports::rows;

// dciodvfy's complaints, one per line: "Error - ..." and "Warning - ...".
QStringList Verify(const QString& file) {
    QProcess p;
    // Merging the channels collects dciodvfy's messages whichever stream it writes them to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("dciodvfy", {file});
    // If the tool cannot start or runs past a minute, the wait returns false and fails the test,
    // rather than an empty report going unnoticed.
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Reads a 32-bit float element; a missing element fails the check and yields 0.
double Fl(DcmItem& item, const DcmTagKey& tag) {
    Float32 v = 0;
    EXPECT_TRUE(item.findAndGetFloat32(tag, v).good()) << tag.toString().c_str();
    return v;
}

// Unlike Fl, a missing element is not checked here; it gives an empty string, which the caller's
// comparison then catches.
QString Str(DcmItem& item, const DcmTagKey& tag) {
    OFString v;
    item.findAndGetOFStringArray(tag, v);
    return QString::fromUtf8(v.c_str());
}

// Returns the indexed item of a sequence, or null when the sequence or the item is absent, so
// callers assert on the pointer.
DcmItem* Item(DcmItem& parent, const DcmTagKey& sequence, int index = 0) {
    DcmItem* item = nullptr;
    parent.findAndGetSequenceItem(sequence, item, index);
    return item;
}

// The analyse command's view of the exam's points, with the normative set the program uses for
// a stored exam.
QJsonObject Analysed(const QString& home, const Row& row) {
    const QString points = QDir(home).filePath(QStringLiteral("pontos%1.txt").arg(row.id));
    QFile file(points);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The row's points go into a file in the home, joined with CR LF, for the --points option.
    file.write(row.pontos.join("\r\n").toUtf8());
    file.close();
    // The normative set comes from the exam date and, only when the row has a valid update time,
    // from that time as well.
    const QString normSet = NormSetSelector::forStoredExam(
        QDateTime(row.data, QTime()),
        row.atualizacao.isValid() ? std::optional(row.atualizacao) : std::nullopt);
    const CliResult r = Cli(home, {"analyse", "--db", "demo.fdb", "--points", points, "--age",
                                   QString::number(row.idade), "--program", row.programa, "--eye",
                                   row.olho, "--strategy", row.estrategia, "--fluctuation",
                                   row.flutuacao, "--selector", normSet, "--json"});
    EXPECT_EQ(r.status, 0) << r.errLines.join('\n').toStdString();
    // Output that is not a JSON object gives an empty object, whose fields then read as 0 or empty
    // and fail the comparisons.
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

TEST_F(DemoExports, EveryExamVerifiesAndReadsBack) {
    ASSERT_GE(rows.size(), 12u);
    std::set<std::pair<QString, QString>> covered;
    int classesApart = 0; // points whose total and pattern deviations fall in different classes
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        covered.insert({row.programa, row.estrategia});
        const QString file = Export(row.id, QStringLiteral("exame%1.dcm").arg(row.id));
        const QStringList report = Verify(file);
        // Warnings are allowed; only lines beginning with Error fail the exam.
        EXPECT_TRUE(report.filter(QRegularExpression("^Error")).isEmpty())
            << report.join('\n').toStdString();

        DcmFileFormat format;
        ASSERT_TRUE(format.loadFile(file.toLocal8Bit().constData()).good());
        DcmDataset& ds = *format.getDataset();
        // This is the DICOM storage class for ophthalmic visual field static perimetry
        // measurements, whose modality is OPV.
        EXPECT_EQ(Str(ds, DCM_SOPClassUID), "1.2.840.10008.5.1.4.1.1.80.1");
        EXPECT_EQ(Str(ds, DCM_Modality), "OPV");
        // Any eye other than Olho Esquerdo is expected as R.
        EXPECT_EQ(Str(ds, DCM_MeasurementLaterality), row.olho == "Olho Esquerdo" ? "L" : "R");
        EXPECT_EQ(Str(ds, DCM_StudyID), QString::number(row.id));

        // A screening exam stores only seen or not seen, so no sensitivity element may appear for
        // it.
        const bool screening = row.estrategia == "Screening";
        DcmSequenceOfItems* points = nullptr;
        ASSERT_TRUE(ds.findAndGetSequence(DCM_VisualFieldTestPointSequence, points).good());
        // There is one sequence item per saved point line, in the same order, so item i is checked
        // against line i.
        ASSERT_EQ(int(points->card()), row.pontos.size());
        for (int i = 0; i < row.pontos.size(); ++i) {
            const QStringList f = row.pontos[i].split('%');
            DcmItem& p = *points->getItem(i);
            EXPECT_EQ(Fl(p, DCM_VisualFieldTestPointXCoordinate), f[0].toInt());
            EXPECT_EQ(Fl(p, DCM_VisualFieldTestPointYCoordinate), f[1].toInt());
            const int t1 = f[2].toInt();
            // A first value above zero is SEEN; zero or below is NOT SEEN.
            EXPECT_EQ(Str(p, DCM_StimulusResults), t1 > 0 ? "SEEN" : "NOT SEEN") << i;
            if (screening) {
                EXPECT_FALSE(p.tagExists(DCM_SensitivityValue));
                continue;
            }
            EXPECT_EQ(Fl(p, DCM_SensitivityValue), t1);
            // A fourth field is the retest value; without one, the retest element must be absent
            // rather than zero.
            if (f.size() > 3)
                EXPECT_EQ(Fl(p, DCM_RetestSensitivityValue), f[3].toInt());
            else
                EXPECT_FALSE(p.tagExists(DCM_RetestSensitivityValue));
        }

        // Normals are expected only for Central 30º and Central 24º with a strategy other than
        // Screening or Limiar Rápido. Every other exam must say NO and skips the deviation checks.
        const bool eligible = (row.programa == "Central 30º" || row.programa == "Central 24º") &&
                              row.estrategia != "Screening" && row.estrategia != "Limiar Rápido";
        EXPECT_EQ(Str(ds, DCM_VisualFieldTestNormalsFlag), eligible ? "YES" : "NO");
        if (!eligible)
            continue;
        DcmItem* normals = Item(ds, DCM_ResultsNormalsSequence);
        ASSERT_TRUE(normals);
        // The stored indices are the run's, rounded to whole decibels by the database.
        EXPECT_NEAR(Fl(*normals, DCM_GlobalDeviationFromNormal), row.md, 0.5);
        EXPECT_NEAR(Fl(*normals, DCM_LocalizedDeviationFromNormal), row.psd, 0.5);
        // The export must also match the analyse command's unrounded MD and PSD within 1e-4, which
        // ties it to the same computation.
        const QJsonObject analysed = Analysed(home->path(), row);
        EXPECT_NEAR(Fl(*normals, DCM_GlobalDeviationFromNormal), analysed["md"].toDouble(), 1e-4);
        EXPECT_NEAR(Fl(*normals, DCM_LocalizedDeviationFromNormal), analysed["psd"].toDouble(),
                    1e-4);
        // Each entry is a point line whose third %-field is the deviation: "x%y%-4" gives -4.
        const QJsonArray total = analysed["total_deviation"].toArray();
        const QJsonArray totalP = analysed["total_probability"].toArray();
        const QJsonArray pattern = analysed["pattern_deviation"].toArray();
        const QJsonArray patternP = analysed["pattern_probability"].toArray();
        ASSERT_EQ(total.size(), row.pontos.size());
        for (int i = 0; i < row.pontos.size(); ++i) {
            const int td = total[i].toString().section('%', 2, 2).toInt();
            // Each point item carries its own normals sequence; a missing one fails that point.
            DcmItem* n = Item(*points->getItem(i), DCM_VisualFieldTestPointNormalsSequence);
            ASSERT_TRUE(n) << i;
            if (td == -100) { // the blind spot: no class and no pattern deviation
                EXPECT_EQ(Fl(*n, DCM_AgeCorrectedSensitivityDeviationProbabilityValue), 100);
                EXPECT_EQ(Str(*n, DCM_GeneralizedDefectCorrectedSensitivityDeviationFlag), "NO");
                continue;
            }
            EXPECT_EQ(Fl(*n, DCM_AgeCorrectedSensitivityDeviationValue), td) << i;
            EXPECT_EQ(Fl(*n, DCM_GeneralizedDefectCorrectedSensitivityDeviationValue),
                      pattern[i].toString().section('%', 2, 2).toInt())
                << i;
            // The class's upper bound in percent; 100 within normal limits (class 6).
            const auto bound = [](const QJsonValue& cls) {
                // For example, class 2 exports as 2, and class 6 or above as 100.
                return cls.toDouble() >= 6 ? 100 : cls.toDouble();
            };
            EXPECT_EQ(Fl(*n, DCM_AgeCorrectedSensitivityDeviationProbabilityValue),
                      bound(totalP[i]))
                << i;
            EXPECT_EQ(Fl(*n, DCM_GeneralizedDefectCorrectedSensitivityDeviationProbabilityValue),
                      bound(patternP[i]))
                << i;
            classesApart += bound(totalP[i]) != bound(patternP[i]);
        }
    }
    // The demonstration database holds every program and these strategies.
    EXPECT_GE(covered.size(), 8u);
    // Points whose pattern class differs from their total one, so that the two probabilities
    // cannot stand in for each other unnoticed.
    EXPECT_GT(classesApart, 0);
}

// The same exam exported twice must give identical study, series and instance UIDs, and another
// exam must give different ones, all under 2.25.
TEST_F(DemoExports, UidsStablePerExamUnderTheRoot) {
    ASSERT_GE(rows.size(), 2u);
    const auto uids = [](const QString& file) {
        DcmFileFormat format;
        EXPECT_TRUE(format.loadFile(file.toLocal8Bit().constData()).good());
        DcmDataset& ds = *format.getDataset();
        return QStringList{Str(ds, DCM_StudyInstanceUID), Str(ds, DCM_SeriesInstanceUID),
                           Str(ds, DCM_SOPInstanceUID)};
    };
    const QStringList first = uids(Export(rows[0].id, "a.dcm"));
    EXPECT_EQ(uids(Export(rows[0].id, "b.dcm")), first);
    const QStringList other = uids(Export(rows[1].id, "c.dcm"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(first[i].startsWith("2.25.")) << first[i].toStdString();
        EXPECT_NE(first[i], other[i]);
    }
    // The three UIDs of one export also differ from each other.
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 3);
}

// An unknown exam and a folder that does not exist both end with status 1 and leave no file
// behind. A non-numeric exam ID ends with status 2, apart from those failures.
TEST_F(DemoExports, RefusalsLeaveNoFile) {
    const QString missing = home->file("nenhum.dcm");
    CliResult r =
        Cli(home->path(), {"export", "--db", "demo.fdb", "--exam", "99999", "--dicom", missing});
    EXPECT_EQ(r.status, 1);
    // The unknown exam gives exactly one line on standard error.
    EXPECT_EQ(r.errLines.size(), 1) << r.errLines.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    const QString noFolder = home->file("sem/pasta/x.dcm");
    r = Cli(home->path(), {"export", "--db", "demo.fdb", "--exam", QString::number(rows[0].id),
                           "--dicom", noFolder});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(noFolder));
    // No .partial file may remain beside the target either.
    EXPECT_FALSE(QFile::exists(noFolder + ".partial"));
    r = Cli(home->path(), {"export", "--db", "demo.fdb", "--exam", "x", "--dicom", missing});
    EXPECT_EQ(r.status, 2);
}

} // namespace
