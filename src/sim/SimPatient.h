#pragma once

#include "sim/NormalField.h"
#include "sim/SimOptions.h"

#include <QPointF>
#include <optional>
#include <vector>

class SimRandom;

// One position of a patient file: its true threshold in dB.
struct PatientPoint {
    double x = 0, y = 0, threshold = 0;
};

// What the patient did with one stimulus, for the answer and the log.
struct SimResponse {
    double threshold = 0;   // true threshold at the position (blind spot aside)
    double probability = 0; // of answering "seen"
    bool blindSpot = false;
    bool fixationLost = false;
    bool seen = false;
};

// The simulated patient: a true threshold field (age-normal, with a defect, or from a file)
// and the frequency-of-seeing behaviour of a real observer.
class SimPatient {
public:
    // A threshold so far below 0 dB that not even the brightest stimulus is ever seen there.
    static constexpr double kNoSensitivity = -50.0;
    static constexpr double kBlindSpotX = 15.5; // temporal; negative x for the left eye
    static constexpr double kBlindSpotY = -1.5;
    static constexpr double kBlindSpotRadius = 2.5;

    SimPatient(const SimOptions& options, NormalField normal);

    // Replaces the field at the listed positions (a "file:" patient).
    void setFilePoints(std::vector<PatientPoint> points);

    // The true threshold, with the blind spot (kNoSensitivity inside it).
    double trueThreshold(double x, double y) const;
    bool inBlindSpot(double x, double y) const;
    QPointF blindSpotCentre() const;

    // P(seen) = fp + (1 - fp - fn) (1 - Phi((L - T) / sigma)), sigma = min(6, exp(-0.081 T +
    // 3.27)): the frequency-of-seeing curve with the variability of Henson, Chaudry, Artes,
    // Faragher & Ansons, IOVS 41 (2000).
    static double FrequencyOfSeeing(double level, double threshold, double fp, double fn);

    // The answer to one stimulus at a position; no level means the stimulus was dark (LED 0).
    // Draws exactly two numbers from the stream whatever happens, so later answers do not
    // depend on where earlier stimuli fell. A deterministic patient sees a stimulus exactly
    // when its level is at or below the true threshold.
    SimResponse respond(double x, double y, std::optional<double> level, SimRandom& random) const;

    // The lines "x%y%T" of a patient file. Raises SimUsageError naming the file and line.
    static std::vector<PatientPoint> ReadPatientFile(const QString& path);

private:
    double fieldThreshold(double x, double y) const; // without the blind spot
    double defectDepth(double x, double y) const;

    PatientKind m_kind;
    SimEye m_eye;
    bool m_deterministic;
    double m_fp, m_fn, m_fixationLoss;
    NormalField m_normal;
    std::vector<PatientPoint> m_filePoints;
};
