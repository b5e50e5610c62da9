#pragma once

class TBIniSettings;

// Motor values of one position: horizontal and vertical mirror motors and the focus motor.
struct MotorValues {
    int motorH = 0;
    int motorV = 0;
    int foco = 0;
    bool operator==(const MotorValues&) const = default;
};

// How x and y are read: exam positions in field degrees (x right, y up), or the calibration
// panel's eccentricity and meridian.
enum class CoordinateMode { Calibration = 0, Exam = 1 };

// Turns a position into motor values with the instrument's geometry and the calibration of
// the settings snapshot, read afresh at each call. A calibration text that is not a number
// raises ConvertError; a position the mirror cannot reach raises VzError.
MotorValues FieldToMotors(const TBIniSettings& settings, CoordinateMode mode, double x, double y);

// The calibration values the conversion reads, converted once.
struct Calibration {
    double offsetX = 0, offsetY = 0, offsetF = 0, fator = 0, delta = 0;
    double x0 = 0, y0 = 0, z0 = 0, linearCoef = 0, angularCoef = 0;
    int focusEquation = 0;

    // In the order the instrument software has always read them: ANGULARCOEF, LINEARCOEF, Z0,
    // Y0, X0, delta, Fator, OffsetF, OffsetY, OffsetX, FOCUSEQUATIONNUMBER.
    static Calibration FromSettings(const TBIniSettings& settings);
};

MotorValues FieldToMotors(const Calibration& calibration, CoordinateMode mode, double x, double y);
