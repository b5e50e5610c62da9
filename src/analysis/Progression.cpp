#include "analysis/Progression.h"

#include "analysis/Indices.h"
#include "analysis/NormSetSelector.h"
#include "analysis/TBNormalRef.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "exam/PointListText.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>

namespace {

const QString kCentral30 = QStringLiteral("Central 30º");
const QString kCentral24 = QStringLiteral("Central 24º");
const QString kLeftEye = QStringLiteral("Olho Esquerdo");
constexpr int kBlindSpotValue = -100;
constexpr double kDaysPerYear = 365.25;

bool MeetsCriterion(const std::optional<LinearTrend>& fit) {
    return fit && fit->slope < Progression::kPointSlopeLimit && fit->p < Progression::kPointPLimit;
}

// The fit of one point over the first count exams; none where the point has no value.
std::optional<LinearTrend> PointFit(const std::vector<ProgressionExam>& exams, std::size_t point,
                                    std::size_t count) {
    std::vector<double> ages, values;
    for (std::size_t e = 0; e < count; ++e) {
        const std::optional<int>& td = exams[e].totalDeviation[point];
        if (!td)
            return std::nullopt;
        ages.push_back(exams[e].age);
        values.push_back(*td);
    }
    return FitLinearTrend(ages, values);
}

} // namespace

QString PointFlagText(PointFlag flag) {
    switch (flag) {
    case PointFlag::Progressing:
        return QStringLiteral("Progride");
    case PointFlag::Unconfirmed:
        return QStringLiteral("Não confirmado");
    case PointFlag::None:
        break;
    }
    return {};
}

ProgressionResult AnalyseProgression(std::vector<ProgressionExam> exams) {
    ProgressionResult result;
    std::stable_sort(exams.begin(), exams.end(),
                     [](const ProgressionExam& a, const ProgressionExam& b) {
                         return std::tie(a.data, a.hora) < std::tie(b.data, b.hora);
                     });
    for (const ProgressionExam& e : exams) {
        if (e.positions != exams.front().positions || e.totalDeviation.size() != e.positions.size())
            throw VzError(QStringLiteral("O exame %1 não tem os pontos dos outros exames da série")
                              .arg(e.id));
        // The regression refuses it too; here the operator learns which exam it is.
        if (!std::isfinite(e.age) || !std::isfinite(e.md))
            throw VzError(QStringLiteral("O exame %1 tem idade ou MD que não é um número finito; a "
                                         "progressão não pode ser calculada")
                              .arg(e.id));
    }
    result.exams = std::move(exams);
    const std::vector<ProgressionExam>& series = result.exams;
    if (series.empty())
        return result;

    std::vector<double> ages, mds;
    for (const ProgressionExam& e : series) {
        ages.push_back(e.age);
        mds.push_back(e.md);
    }
    result.mdTrend = FitLinearTrend(ages, mds);

    const std::size_t n = series.size();
    for (std::size_t i = 0; i < series.front().positions.size(); ++i) {
        PointProgression point;
        point.position = series.front().positions[i];
        point.blindSpot = !series.front().totalDeviation[i].has_value();
        point.fit = PointFit(series, i, n);
        // The newest series decides; the criterion must hold without the newest exam too.
        const bool newest = MeetsCriterion(point.fit);
        const bool before =
            n > Progression::kMinimumExams && MeetsCriterion(PointFit(series, i, n - 1));
        point.flag =
            newest ? (before ? PointFlag::Progressing : PointFlag::Unconfirmed) : PointFlag::None;
        result.points.push_back(point);
    }
    return result;
}

namespace {

// What the norms' store raised, carried past the per-exam handling: a store that fails fails
// the whole series, it does not make every exam look unusable.
struct NormsStoreFailure {
    std::exception_ptr cause;
};

class GuardedNorms : public NormalRefSource {
public:
    explicit GuardedNorms(std::unique_ptr<NormalRefSource> inner) : m_inner(std::move(inner)) {}

    bool LoadNorms(std::uint8_t age, const QString& program, const QString& selector) override {
        try {
            return m_inner->LoadNorms(age, program, selector);
        } catch (...) {
            throw NormsStoreFailure{std::current_exception()};
        }
    }
    TArrayOfByte GetNormals() const override { return m_inner->GetNormals(); }
    TArrayOfByte GetVariances() const override { return m_inner->GetVariances(); }

private:
    std::unique_ptr<NormalRefSource> m_inner;
};

// MD and the total deviation of one exam, with the normative set the viewer would use for it.
ProgressionExam AnalyseExam(const ProgressionRow& row, const QDate& nascimento,
                            const QString& programa, const QString& olho,
                            const ProgressionNorms& source) {
    ProgressionExam exam;
    exam.id = row.id;
    exam.data = row.data;
    exam.hora = row.hora;
    exam.estrategia = row.estrategia;
    exam.age = nascimento.daysTo(row.data) / kDaysPerYear;
    const QString normSet = NormSetSelector::forStoredExam(
        row.data.isValid() ? std::optional(QDateTime(row.data, QTime())) : std::nullopt,
        row.atualizacao.isValid() ? std::optional(row.atualizacao) : std::nullopt);
    const NormSetSelectorScope scope(normSet);
    const auto age = static_cast<std::uint8_t>(std::clamp(row.idade, 0, 255));
    const bool leftEye = olho == kLeftEye;

    const TArrayOfTMatExame points = PointArrayFromText(row.pontos);
    TBNormalRef norms(std::make_unique<GuardedNorms>(source()));
    if (!norms.LoadNorms(age, programa, normSet))
        throw VzError(QStringLiteral("normas por idade indisponíveis"));
    const ExamNorms examNorms =
        NormsForExam(norms.GetNormals(), norms.GetVariances(), programa, olho);
    std::vector<int> t1;
    for (const TMatExame& p : points)
        t1.push_back(PointT1(p, T1Field::FromText));
    exam.md = CalcMD(t1, examNorms);

    TBNormalRef deviation(std::make_unique<GuardedNorms>(source()));
    const QStringList total = programa == kCentral24
                                  ? deviation.TotalDeviation24(row.pontos, age, programa, leftEye)
                                  : deviation.TotalDeviation30(row.pontos, age, programa, leftEye);
    if (total.size() != row.pontos.size())
        throw VzError(QStringLiteral("desvio total indisponível"));
    for (const QString& line : total) {
        const QStringList f = line.split(QLatin1Char('%'));
        exam.positions.emplace_back(StrToInt(f[0]), StrToInt(f[1]));
        const int d = StrToInt(f[2]);
        exam.totalDeviation.push_back(d == kBlindSpotValue ? std::nullopt : std::optional(d));
    }
    return exam;
}

} // namespace

ProgressionResult AnalyseStoredProgression(const ProgressionRows& rows, const QString& programa,
                                           const QString& olho, const ProgressionNorms& norms) {
    if (programa != kCentral30 && programa != kCentral24)
        throw VzError(QStringLiteral("A progressão existe para os programas Central 30º e Central "
                                     "24º; %1 não é um deles")
                          .arg(programa));
    std::vector<ProgressionExam> exams;
    QStringList skipped;
    for (const ProgressionRow& row : rows.exams) {
        // Screening and the strategies without indices measure no thresholds to trend.
        if (!IndicesEligible(programa, row.estrategia))
            continue;
        try {
            exams.push_back(AnalyseExam(row, rows.nascimento, programa, olho, norms));
        } catch (const NormsStoreFailure& failure) {
            std::rethrow_exception(failure.cause);
        } catch (const VzError& e) {
            skipped << QStringLiteral("Exame %1: %2").arg(row.id).arg(e.message());
        }
    }
    ProgressionResult result = AnalyseProgression(std::move(exams));
    result.skipped = skipped;
    return result;
}
