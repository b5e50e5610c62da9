#pragma once

#include <QPointF>
#include <QString>
#include <map>
#include <vector>

// The age-normal threshold field of one eye in dB, at any position of the bowl.
//
// The shape is a hill of vision fitted to published healthy-eye norms (see Hill()); when the
// Central 30 normal values the program ships are given, the field passes exactly through them
// and the hill carries their local differences smoothly to every other position (inverse-square
// distance weighting of the differences, so the fovea, the Central 10 and Mácula grids and the
// 30-60 periphery stay continuous with the grid).
class NormalField {
public:
    explicit NormalField(int age);

    // Normal values at the Central 30 grid positions. The shipped table serves both eyes by
    // field position, so neither is mirrored.
    void useGridNorms(const std::vector<QPointF>& positions, const std::vector<double>& values);
    bool hasGridNorms() const { return !m_points.empty(); }

    double threshold(double x, double y) const;

    // The hill alone: a least-squares fit (rms 0.8 dB) to the per-location age-regressions of
    // the SUNY-IU healthy-eye data, 24-2 and 10-2 smoothed normals (Wyatt, Dul & Swanson,
    // Vision Res 47, 2007; Shafi, Swanson & Dul, Optom Vis Sci 88, 2011; tables from the R
    // package visualFields 1.0.7), evaluated at ages 30, 50 and 70:
    //     T = 36.76 - 0.0448 * age - 0.2396 * eccentricity (dB, degrees)
    // (tools/fit_hill.py).
    // The data reach 27 degrees; beyond, the same slope is carried on (an extrapolation: about
    // 20 dB at 60 degrees for a 50-year-old).
    static double Hill(int age, double x, double y);

private:
    int m_age;
    std::vector<QPointF> m_points;
    std::vector<double> m_residuals;
};

// The rows of the shipped normal reference: age -> the 76 Central 30 normal thresholds
// ("Arquivo"), for the rows of the Central 30 program. Raises FileError on a file that cannot
// be read or a row that is not well formed.
std::map<int, std::vector<double>> ReadNormalRefCsv(const QString& path);

// The row an age uses: the greatest age not above it, as the workstation's own lookup does
// (ages below the first row use the first row).
const std::vector<double>& NormalRowForAge(const std::map<int, std::vector<double>>& rows, int age);
