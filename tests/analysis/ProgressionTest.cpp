// The progression figures against values worked out by hand, with the closed forms of
// Student's t for 1, 2 and 3 degrees of freedom:
//   df 1: p = 1 - (2/pi) atan|t|,                t(0.975) = tan(0.475 pi)        = 12.706205
//   df 2: p = 1 - |t| / sqrt(t^2 + 2),            t(0.975) = 0.95 / sqrt(0.04875) = 4.302653
//   df 3: p = 1 - (2/pi)(th + sin th cos th), th = atan(|t| / sqrt 3); t(0.975) = 3.182446

#include "analysis/Progression.h"
#include "analysis/LinearTrend.h"
#include "core/VzError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

struct FitCase {
    const char* name;
    std::vector<double> x, y;
    double slope, se, ciLow, ciHigh, p;
};

// a) x 60..63, y -1 -2 -2.5 -4: Sxx 5, Sxy -4.75, b -0.95; residuals -0.05 -0.1 0.35 -0.2,
//    SSE 0.175, s^2 0.0875, SE sqrt(0.0875 / 5) = 0.132288, t -7.181325, df 2.
// b) x 50..52, y 0 -1 -3: Sxx 2, Sxy -3, b -1.5; residuals -1/6 1/3 -1/6, SSE 1/6,
//    SE sqrt(1/12) = 0.288675, t -3 sqrt 3, df 1.
// c) x 60..64, y -1 -2 -2.5 -4 -4.5: Sxx 10, Sxy -9, b -0.9; residuals 0 -0.1 0.3 -0.3 0.1,
//    SSE 0.2, s^2 0.2 / 3, SE 0.081650, t -11.022704, df 3.
const FitCase kFits[] = {
    {"df2",
     {60, 61, 62, 63},
     {-1, -2, -2.5, -4},
     -0.95,
     0.1322876,
     -1.5191875,
     -0.3808125,
     0.0188442},
    {"df1", {50, 51, 52}, {0, -1, -3}, -1.5, 0.2886751, -5.1679654, 2.1679654, 0.1210377},
    {"df3",
     {60, 61, 62, 63, 64},
     {-1, -2, -2.5, -4, -4.5},
     -0.9,
     0.0816497,
     -1.1598457,
     -0.6401543,
     0.0015991},
};

TEST(LinearTrend, MatchesHandWorkedFits) {
    for (const FitCase& c : kFits) {
        SCOPED_TRACE(c.name);
        const std::optional<LinearTrend> fit = FitLinearTrend(c.x, c.y);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->n, static_cast<int>(c.x.size()));
        EXPECT_NEAR(fit->slope, c.slope, 1e-9);
        EXPECT_NEAR(fit->slopeSE, c.se, 1e-6);
        EXPECT_NEAR(fit->ciLow, c.ciLow, 1e-6);
        EXPECT_NEAR(fit->ciHigh, c.ciHigh, 1e-6);
        EXPECT_NEAR(fit->p, c.p, 1e-6);
    }
}

TEST(LinearTrend, StudentTAgainstPublishedTables) {
    // Two-sided 5 % critical values of the usual t table.
    const std::pair<double, double> table[] = {{1, 12.706}, {2, 4.303},  {3, 3.182},
                                               {10, 2.228}, {30, 2.042}, {1000, 1.962}};
    for (const auto& [df, t] : table) {
        EXPECT_NEAR(StudentT::Quantile(0.975, df), t, 5e-4) << df;
        EXPECT_NEAR(StudentT::TwoSidedP(t, df), 0.05, 1e-4) << df;
    }
    EXPECT_NEAR(StudentT::TwoSidedP(0, 5), 1.0, 1e-12);
}

TEST(LinearTrend, NoFitWithoutAnErrorEstimate) {
    EXPECT_FALSE(FitLinearTrend({60, 61}, {0, -1}));        // two exams
    EXPECT_FALSE(FitLinearTrend({60, 60, 60}, {0, -1, 2})); // one day
    EXPECT_THROW(FitLinearTrend({60, 61, 62}, {0, 1}), VzError);
    // A perfect line is certain; a perfectly flat one is no change at all.
    const auto exact = FitLinearTrend({60, 61, 62}, {0, -2, -4});
    ASSERT_TRUE(exact);
    EXPECT_DOUBLE_EQ(exact->slope, -2);
    EXPECT_DOUBLE_EQ(exact->p, 0);
    const auto flat = FitLinearTrend({60, 61, 62}, {-3, -3, -3});
    ASSERT_TRUE(flat);
    EXPECT_DOUBLE_EQ(flat->p, 1);
}

// A NaN would pass through the sums and come out with p = 0, "certain": refused wherever it is,
// even where too few pairs would give no fit anyway.
TEST(LinearTrend, RefusesValuesThatAreNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> ages = {60, 61, 62, 63}, values = {-1, -2, -2.5, -4};
    const auto with = [](std::vector<double> v, std::size_t i, double bad) {
        v[i] = bad;
        return v;
    };
    const struct {
        const char* name;
        std::vector<double> x, y;
    } cases[] = {
        {"NaN age", with(ages, 1, nan), values},
        {"+inf age", with(ages, 3, inf), values},
        {"-inf age", with(ages, 0, -inf), values},
        {"NaN value", ages, with(values, 2, nan)},
        {"+inf value", ages, with(values, 0, inf)},
        {"-inf value", ages, with(values, 3, -inf)},
        {"NaN value of two pairs", {60, 61}, {nan, -1}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(FitLinearTrend(c.x, c.y), VzError) << c.name;
    EXPECT_TRUE(std::isnan(StudentT::TwoSidedP(nan, 3)));
    EXPECT_EQ(StudentT::TwoSidedP(-inf, 3), 0);
}

// Five yearly exams from age 60 of a grid of five points; the third point is the blind spot.
std::vector<ProgressionExam> Series(int count) {
    const std::vector<QPoint> grid = {{-3, 3}, {3, 3}, {15, -3}, {-9, -3}, {9, 9}};
    const std::vector<std::vector<std::optional<int>>> td = {
        {0, 0, std::nullopt, 0, 0},     {-2, -2, std::nullopt, -1, -1},
        {-4, -4, std::nullopt, -2, -2}, {-6, -6, std::nullopt, -4, -3},
        {-8, -2, std::nullopt, -6, -4},
    };
    const double md[] = {-1, -2, -2.5, -4, -4.5};
    std::vector<ProgressionExam> exams;
    for (int i = count - 1; i >= 0; --i) { // newest first: the analysis orders them
        ProgressionExam e;
        e.id = 10 + i;
        e.data = QDate(2020 + i, 5, 1);
        e.hora = QTime(9, 0);
        e.age = 60 + i;
        e.md = md[i];
        e.positions = grid;
        e.totalDeviation = td[i];
        exams.push_back(e);
    }
    return exams;
}

TEST(Progression, TrendAndPointFlagsOfAHandWorkedSeries) {
    const ProgressionResult r = AnalyseProgression(Series(5));
    ASSERT_EQ(r.exams.size(), 5u);
    EXPECT_EQ(r.exams.front().id, 10);
    ASSERT_TRUE(r.mdTrend);
    EXPECT_NEAR(r.mdTrend->slope, -0.9, 1e-9); // case c) above
    EXPECT_NEAR(r.mdTrend->ciLow, -1.1598457, 1e-6);
    EXPECT_NEAR(r.mdTrend->ciHigh, -0.6401543, 1e-6);
    EXPECT_NEAR(r.mdTrend->p, 0.0015991, 1e-6);

    ASSERT_EQ(r.points.size(), 5u);
    // 0 -2 -4 -6 -8: exactly -2 dB/year on four and on five exams.
    EXPECT_EQ(r.points[0].flag, PointFlag::Progressing);
    EXPECT_DOUBLE_EQ(r.points[0].fit->slope, -2);
    // 0 -2 -4 -6 -2: met on four exams, lost on the newest (slope -0.8, p 0.33).
    EXPECT_EQ(r.points[1].flag, PointFlag::None);
    EXPECT_NEAR(r.points[1].fit->slope, -0.8, 1e-9);
    EXPECT_NEAR(r.points[1].fit->p, 0.33184, 1e-5);
    // The blind spot has no series.
    EXPECT_TRUE(r.points[2].blindSpot);
    EXPECT_FALSE(r.points[2].fit);
    EXPECT_EQ(r.points[2].flag, PointFlag::None);
    // 0 -1 -2 -4 -6: four exams give -1.3 dB/year at p 0.0173 (df 2), five -1.5 at p 0.0022:
    // met on the newest series only.
    EXPECT_EQ(r.points[3].flag, PointFlag::Unconfirmed);
    EXPECT_NEAR(r.points[3].fit->slope, -1.5, 1e-9);
    EXPECT_NEAR(r.points[3].fit->p, 0.0022448, 1e-6);
    // 0 -1 -2 -3 -4 is exactly -1 dB/year: not below the limit, however certain.
    EXPECT_EQ(r.points[4].flag, PointFlag::None);
    EXPECT_DOUBLE_EQ(r.points[4].fit->p, 0);

    // The same point on four exams: -2 dB/year confirmed from the third to the fourth exam.
    const ProgressionResult four = AnalyseProgression(Series(4));
    EXPECT_EQ(four.points[1].flag, PointFlag::Progressing);
    EXPECT_EQ(four.points[3].flag, PointFlag::None);
}

TEST(Progression, NothingBeforeTheThirdExam) {
    const ProgressionResult r = AnalyseProgression(Series(2));
    EXPECT_EQ(r.exams.size(), 2u);
    EXPECT_FALSE(r.mdTrend);
    for (const PointProgression& p : r.points) {
        EXPECT_FALSE(p.fit);
        EXPECT_EQ(p.flag, PointFlag::None);
    }
    // Three exams: the trend exists, but no point can be confirmed yet.
    const ProgressionResult three = AnalyseProgression(Series(3));
    ASSERT_TRUE(three.mdTrend);
    EXPECT_EQ(three.points[0].flag, PointFlag::Unconfirmed);
    EXPECT_TRUE(AnalyseProgression({}).points.empty());
}

TEST(Progression, RefusesExamsOfAnotherGrid) {
    std::vector<ProgressionExam> exams = Series(3);
    exams[1].positions[0] = QPoint(-27, 3);
    EXPECT_THROW(AnalyseProgression(exams), VzError);
}

// The operator is told which exam holds the value that is not a number.
TEST(Progression, RefusesAnExamWhoseMDOrAgeIsNotFinite) {
    const struct {
        const char* name;
        double ProgressionExam::*field;
        double bad;
    } cases[] = {
        {"MD NaN", &ProgressionExam::md, std::numeric_limits<double>::quiet_NaN()},
        {"age +inf", &ProgressionExam::age, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        std::vector<ProgressionExam> exams = Series(4);
        exams[1].*c.field = c.bad; // exam 12
        try {
            AnalyseProgression(exams);
            ADD_FAILURE() << c.name << ": analysed";
        } catch (const VzError& e) {
            EXPECT_TRUE(e.message().startsWith("O exame 12 ")) << e.message().toStdString();
        }
    }
}

// Four points; the first normative set is 30 dB everywhere, the second 32 dB, spreads 2 dB.
class TwoSetNorms : public NormalRefSource {
public:
    enum class Mode { Load, Refuse, Fail };
    explicit TwoSetNorms(Mode mode) : m_mode(mode) {}

    bool LoadNorms(std::uint8_t, const QString&, const QString& selector) override {
        if (m_mode == Mode::Fail)
            throw VzError(QStringLiteral("A conexão com o banco caiu"));
        if (m_mode == Mode::Refuse)
            return false;
        m_normals.assign(4, SelectsFirstSet(selector) ? 30 : 32);
        m_spreads.assign(4, 2);
        return true;
    }
    TArrayOfByte GetNormals() const override { return m_normals; }
    TArrayOfByte GetVariances() const override { return m_spreads; }

private:
    Mode m_mode;
    TArrayOfByte m_normals;
    TArrayOfByte m_spreads;
};

ProgressionNorms Norms(TwoSetNorms::Mode mode = TwoSetNorms::Mode::Load) {
    return [mode] { return std::make_unique<TwoSetNorms>(mode); };
}

const QString kC30 = QStringLiteral("Central 30º");
const QString kOD = QStringLiteral("Olho Direito");

// (15, -3) is the right eye's blind spot.
ProgressionRow Row(int id, QDate data, QString estrategia, QStringList pontos,
                   QDateTime atualizacao = {}) {
    return {id, data, QTime(9, 0), 60, std::move(estrategia), std::move(pontos), atualizacao};
}

TEST(StoredProgression, EachExamAgainstItsOwnNormativeSet) {
    ProgressionRows rows;
    rows.nascimento = QDate(1960, 5, 1);
    rows.exams = {
        // Stored before the norms' update of 2021: the first set (30 dB).
        Row(1, QDate(2020, 5, 1), "Limiar Completo", {"-3%3%28", "3%3%30", "15%-3%30", "-9%-3%26"},
            QDateTime(QDate(2021, 1, 1), QTime(0, 0))),
        Row(2, QDate(2021, 1, 1), "Screening", {"-3%3%28", "3%3%30", "15%-3%30", "-9%-3%26"}),
        Row(3, QDate(2021, 6, 1), "LimiarFast", {"-3%3%28", "3%x%30", "15%-3%30", "-9%-3%26"}),
        // No update recorded: the second set (32 dB).
        Row(4, QDate(2022, 5, 1), "Limiar Completo", {"-3%3%28", "3%3%30", "15%-3%32", "-9%-3%26"}),
        // Five points against norms of four.
        Row(5, QDate(2023, 5, 1), "Alisc", {"-3%3%28", "3%3%30", "15%-3%32", "-9%-3%26", "9%9%25"}),
    };
    const ProgressionResult r = AnalyseStoredProgression(rows, kC30, kOD, Norms());

    ASSERT_EQ(r.exams.size(), 2u);
    const ProgressionExam& first = r.exams[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_DOUBLE_EQ(first.age, 60); // 21915 days
    EXPECT_DOUBLE_EQ(first.md, -1.5);
    EXPECT_EQ(first.positions, (std::vector<QPoint>{{-3, 3}, {3, 3}, {15, -3}, {-9, -3}}));
    EXPECT_EQ(first.totalDeviation, (std::vector<std::optional<int>>{-2, 0, std::nullopt, -4}));
    EXPECT_EQ(r.exams[1].id, 4);
    EXPECT_DOUBLE_EQ(r.exams[1].md, -3);
    EXPECT_EQ(r.exams[1].totalDeviation,
              (std::vector<std::optional<int>>{-4, -2, std::nullopt, -6}));
    // Screening is not a threshold series: left out without a word.
    ASSERT_EQ(r.skipped.size(), 2);
    EXPECT_TRUE(r.skipped[0].startsWith("Exame 3: ")) << r.skipped[0].toStdString();
    EXPECT_TRUE(r.skipped[1].startsWith("Exame 5: ")) << r.skipped[1].toStdString();
    EXPECT_FALSE(r.mdTrend);
}

TEST(StoredProgression, NormsThatCannotBeReadAndOtherPrograms) {
    ProgressionRows rows;
    rows.nascimento = QDate(1960, 5, 1);
    rows.exams = {Row(7, QDate(2020, 5, 1), "Limiar Completo", {"-3%3%28", "3%3%30"})};

    // Norms missing for an exam leave that exam out.
    const ProgressionResult refused =
        AnalyseStoredProgression(rows, kC30, kOD, Norms(TwoSetNorms::Mode::Refuse));
    EXPECT_TRUE(refused.exams.empty());
    EXPECT_EQ(refused.skipped, QStringList{"Exame 7: normas por idade indisponíveis"});

    // A store that fails fails the whole series with its own message.
    try {
        AnalyseStoredProgression(rows, kC30, kOD, Norms(TwoSetNorms::Mode::Fail));
        ADD_FAILURE() << "the store's failure was swallowed";
    } catch (const VzError& e) {
        EXPECT_EQ(e.message(), "A conexão com o banco caiu");
    }

    EXPECT_THROW(AnalyseStoredProgression(rows, "Central 10º", kOD, Norms()), VzError);
}

} // namespace
