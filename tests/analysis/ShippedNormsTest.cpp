// The norms, limits and symbols the program ships: the limits against the published dataset
// they stand for, and every generated file against its generator.
#include "AnalysisFixtures.h"
#include "QtPrinters.h"
#include "analysis/TBMapStat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>

namespace {

// One data row of normalref.csv. Index 0 of each array pair is the first normative set (columns
// Arquivo and Variancia) and index 1 the second (Arquivo_2 and Variancia_2).
struct NormRow {
    int age = 0;
    QString program;
    TArrayOfByte normals[2], spreads[2]; // first and second set
};

// The file is split on newlines with empty lines dropped, so a trailing newline adds no row. A
// file that cannot be opened records a failure but returns what readAll gives on the unopened
// file, so the callers' size checks report it again.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The four z values of the levels 5 %, 2 %, 1 % and 0.5 % as a text states them: the limits'
// README in its method ("(1.6449, 2.0537, 2.3263, 2.5758 × `sd_td`"), the generator in its
// table (Z = {"5": 1.6449, ...}). Empty when the text does not state them so.
QStringList zValues(const QString& path, const QString& pattern) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    // Only the first match in the whole file counts.
    const QRegularExpressionMatch m =
        QRegularExpression(pattern).match(QString::fromUtf8(f.readAll()));
    if (!m.hasMatch())
        return {};
    // Groups 1 to 4 are in the order both patterns fix: 5 %, 2 %, 1 %, 0.5 %. They stay text so
    // the two sources can be compared digit for digit.
    return {m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
}

// Matches an opening parenthesis, four decimal numbers separated by a comma and whitespace, then
// "×".
QStringList readmeZ() {
    return zValues(QStringLiteral(VZ800_DATA_DIR "/Bases_estatisticas/README.md"),
                   QStringLiteral(R"(\(([\d.]+),\s+([\d.]+),\s+([\d.]+),\s+([\d.]+)\s+×)"));
}

// The table must start a line and have its keys in exactly this order and spacing. A reformatted
// table gives an empty list, which ReadmeStatesTheGeneratorsZValues reports.
QStringList generatorZ() {
    return zValues(
        QStringLiteral(VZ800_TOOLS_DIR "/gen_norms.py"),
        QStringLiteral(
            R"(\nZ = \{"5": ([\d.]+), "2": ([\d.]+), "1": ([\d.]+), "0\.5": ([\d.]+)\})"));
}

// Parses a space-separated list such as "30 28 26" into {30, 28, 26}. A value that fails to parse
// or lies outside 0..40 fails an expectation but is still pushed, so the array keeps its length
// and the size checks stay meaningful.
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
        // A malformed line is reported and skipped. The later rows then shift down one place,
        // which the consecutive-age check also catches.
        if (f.size() != 6) {
            ADD_FAILURE() << "line " << i << " has " << f.size() << " fields";
            continue;
        }
        // Normals come from fields 2 and 4 and spreads from fields 3 and 5, matching
        // Arquivo;Variancia;Arquivo_2;Variancia_2.
        rows.push_back({f[0].toInt(), f[1], {blob(f[2]), blob(f[4])}, {blob(f[3]), blob(f[5])}});
    }
    return rows;
}

double mean(const TArrayOfByte& v, const std::vector<int>& indices) {
    double sum = 0;
    for (int i : indices)
        sum += v[i];
    // An empty index list gives 0/0, which is NaN. rings() fills all five groups from the Central
    // 30 grid.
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
        // Since ages run from 10 without a gap, row r holds age 10 + r.
        EXPECT_EQ(rows[r].age, 10 + static_cast<int>(r));
        EXPECT_EQ(rows[r].program, "Central 30º");
        for (int set = 0; set < 2; ++set) {
            // 76 is the Central 30 point count. ASSERT stops before the spread loop and the later
            // indexing can read a short array.
            ASSERT_EQ(rows[r].normals[set].size(), 76u) << rows[r].age;
            ASSERT_EQ(rows[r].spreads[set].size(), 76u) << rows[r].age;
            for (std::uint8_t s : rows[r].spreads[set])
                EXPECT_TRUE(s >= 1 && s <= 10) << "spread " << int(s) << " at age " << rows[r].age;
        }
    }
    EXPECT_GE(rows.back().age, 90);
    // Given consecutive ages, rows[40] is age 50. The two sets must differ there, so a file whose
    // second set copies the first fails.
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
        // Across the whole age range the mean threshold must fall by more than 3 dB.
        EXPECT_GT(mean(rows.front().normals[set], all) - mean(rows.back().normals[set], all), 3.0);
    }
}

// The published dataset's deficit limits per Central 30 point, worked out from its files by the
// method data/Bases_estatisticas/README.md states, with nothing of the generator's code.
class DatasetLimits {
public:
    // The order of steps matters. measured() uses m_z, so the z values must be read before the
    // ratios are taken. The ratios also need m_measured filled, and rightEye needs both the
    // surface and the ratios.
    DatasetLimits() {
        const QStringList z = readmeZ();
        // If the README does not state four values, m_z stays zero and ok() is false.
        for (int j = 0; j < 4 && z.size() == 4; ++j)
            m_z[j] = z[j].toDouble();
        for (const auto& row : readCsv("sunyiu_24d2_pointwise_normals.csv")) {
            const std::pair<int, int> at{row.at("x_deg").toInt(), row.at("y_deg").toInt()};
            // Blind-spot rows carry no measured limit. They are only remembered so rightEye can
            // skip the outer widening there.
            if (row.at("blind_spot") != "0") {
                m_blindSpot.insert(at);
                continue;
            }
            Location& l = m_measured[at];
            l.sd = row.at("sd_td_dB").toDouble();
            for (int j = 0; j < 4; ++j)
                l.td[j] = row.at("td_p" + QString(kLevels[j])).toDouble();
        }
        // Only the smoothed file's spreads feed the surface. The pointwise file's spreads are used
        // only for the measured limits.
        std::vector<std::array<double, 3>> spread; // x, y, sd_td of the smoothed fit
        for (const auto& row : readCsv("sunyiu_24d2_smoothed_normals.csv"))
            if (row.at("blind_spot") == "0")
                spread.push_back({row.at("x_deg").toDouble(), row.at("y_deg").toDouble(),
                                  row.at("sd_td_dB").toDouble()});
        fitSurface(spread);
        for (int j = 0; j < 4; ++j) {
            std::vector<double> ratios;
            for (const auto& [at, l] : m_measured)
                ratios.push_back(measured(l, j) / l.sd);
            std::sort(ratios.begin(), ratios.end());
            // The median ratio of measured limit to spread, per level. With 52 measured locations,
            // index 26 of the sorted list is taken, which is the upper of the two middle values.
            m_ratio[j] = ratios[ratios.size() / 2];
        }
    }
    // 52 measured locations, 2 blind spots and a positive first z mean both CSV files and the
    // README were read as expected.
    bool ok() const { return m_measured.size() == 52 && m_blindSpot.size() == 2 && m_z[0] > 0; }

    // The four limits (positive dB) at a position for the widening of a decade.
    std::array<double, 4> at(int x, int y, double widening) const {
        std::array<double, 4> limits;
        for (int j = 0; j < 4; ++j)
            limits[j] = (rightEye(x, y, j) + rightEye(-x, y, j)) / 2; // one table, both eyes
        for (int j = 1; j < 4; ++j)
            limits[j] = std::max(limits[j], limits[j - 1]);
        for (double& l : limits)
            l *= widening;
        return limits;
    }

    // The dataset's class of a whole deficit: beyond the 5 %, 2 %, 1 %, 0.5 % limit.
    static double classOf(int deficit, const std::array<double, 4>& limits) {
        const double classes[] = {5.0, 2.0, 1.0, 0.5};
        // The last limit exceeded sets the class. Because at() makes the limits non-decreasing,
        // that is the rarest one exceeded. With limits {5, 7, 9, 11}, a deficit of 8 exceeds 5 and
        // 7 and gives 2.0. A deficit equal to a limit is not beyond it.
        double c = TBMapStat::kNormal;
        for (int j = 0; j < 4; ++j)
            if (deficit > limits[j])
                c = classes[j];
        return c;
    }

private:
    // These are the suffixes of the pointwise file's columns td_p5, td_p2, td_p1 and td_p0.5.
    static constexpr const char* kLevels[4] = {"5", "2", "1", "0.5"};
    // Applied by rightEye to surface estimates at positions that are neither measured nor blind
    // spots.
    static constexpr double kOuterWidening = 1.15;
    struct Location {
        double sd = 0;
        std::array<double, 4> td{};
    };

    static std::vector<std::map<QString, QString>> readCsv(const QString& file) {
        const QStringList lines = readLines(QStringLiteral(VZ800_TOOLS_DIR "/normative/") + file);
        // Quote marks are stripped from the header only. Data fields are split on commas as they
        // stand, and a short line yields empty strings for its missing columns.
        const QStringList header = QString(lines.value(0)).remove('"').split(',');
        std::vector<std::map<QString, QString>> rows;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(',');
            std::map<QString, QString> row;
            for (qsizetype c = 0; c < header.size(); ++c)
                row[header[c]] = f.value(c);
            rows.push_back(row);
        }
        return rows;
    }
    // A measured location's limit: its empirical percentile, never narrower than the normal
    // quantile of the level times its spread.
    double measured(const Location& l, int j) const { return std::max(-l.td[j], m_z[j] * l.sd); }

    // A measured location uses its own limit. Any other position gets the level's median ratio
    // times the smoothed spread, widened by 1.15 unless it is a blind spot.
    double rightEye(int x, int y, int j) const {
        const auto it = m_measured.find({x, y});
        if (it != m_measured.end())
            return measured(it->second, j);
        const double widening = m_blindSpot.count({x, y}) ? 1.0 : kOuterWidening;
        return m_ratio[j] * surface(x, y) * widening;
    }

    static std::array<double, 6> basis(double x, double y) {
        // The six terms of a full quadratic in x and y, in the order of m_surface's coefficients.
        return {1.0, x, y, x * x, x * y, y * y};
    }
    double surface(double x, double y) const {
        const std::array<double, 6> f = basis(x, y);
        double v = 0;
        for (int i = 0; i < 6; ++i)
            v += m_surface[i] * f[i];
        return v;
    }
    // Least squares by the normal equations, solved by Gauss-Jordan with partial pivoting.
    void fitSurface(const std::vector<std::array<double, 3>>& points) {
        // Augmented normal equations: columns 0 to 5 accumulate the sums of f_i·f_k, and column 6
        // accumulates the sums of f_i·sd.
        double m[6][7] = {};
        for (const auto& p : points) {
            const std::array<double, 6> f = basis(p[0], p[1]);
            for (int i = 0; i < 6; ++i) {
                m[i][6] += f[i] * p[2];
                for (int k = 0; k < 6; ++k)
                    m[i][k] += f[i] * f[k];
            }
        }
        for (int c = 0; c < 6; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 6; ++r)
                if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                    pivot = r;
            // The whole row is swapped, its right-hand side included.
            std::swap(m[c], m[pivot]);
            for (int r = 0; r < 6; ++r) {
                if (r == c)
                    continue;
                const double factor = m[r][c] / m[c][c];
                // Starting at k = c is enough, because columns left of c are already zero in the
                // pivot row.
                for (int k = c; k < 7; ++k)
                    m[r][k] -= factor * m[c][k];
            }
        }
        // After elimination the left block is diagonal, so each coefficient is its right-hand side
        // over its diagonal entry.
        for (int i = 0; i < 6; ++i)
            m_surface[i] = m[i][6] / m[i][i];
    }

    // Keyed by integer (x, y) in degrees, as read from the x_deg and y_deg columns.
    std::map<std::pair<int, int>, Location> m_measured;
    std::set<std::pair<int, int>> m_blindSpot;
    std::array<double, 6> m_surface{};
    std::array<double, 4> m_ratio{};
    std::array<double, 4> m_z{}; // as the README states them
};

TEST(ShippedNorms, LimitFilesGiveTheDatasetsClassToEveryWholeDeficitAtEveryPoint) {
    const DatasetLimits dataset;
    ASSERT_TRUE(dataset.ok());
    const std::vector<QPoint> grid = ProgramGrid("C30.txt");
    // The decades' widening of the pooled limits (data/Bases_estatisticas/README.md).
    const std::map<int, double> decades = {{30, 1.0}, {40, 1.0}, {50, 1.0}, {60, 1.0},
                                           {70, 1.1}, {80, 1.2}, {90, 1.3}};
    for (const auto& [decade, widening] : decades) {
        const QString path =
            QStringLiteral(VZ800_DATA_DIR "/Bases_estatisticas/base_%1.txt").arg(decade);
        // 304 lines are 76 points with four limits each.
        ASSERT_EQ(readLines(path).size(), 304) << decade;
        TBMapStat stat;
        stat.LoadStatBase(path, "Olho Direito", "Central 30º");
        int wrong = 0;
        for (int i = 0; i < kCentral30Points; ++i) {
            const std::array<double, 4> limits = dataset.at(grid[i].x(), grid[i].y(), widening);
            // Up to well past the rarest limit anywhere.
            for (int deficit = 0; deficit <= 30; ++deficit) {
                // ClassForLimits takes the deviation as a negative number, so a deficit of d dB is
                // passed as -d.
                const double shipped =
                    TBMapStat::ClassForLimits(-deficit, stat.StatisticalTable()[i]);
                const double expected = DatasetLimits::classOf(deficit, limits);
                // Every mismatch is counted, but only the first five per decade are printed.
                if (shipped != expected && ++wrong <= 5)
                    ADD_FAILURE() << "base_" << decade << " point " << i << " (" << grid[i].x()
                                  << ", " << grid[i].y() << ") deficit " << deficit << ": class "
                                  << shipped << ", the dataset's " << expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "base_" << decade;
    }
}

// The README states the z values the generator uses, to the last decimal: the limits it
// describes are the ones shipped (three decimals move the 5 % limit at (±15, 3) across 3 dB).
TEST(ShippedNorms, ReadmeStatesTheGeneratorsZValues) {
    const QStringList readme = readmeZ(), generator = generatorZ();
    // Only the generator's list is asserted. An empty README list still fails the comparison below
    // and shows up in its message.
    ASSERT_EQ(generator.size(), 4) << "no Z table in tools/gen_norms.py";
    EXPECT_EQ(readme, generator) << "README: " << readme.join(", ").toStdString()
                                 << "; generator: " << generator.join(", ").toStdString();
}

// Every generator of shipped data, run afresh in a scratch copy of tools/, writes exactly the
// files the program ships.
TEST(ShippedNorms, ShippedFilesAreWhatTheirGeneratorsWrite) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir tools(QStringLiteral(VZ800_TOOLS_DIR));
    // The tree is created first because QFile::copy does not create missing directories.
    QDir(scratch.path()).mkpath("tools/normative");
    for (const QString& file : tools.entryList({"*.py"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(tools.filePath(file), scratch.filePath("tools/" + file)));
    for (const QString& file : QDir(tools.filePath("normative")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(tools.filePath("normative/" + file),
                                scratch.filePath("tools/normative/" + file)));
    const QStringList generators = {"gen_norms.py", "gen_programs.py", "gen_stat_symbols.py",
                                    "gen_tiles.py"};
    for (const QString& generator : generators) {
        QProcess python;
        // Merged channels put the script's error output into the failure message.
        python.setProcessChannelMode(QProcess::MergedChannels);
        python.start("python3", {scratch.filePath("tools/" + generator)});
        // Each generator gets up to 120 seconds.
        ASSERT_TRUE(python.waitForFinished(120000))
            << "python3 did not run " << generator.toStdString();
        ASSERT_EQ(python.exitCode(), 0)
            << generator.toStdString() << ": " << python.readAll().toStdString();
    }
    const QDir written(scratch.filePath("data"));
    QStringList compared;
    // Every file written under scratch/data must exist in the shipped data directory and match
    // byte for byte. Shipped files that no generator writes are not compared here.
    QDirIterator it(written.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = written.relativeFilePath(it.next());
        QFile made(written.filePath(relative));
        QFile shipped(QStringLiteral(VZ800_DATA_DIR "/") + relative);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << "not shipped: " << relative.toStdString();
        EXPECT_TRUE(made.readAll() == shipped.readAll())
            << relative.toStdString() << " differs from what its generator writes";
        compared << relative;
    }
    // An empty or misplaced output directory would pass the loop untouched, so a sample of
    // expected files must have been compared.
    for (const char* file : {"schema/normalref.csv", "Bases_estatisticas/base_30.txt",
                             "Bases_estatisticas/base_90.txt", "Programas/C30.txt", "Bitmaps/1.bmp",
                             "Bitmaps_stat/PNG/imagem4.bmp"})
        EXPECT_TRUE(compared.contains(file)) << file;
}

TEST(ShippedNorms, SymbolBitmapsAreTenByFifteen) {
    for (const char* file : {"9.bmp", "1.bmp", "2.bmp", "3.bmp", "4.bmp", "PNG/imagem1.bmp",
                             "PNG/imagem2.bmp", "PNG/imagem3.bmp", "PNG/imagem4.bmp"}) {
        // QImage gives a null image, of size 0×0, when a file is missing or unreadable, so that
        // also fails the size check.
        const QImage image(QStringLiteral(VZ800_DATA_DIR "/Bitmaps_stat/") + file);
        EXPECT_EQ(image.size(), QSize(10, 15)) << file;
    }
}
