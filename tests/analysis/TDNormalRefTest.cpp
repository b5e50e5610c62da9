// Reading the NormalRef row from a real embedded database: which row, which set, and what a
// failure leaves behind.
#include "records/TDNormalRef.h"
#include "AnalysisFixtures.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "analysis/Indices.h"
#include "analysis/NormSetSelector.h"
#include "analysis/TBNormalRef.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Joins 76 copies of the number with single spaces, the text form a row's per-point array takes in
// the fixture; blob(40) is "40 40 … 40" with 76 entries.
QString blob(int value) {
    return QStringList(76, QString::number(value)).join(' ');
}

// Rows for ages 10, 40 and 50: the first set's normals hold the age, the second set's the age
// plus 100; spreads 1 and 2. A "Central 24º" row that no lookup may take.
class NormsFile {
public:
    // Writes a header line and four semicolon-separated rows; a failed open or write throws, so no
    // test runs against a partial file.
    NormsFile() {
        QString text = "Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2\n";
        for (int age : {10, 40, 50})
            text += QStringLiteral("%1;Central 30º;%2;%3;%4;%5\n")
                        .arg(age)
                        .arg(blob(age), blob(1), blob(age + 100), blob(2));
        // Every column of this row holds 99, so a lookup that took it would show 99 in its arrays.
        text += QStringLiteral("60;Central 24º;%1;%1;%1;%1\n").arg(blob(99));
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            throw std::runtime_error("cannot write the norms fixture");
    }
    QString path() const { return m_dir.filePath("normalref.csv"); }

private:
    QTemporaryDir m_dir;
};

const NormsFile& normsFile() {
    // Function-local static: the file is written once, on the first call, and shared by every test
    // until the process ends, its temporary directory with it.
    static const NormsFile file;
    return file;
}

const QString kError =
    QStringLiteral("Não foi possivel localizar o arquivo de estatistica no banco de dados");

} // namespace

TEST(TDNormalRef, RowOfTheGreatestAgeNotAboveThePatients) {
    TempDatabase db(normsFile().path());
    ScriptedMessageService messages;
    // Age 47 takes row 40 and 95 takes row 50; age 5 takes row 10, and once row 10 is deleted age
    // 9 finds nothing, so ages under 10 do not fall back to the lowest row present. Selector "0"
    // reads Arquivo and Variancia, while "1", "" and "x" all read the second set.
    const struct {
        int age;
        const char* program;
        const char* selector;
        int normal, spread;
    } cases[] = {
        {5, "Central 30º", "0", 10, 1},  {10, "Central 30º", "0", 10, 1},
        {47, "Central 30º", "0", 40, 1}, {50, "Central 30º", "0", 50, 1},
        {95, "Central 30º", "0", 50, 1}, {47, "Central 30º", "1", 140, 2},
        {47, "Central 30º", "", 140, 2}, {47, "Central 30º", "x", 140, 2},
        {70, "Central 24º", "0", 50, 1}, // never the "Central 24º" row
    };
    for (const auto& c : cases) {
        // A fresh reader per case, so arrays left by an earlier case cannot satisfy a later one.
        TDNormalRef ref(db.DataModule());
        ASSERT_TRUE(ref.LoadNorms(c.age, c.program, c.selector)) << c.age;
        EXPECT_EQ(ref.GetNormals(), TArrayOfByte(76, c.normal))
            << c.age << " '" << c.selector << "'";
        EXPECT_EQ(ref.GetVariances(), TArrayOfByte(76, c.spread)) << c.age;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TDNormalRef, FailureTellsTheOperatorAndKeepsTheArrays) {
    TempDatabase db(normsFile().path());
    QSqlQuery update(db.DataModule().Database());
    // Row 40's first normal array becomes a number, a CR LF and a word; its second set is left
    // whole, which the last load of this test relies on.
    ASSERT_TRUE(
        update.exec("UPDATE NormalRef SET Arquivo = '30' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                    "|| 'trinta' WHERE Idade = 40"));
    // With row 10 gone, age 9 has no row to take.
    ASSERT_TRUE(update.exec("DELETE FROM NormalRef WHERE Idade = 10"));

    TDNormalRef ref(db.DataModule());
    ScriptedMessageService messages;
    // A good load first, so the failed loads below can be seen to leave the age-50 arrays in
    // place.
    ASSERT_TRUE(ref.LoadNorms(50, "Central 30º", "0"));
    for (int age : {45, 9}) { // a value that is not a number; no row at or below 10
        EXPECT_FALSE(ref.LoadNorms(age, "Central 30º", "0")) << age;
        EXPECT_EQ(ref.GetNormals(), TArrayOfByte(76, 50)) << age;
    }
    // One message per failed load and none for the two that succeed.
    ASSERT_EQ(messages.shown.size(), 2);
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.text, kError);
        EXPECT_EQ(shown.caption, "ERROBDES1");
        EXPECT_EQ(shown.icon, MessageService::Icon::Error);
    }
    // The second set of row 40 is still whole.
    EXPECT_TRUE(ref.LoadNorms(45, "Central 30º", "1"));
}

TEST(TDNormalRef, WithoutAConnectionNothingIsComputed) {
    TDMVovaveruze closed;
    ScriptedMessageService messages;
    TBNormalRef ref(std::make_unique<TDNormalRef>(closed));
    EXPECT_TRUE(ref.TotalDeviation30({"3%3%30"}, 50, "Central 30º", false).isEmpty());
    TBNormalRef norms(std::make_unique<TDNormalRef>(closed));
    const GlobalIndices g = CalcIndices(norms, 50, 1, "1", TArrayOfTMatExame(76), "Limiar Completo",
                                        "Central 30º", "Olho Direito");
    EXPECT_EQ(g.md, kIndexNotComputed);
    // The deviation list and the indices each try one load, giving one kError apiece, then "ERRO".
    EXPECT_EQ(messages.texts(), (QStringList{kError, kError, "ERRO"}));
}

TEST(TDNormalRef, ShippedNormsGiveTheDeviationsOfTheDatabaseRow) {
    TempDatabase db; // the shipped norms
    NormSetSelectorScope selector("0");
    TBNormalRef ref(std::make_unique<TDNormalRef>(db.DataModule()));
    const std::vector<QPoint> grid = ProgramGrid("C30.txt");
    const QStringList total =
        ref.TotalDeviation30(PointLines(grid, std::vector<int>(76, 0)), 63, "Central 30º", true);
    ASSERT_EQ(total.size(), 76);
    const TArrayOfByte normals = ref.GetNormals();
    for (int i = 0; i < 76; ++i) {
        if (LineValue(total[i]) != -100) {
            EXPECT_EQ(LineValue(total[i]), -normals[i]) << i;
        }
    }
    // Rules out a row of zeros, against which the loop above would pass with every deviation 0.
    EXPECT_GT(normals[32], 25);
}
