#pragma once

// Progression of one eye's field over the visits of one program (Central 30 or 24, threshold
// strategies): the trend of MD and the pointwise linear regression of the total deviation,
// both on the patient's age at each exam.
//
// MD trend: the ordinary least-squares rate of MD in dB/year with its 95 % interval and
// p-value, reported from the third exam on (the rate of change of a global index as
// recommended by Chauhan BC, Garway-Heath DF, Goñi FJ et al., "Practical recommendations for
// measuring rates of visual field change in glaucoma", Br J Ophthalmol 2008;92:569-573).
//
// Pointwise linear regression (Fitzke FW, Hitchings RA, Poinoosawmy D, McNaught AI, Crabb DP,
// "Analysis of visual field progression in glaucoma", Br J Ophthalmol 1996;80:40-48; the
// criterion compared in Gardiner SK, Crabb DP, "Examination of different pointwise linear
// regression methods for determining visual field progression", Invest Ophthalmol Vis Sci
// 2002;43:1400-1407, and Nouri-Mahdavi K, Hoffman D, Ralli M, Caprioli J, "Comparison of
// methods to detect visual field progression in glaucoma", Ophthalmology 2007;114:1785-1791):
// a point meets the criterion when the slope of its series is below -1 dB/year with p < 0.01;
// it progresses when the criterion holds on the whole series and held already on the series
// without the newest exam (confirmed on the next exam); met on the whole series only, it awaits
// confirmation. A point that met it once but no longer does on the newest series is not
// flagged. Total deviation rather than raw threshold is regressed, so
// the normal loss with age is not counted as progression; the p-value is two-sided.

#include "analysis/LinearTrend.h"
#include "exam/NormalRefSource.h"
#include "exam/ProgressionRows.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Progression {
constexpr int kMinimumExams = 3;
constexpr double kPointSlopeLimit = -1.0; // dB/year
constexpr double kPointPLimit = 0.01;
} // namespace Progression

// One exam of the series as the analysis layer sees it.
struct ProgressionExam {
    int id = 0;
    QDate data;
    QTime hora;
    double age = 0; // years at the exam, with the fraction
    QString estrategia;
    double md = 0;
    // Total deviation per point in the program's order; none at the blind spot.
    std::vector<QPoint> positions;
    std::vector<std::optional<int>> totalDeviation;
};

enum class PointFlag {
    None,
    Unconfirmed, // the criterion is met on the whole series and awaits the next exam
    Progressing, // met on the whole series and on the series without the newest exam
};

struct PointProgression {
    QPoint position;
    bool blindSpot = false;
    std::optional<LinearTrend> fit; // over the whole series
    PointFlag flag = PointFlag::None;
};

struct ProgressionResult {
    std::vector<ProgressionExam> exams; // oldest first
    std::optional<LinearTrend> mdTrend; // none before the third exam
    std::vector<PointProgression> points;
    QStringList skipped; // exams left out, each with its reason
};

// The analysis of exams given oldest first, all of one grid. Raises VzError when the exams'
// grids differ.
ProgressionResult AnalyseProgression(std::vector<ProgressionExam> exams);

// Each stored exam given with a threshold strategy, analysed against the age norms with its own
// normative set as the viewer analyses it, then the series: the rows are the patient's exams of
// that program ("Central 30º" or "Central 24º") and eye ("Olho Direito" or "Olho Esquerdo"). An
// exam whose point list or norms cannot be used is left out and named in skipped; a failure of
// the norms' store itself is raised as it came. Raises VzError for another program.
using ProgressionNorms = std::function<std::unique_ptr<NormalRefSource>()>;
ProgressionResult AnalyseStoredProgression(const ProgressionRows& rows, const QString& programa,
                                           const QString& olho, const ProgressionNorms& norms);

// "Progride", "Não confirmado" or an empty text.
QString PointFlagText(PointFlag flag);
