#pragma once

// What the end-to-end tests share: the strict simulator serving a pseudo-terminal in the test's
// home, and the written rules of the full-threshold staircase, from which those tests work out
// every saved threshold without help from the engine.

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace EndToEnd {

// vz800-sim serving a pseudo-terminal, strict: the first protocol violation ends it with status
// 3 and names itself on standard error. Ended when this goes, if it still runs.
class Simulator {
public:
    Simulator() = default;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts it for the home, on the link, with the patient and faults of the options; true
    // once it serves the line.
    bool Start(const QString& home, const QString& link, const QStringList& options,
               const QString& speed = QStringLiteral("fast")) {
        m_process.start(QStringLiteral(VZ800_BIN_DIR "/vz800-sim"),
                        QStringList{"--home", home, "--link", link, "--speed", speed, "--strict"} +
                            options);
        return m_process.waitForReadyRead(20000);
    }

    // Whether it has ended by itself (after the end commands, or once the line closed), waiting
    // up to ms for it.
    bool WaitForEnd(int ms) {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }
    // Waits up to ms for its end, then ends it.
    void Finish(int ms) {
        if (!WaitForEnd(ms)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Its exit code, or -1 when it did not end normally.
    int Status() const {
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Everything it wrote on standard error so far.
    QString Err() {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err;
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
    QString m_err;
};

// The lines of a file of the shipped data.
inline QStringList DataLines(const QString& file) {
    QFile f(QStringLiteral(VZ800_DATA_DIR "/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(file);
    return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The position of a test-program line ("x%y...").
inline QPoint PointOf(const QString& line) {
    const QStringList f = line.trimmed().split('%');
    return {f[0].toInt(), f[1].toInt()};
}

// The positions of a shipped test-program file.
inline std::vector<QPoint> ProgramPoints(const QString& file) {
    std::vector<QPoint> out;
    for (const QString& line : DataLines(file))
        out.push_back(PointOf(line));
    return out;
}

// The start level of the staircases, DEFAULTS/LimiarInicial of a settings file.
inline int LimiarInicial(const QString& iniPath) {
    QFile f(iniPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(iniPath);
    const QRegularExpressionMatch m =
        QRegularExpression("^LimiarInicial=(\\d+)", QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(f.readAll()));
    EXPECT_TRUE(m.hasMatch());
    return m.captured(1).toInt();
}

inline int HalfToEven(double v) {
    const double f = std::floor(v);
    if (v - f != 0.5)
        return static_cast<int>(std::lround(v));
    return static_cast<int>(f) % 2 == 0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

inline int QuadrantOf(QPoint p) {
    if (p.x() < 0 && p.y() > 0)
        return 1;
    if (p.x() > 0 && p.y() > 0)
        return 2;
    if (p.x() < 0 && p.y() < 0)
        return 3;
    return 4;
}

// The simulated patient's field: his threshold in dB at a position.
using Field = std::function<int(QPoint)>;

// A patient file for the simulator ("x%y%T" lines) with the field at the points of the shipped
// test-program files.
inline QString PatientFile(const QStringList& programFiles, const Field& field) {
    QStringList lines;
    for (const QString& file : programFiles)
        for (const QPoint& p : ProgramPoints(file))
            lines << QStringList{QString::number(p.x()), QString::number(p.y()),
                                 QString::number(field(p))}
                         .join('%');
    lines.removeDuplicates();
    return lines.join('\n') + '\n';
}

// Point list lines "x%y%T" of the points with their thresholds.
inline QStringList PointLines(const std::vector<QPoint>& points,
                              const std::vector<int>& thresholds) {
    QStringList out;
    for (std::size_t i = 0; i < points.size() && i < thresholds.size(); ++i)
        out << QStringList{QString::number(points[i].x()), QString::number(points[i].y()),
                           QString::number(thresholds[i])}
                   .join('%');
    return out;
}

struct Staircase {
    int threshold = 0;
    int presentations = 0;
};

// One point's full-threshold staircase for a patient who sees a stimulus exactly when its level
// is at or below his threshold there, and never inside the right eye's blind spot: up 4 dB
// after "seen", down 3 dB after "not seen"; the point ends at its last seen level once a "not
// seen" follows an odd run of "seen", at 0 dB when not seen within 3 dB of 0, and at 50 dB
// when seen there; while never seen it keeps getting brighter.
inline Staircase FullThreshold(int start, QPoint at, const Field& field) {
    const bool blindSpot = std::hypot(at.x() - 15.5, at.y() + 1.5) <= 2.5;
    const int t = blindSpot ? -1000 : field(at);
    int level = start, lastSeen = 0;
    bool rising = false; // the status "+" of the rules: after an odd run of "seen"
    for (int n = 1; n <= 100; ++n) {
        const bool seen = level <= t;
        if (seen && level >= 50)
            return {50, n};
        const bool neverSeen = lastSeen == 0 && level > 4;
        if (rising && !(neverSeen && !seen)) {
            if (!seen)
                return {lastSeen, n};
            lastSeen = level;
            rising = false;
        } else if (!seen) {
            if (level - 3 <= 0)
                return {0, n};
            level -= 3;
            rising = true;
            continue;
        } else {
            lastSeen = level;
            rising = true;
        }
        level = level >= 46 ? 50 : level + 4;
    }
    ADD_FAILURE() << "no end from " << start << " at " << at.x() << "," << at.y();
    return {-1, 100};
}

// Every point's threshold when the seed points (indices into points) are determined first from
// the start level, and every point then from its quadrant's seed threshold less 3 dB (from the
// start level in a quadrant without a seed).
inline std::vector<int> SeededThresholds(const std::vector<QPoint>& points,
                                         const std::vector<int>& seeds, int start,
                                         const Field& field) {
    std::map<int, int> seed;
    for (int i : seeds) {
        const QPoint p = points[static_cast<std::size_t>(i)];
        seed[QuadrantOf(p)] = FullThreshold(start, p, field).threshold;
    }
    std::vector<int> out;
    for (const QPoint& p : points) {
        const auto s = seed.find(QuadrantOf(p));
        const int from = s == seed.end() ? start : std::max(s->second - 3, 0);
        out.push_back(FullThreshold(from, p, field).threshold);
    }
    return out;
}

} // namespace EndToEnd
