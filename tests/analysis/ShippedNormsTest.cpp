// The norms, limits and symbols the program ships. Their check against the published dataset
// they were built from runs through the command line (tests/cli).
#include "AnalysisFixtures.h"
#include "QtPrinters.h"
#include "analysis/TBMapStat.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <numeric>

namespace {

struct NormRow {
    int age = 0;
    QString program;
    TArrayOfByte normals[2], spreads[2]; // first and second set
};

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TArrayOfByte blob(const QString& text) {
    TArrayOfByte v;
    for (const QString& n : text.split(' ')) {
        bool ok = false;
        const int value = n.toInt(&ok);
        EXPECT_TRUE(ok && value >= 0 && value <= 40) << n.toStdString();
        v.push_back(static_cast<std::uint8_t>(value));
    }
    return v;
}

std::vector<NormRow> shippedRows() {
    const QStringList lines = readLines(QStringLiteral(VZ800_DATA_DIR "/schema/normalref.csv"));
    EXPECT_EQ(lines.value(0), "Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2");
    std::vector<NormRow> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(';');
        if (f.size() != 6) {
            ADD_FAILURE() << "line " << i << " has " << f.size() << " fields";
            continue;
        }
        rows.push_back({f[0].toInt(), f[1], {blob(f[2]), blob(f[4])}, {blob(f[3]), blob(f[5])}});
    }
    return rows;
}

double mean(const TArrayOfByte& v, const std::vector<int>& indices) {
    double sum = 0;
    for (int i : indices)
        sum += v[i];
    return sum / indices.size();
}

// Central 30 indices grouped by eccentricity ring (the larger of |x| and |y|: 3, 9, ..., 27).
std::vector<std::vector<int>> rings() {
    const std::vector<QPoint> grid = ProgramGrid("C30.txt");
    std::vector<std::vector<int>> r(5);
    for (int i = 0; i < kCentral30Points; ++i)
        r[std::max(std::abs(grid[i].x()), std::abs(grid[i].y())) / 6].push_back(i);
    return r;
}

} // namespace

TEST(ShippedNorms, EveryRowIsCompleteAndPlausible) {
    const std::vector<NormRow> rows = shippedRows();
    ASSERT_FALSE(rows.empty());
    // Every age from 10 up has a row of its own: the lookup takes the greatest age not above.
    EXPECT_EQ(rows.front().age, 10);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].age, 10 + static_cast<int>(r));
        EXPECT_EQ(rows[r].program, "Central 30º");
        for (int set = 0; set < 2; ++set) {
            ASSERT_EQ(rows[r].normals[set].size(), 76u) << rows[r].age;
            ASSERT_EQ(rows[r].spreads[set].size(), 76u) << rows[r].age;
            for (std::uint8_t s : rows[r].spreads[set])
                EXPECT_TRUE(s >= 1 && s <= 10) << "spread " << int(s) << " at age " << rows[r].age;
        }
    }
    EXPECT_GE(rows.back().age, 90);
    EXPECT_NE(rows[40].normals[0], rows[40].normals[1]);
}

TEST(ShippedNorms, ThresholdsFallWithEccentricityAndAge) {
    const std::vector<NormRow> rows = shippedRows();
    const auto byRing = rings();
    for (const NormRow& row : rows)
        for (int set = 0; set < 2; ++set)
            for (std::size_t k = 1; k < byRing.size(); ++k)
                EXPECT_LT(mean(row.normals[set], byRing[k]), mean(row.normals[set], byRing[k - 1]))
                    << "ring " << k << " age " << row.age << " set " << set;
    std::vector<int> all(76);
    std::iota(all.begin(), all.end(), 0);
    for (int set = 0; set < 2; ++set) {
        for (std::size_t r = 1; r < rows.size(); ++r)
            for (int i = 0; i < 76; ++i)
                EXPECT_LE(rows[r].normals[set][i], rows[r - 1].normals[set][i])
                    << "point " << i << " age " << rows[r].age;
        EXPECT_GT(mean(rows.front().normals[set], all) - mean(rows.back().normals[set], all), 3.0);
    }
}

TEST(ShippedNorms, LimitFilesHaveFourNonDecreasingLimitsPerPoint) {
    TBMapStat::Limits previousDecade[76]{};
    for (int decade = 30; decade <= 90; decade += 10) {
        const QString path =
            QStringLiteral(VZ800_DATA_DIR "/Bases_estatisticas/base_%1.txt").arg(decade);
        const QStringList lines = readLines(path);
        ASSERT_EQ(lines.size(), 304) << decade;
        TBMapStat stat;
        stat.LoadStatBase(path, "Olho Direito", "Central 30º");
        for (int i = 0; i < 76; ++i) {
            const TBMapStat::Limits& t = stat.StatisticalTable()[i];
            EXPECT_GE(t[0], 2) << decade << " point " << i;
            EXPECT_TRUE(std::is_sorted(t.begin(), t.end())) << decade << " point " << i;
            for (int j = 0; j < 4; ++j)
                EXPECT_GE(t[j], previousDecade[i][j]) << decade << " point " << i;
            previousDecade[i] = t;
        }
    }
}

TEST(ShippedNorms, SymbolBitmapsAreTenByFifteen) {
    for (const char* file : {"9.bmp", "1.bmp", "2.bmp", "3.bmp", "4.bmp", "PNG/imagem1.bmp",
                             "PNG/imagem2.bmp", "PNG/imagem3.bmp", "PNG/imagem4.bmp"}) {
        const QImage image(QStringLiteral(VZ800_DATA_DIR "/Bitmaps_stat/") + file);
        EXPECT_EQ(image.size(), QSize(10, 15)) << file;
    }
}
