#pragma once

// The global indices of a threshold exam: MD (mean deviation), PSD (pattern standard
// deviation), SF (short-term fluctuation) and CPSD (corrected pattern standard deviation).
// -1 means "not computed".

#include "analysis/IndexList.h"
#include "exam/NormalRefSource.h"
#include "exam/TExame.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class TBNormalRef;

constexpr double kIndexNotComputed = -1.0;

// Indices, deviation maps and index labels exist only for the Central 30 and 24 programs run
// with a threshold strategy.
bool IndicesEligible(const QString& program, const QString& strategy);

// Where a point's first value T1 is: an array rebuilt from a stored point list text holds it
// in det1 of every point; the live array of a finished run holds it in det1 of a re-determined
// point and in nivel of any other.
enum class T1Field { FromText, FromRun };
int PointT1(const TMatExame& point, T1Field field);

struct GlobalIndices {
    double md = kIndexNotComputed;
    double psd = kIndexNotComputed;
    double sf = kIndexNotComputed;
    double cpsd = kIndexNotComputed;
};

// The normal and spread arrays of the exam's own point order, and its blind-spot points.
struct ExamNorms {
    TArrayOfByte normals;
    TArrayOfByte spreads;
    std::array<int, 2> blindSpot{};
    bool central24 = false;
};

// Reduces the Central 30 arrays to the program's order (Central 24: the eye's subset).
ExamNorms NormsForExam(const TArrayOfByte& normals, const TArrayOfByte& spreads,
                       const QString& program, const QString& eyeText);

// The formulas; each raises VzError when the arrays do not cover the points or a divisor is 0.
// MD: the mean of T1 - N weighted by 1 / S^2, blind-spot points left out.
double CalcMD(const std::vector<int>& t1, const ExamNorms& norms);
// PSD = sqrt((A / 76) (B / 74)), 54 and 52 for Central 24: A sums S^2 over the first n - 2
// entries, B sums (T1 - N - MD)^2 / S^2 outside the blind spot.
double CalcPSD(const std::vector<int>& t1, const ExamNorms& norms);

// The determinations of the retested points, with their spread values.
struct Retests {
    std::vector<int> first;  // R1
    std::vector<int> second; // R2
    std::vector<int> spread; // RS
};
Retests CollectRetests(const TArrayOfTMatExame& points, const ExamNorms& norms, T1Field field);
// SF = sqrt(P Q), P the mean of RS^2, Q the mean of (R2 - R1)^2 / (2 RS^2); no retested point is
// an error.
double CalcSF(const Retests& retests);
// CPSD = sqrt(PSD^2 - k SF^2), k 1.28 for Central 30 and 1.14 otherwise; 0 when the
// correction exceeds PSD^2.
double CalcCPSD(double psd, double sf, const QString& program);

// Loads the norms for the age and the selector through normalRef and computes what the
// program, the strategy and the fluctuation flag allow. Any failure shows "ERRO"; indices
// computed before it keep their values, the others stay -1.
GlobalIndices CalcIndices(TBNormalRef& normalRef, std::uint8_t age, std::uint8_t fluctuation,
                          const QString& selector, const TArrayOfTMatExame& points,
                          const QString& strategy, const QString& program, const QString& eye,
                          T1Field field = T1Field::FromText);
