#pragma once

#include "engine/FieldToMotors.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <vector>

// Turns the horizontal and vertical motor values the instrument received back into the field
// position the workstation meant, with the workstation's own conversion and calibration. Every
// position it was given (the test programs' points, the blind-spot search) comes back exactly;
// any other is found by searching the conversion, to within a motor step.
class MotorLookup {
public:
    explicit MotorLookup(const Calibration& calibration);

    // Registers positions the workstation can send; the first one registered wins when two
    // share their motor values.
    void add(double x, double y);
    // Every point of every test program in the folder and of every personal program in its
    // Personalizado folder, and the blind-spot search of both eyes.
    void addShippedPositions(const QString& programFolder);

    // The values as "X" and "Y" frames carried them (the last four digits).
    QPointF position(int motorH, int motorV);

    // What a motor value becomes in a frame.
    static int OnTheLine(int motorValue);

    // The positions the blind-spot search of one eye visits (its start first).
    static std::vector<QPointF> BlindSpotSearch(double centreX, double centreY);

private:
    static quint64 key(int motorH, int motorV);
    QPointF search(int motorH, int motorV);
    // The personal programs' points: read again on a miss, for a program saved after the start.
    void addPersonalPositions();
    double distance(double x, double y, int motorH, int motorV) const;

    Calibration m_calibration;
    QString m_programFolder;
    QHash<quint64, QPointF> m_exact;
    std::vector<std::pair<QPointF, MotorValues>> m_lattice; // built on the first miss
};
