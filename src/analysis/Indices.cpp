/*
 * Computes the global indices of a threshold exam. CalcIndices checks the program and strategy and
 * loads the age norms through TBNormalRef. NormsForExam then cuts the norms to the exam's own
 * point order, and firstValues takes each point's T1. MD and PSD follow, and SF and CPSD only when
 * the fluctuation flag is 1. The helpers report bad input by throwing VzError, and only
 * CalcIndices catches it.
 */
#include "analysis/Indices.h"

#include "analysis/TBNormalRef.h"
#include "core/MessageService.h"
#include "core/VzError.h"

#include <cmath>

namespace {

const QString kCentral30 = QStringLiteral("Central 30º");
const QString kCentral24 = QStringLiteral("Central 24º");

// Throws instead of yielding infinity or NaN, so a point whose spread is 0 aborts the whole index
// rather than giving it an infinite weight.
double divide(double numerator, double denominator) {
    if (denominator == 0.0)
        throw VzError(QStringLiteral("Divisão por zero"));
    return numerator / denominator;
}

// Norm arrays longer than the exam are accepted; only their first t1.size() entries are read.
void requireCoverage(const std::vector<int>& t1, const ExamNorms& norms) {
    if (norms.normals.size() < t1.size() || norms.spreads.size() < t1.size())
        throw VzError(
            QStringLiteral("Os valores normais não cobrem os %1 pontos do exame").arg(t1.size()));
}

bool isBlindSpot(const ExamNorms& norms, std::size_t i) {
    return static_cast<int>(i) == norms.blindSpot[0] || static_cast<int>(i) == norms.blindSpot[1];
}

double squared(double v) {
    return v * v;
}

std::vector<int> firstValues(const TArrayOfTMatExame& points, T1Field field) {
    std::vector<int> t1;
    t1.reserve(points.size());
    for (const TMatExame& p : points)
        t1.push_back(PointT1(p, field));
    return t1;
}

} // namespace

// The program text must match exactly, degree sign included; a strategy outside the six listed
// makes every index stay -1.
bool IndicesEligible(const QString& program, const QString& strategy) {
    static const QStringList strategies = {"Limiar Completo", "Alisc",         "BuscaB",
                                           "step3",           "LimiarRapido2", "LimiarFast"};
    return (program == kCentral30 || program == kCentral24) && strategies.contains(strategy);
}

int PointT1(const TMatExame& point, T1Field field) {
    if (field == T1Field::FromRun && point.reteste == 0)
        return point.nivel;
    return point.det1;
}

ExamNorms NormsForExam(const TArrayOfByte& normals, const TArrayOfByte& spreads,
                       const QString& program, const QString& eyeText) {
    ExamNorms norms;
    norms.central24 = program == kCentral24;
    // For Central 24 the 76 entries shrink to 54 (22 removed), and which 22 depends on the eye
    // text.
    norms.normals = norms.central24 ? SubsetTo24(normals, eyeText) : normals;
    norms.spreads = norms.central24 ? SubsetTo24(spreads, eyeText) : spreads;
    norms.blindSpot = BlindSpotIndices(norms.central24, eyeText);
    return norms;
}

// Worked example with two points: T1 - N of -2 and -4 with spreads 1 and 2 give weights 1 and
// 0.25, so the weighted sum is -3 and MD = -3 / 1.25 = -2.4.
double CalcMD(const std::vector<int>& t1, const ExamNorms& norms) {
    requireCoverage(t1, norms);
    double weighted = 0, weights = 0;
    for (std::size_t i = 0; i < t1.size(); ++i) {
        if (isBlindSpot(norms, i))
            continue;
        const double w = divide(1.0, squared(norms.spreads[i]));
        weighted += (t1[i] - norms.normals[i]) * w;
        weights += w;
    }
    // Throws when no weight was summed, as with an empty T1 array or one holding only blind-spot
    // points.
    return divide(weighted, weights);
}

double CalcPSD(const std::vector<int>& t1, const ExamNorms& norms) {
    requireCoverage(t1, norms);
    // The spread sum runs over the first n - 2 entries in index order, whichever points the
    // blind spot takes: the stored indices of every earlier exam were computed this way.
    double a = 0;
    // Written as i + 2 < size so that fewer than two points gives an empty loop instead of an
    // unsigned wrap of size - 2.
    for (std::size_t i = 0; i + 2 < t1.size(); ++i)
        a += squared(norms.spreads[i]);
    const double md = CalcMD(t1, norms);
    double b = 0;
    for (std::size_t i = 0; i < t1.size(); ++i)
        if (!isBlindSpot(norms, i))
            b += divide(squared(t1[i] - norms.normals[i] - md), squared(norms.spreads[i]));
    // The divisors are the program's fixed point counts, not t1.size(), so a shorter array still
    // divides by 76 and 74 (or 54 and 52).
    const double points = norms.central24 ? kCentral24Points : kCentral30Points;
    return std::sqrt((a / points) * (b / (points - 2)));
}

Retests CollectRetests(const TArrayOfTMatExame& points, const ExamNorms& norms, T1Field field) {
    Retests r;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].reteste == 0)
            continue;
        // Retest i is matched to spread i, so a retested point beyond the spread array cannot be
        // paired and aborts.
        if (i >= norms.spreads.size())
            throw VzError(QStringLiteral("Não há valor de dispersão para o ponto %1").arg(i));
        r.second.push_back(points[i].det2);
        r.first.push_back(PointT1(points[i], field));
        r.spread.push_back(norms.spreads[i]);
    }
    return r;
}

// With no retests m is 0 and the first divide throws. Worked example with one retest R1 28, R2 31,
// RS 2: P = 4, Q = 9/8, SF = sqrt(4.5), about 2.12.
double CalcSF(const Retests& retests) {
    const double m = static_cast<double>(retests.first.size());
    double p = 0, q = 0;
    for (std::size_t k = 0; k < retests.first.size(); ++k) {
        const double s2 = squared(retests.spread[k]);
        p += s2;
        q += divide(squared(retests.second[k] - retests.first[k]), 2 * s2);
    }
    return std::sqrt(divide(p, m) * divide(q, m));
}

double CalcCPSD(double psd, double sf, const QString& program) {
    const double k = program == kCentral30 ? 1.28 : 1.14;
    const double correction = k * squared(sf);
    const double psd2 = squared(psd);
    // With PSD 2 and SF 2 on Central 30 the correction is 5.12, which exceeds 4, so CPSD is 0
    // rather than the root of a negative number.
    return correction > psd2 ? 0.0 : std::sqrt(psd2 - correction);
}

GlobalIndices CalcIndices(TBNormalRef& normalRef, std::uint8_t age, std::uint8_t fluctuation,
                          const QString& selector, const TArrayOfTMatExame& points,
                          const QString& strategy, const QString& program, const QString& eye,
                          T1Field field) {
    GlobalIndices out;
    // An ineligible exam returns all four at -1 without loading norms or showing any message.
    if (!IndicesEligible(program, strategy))
        return out;
    try {
        if (!normalRef.LoadNorms(age, program, selector))
            throw VzError(QStringLiteral("Não foi possível carregar as normas por idade"));
        const ExamNorms norms =
            NormsForExam(normalRef.GetNormals(), normalRef.GetVariances(), program, eye);
        const std::vector<int> t1 = firstValues(points, field);
        out.md = CalcMD(t1, norms);
        out.psd = CalcPSD(t1, norms);
        // Only the value 1 turns on SF and CPSD; any other value leaves them at -1 while MD and
        // PSD are still computed.
        if (fluctuation == 1) {
            const Retests retests = CollectRetests(points, norms, field);
            out.sf = CalcSF(retests);
            out.cpsd = CalcCPSD(out.psd, out.sf, program);
        }
    } catch (const VzError&) {
        // The VzError text is dropped and only "ERRO" is shown; indices assigned before the throw
        // remain in out.
        MessageService::inform(QStringLiteral("ERRO"));
    }
    return out;
}
