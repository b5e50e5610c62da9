#include "sim/NormalField.h"

#include "core/VzError.h"

#include <QFile>
#include <cmath>

namespace {
constexpr double kHillIntercept = 36.76;
constexpr double kHillAgeSlope = -0.0448;
constexpr double kHillEccentricitySlope = -0.2396;
constexpr int kGridPoints = 76;
} // namespace

NormalField::NormalField(int age) : m_age(age) {}

double NormalField::Hill(int age, double x, double y) {
    return kHillIntercept + kHillAgeSlope * age + kHillEccentricitySlope * std::hypot(x, y);
}

void NormalField::useGridNorms(const std::vector<QPointF>& positions,
                               const std::vector<double>& values) {
    if (positions.size() != values.size())
        throw VzError(QStringLiteral("%1 normal values for %2 grid points")
                          .arg(values.size())
                          .arg(positions.size()));
    m_points = positions;
    m_residuals.clear();
    for (std::size_t i = 0; i < positions.size(); ++i)
        m_residuals.push_back(values[i] - Hill(m_age, positions[i].x(), positions[i].y()));
}

double NormalField::threshold(double x, double y) const {
    const double hill = Hill(m_age, x, y);
    if (m_points.empty())
        return hill;
    double weighted = 0, weights = 0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const double dx = x - m_points[i].x(), dy = y - m_points[i].y();
        const double d2 = dx * dx + dy * dy;
        if (d2 < 1e-12)
            return hill + m_residuals[i];
        weighted += m_residuals[i] / d2;
        weights += 1.0 / d2;
    }
    return hill + weighted / weights;
}

std::map<int, std::vector<double>> ReadNormalRefCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FileError(QStringLiteral("Cannot open file %1").arg(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    auto bad = [&](int line, const QString& why) {
        return FileError(QStringLiteral("%1 line %2: %3").arg(path, QString::number(line), why));
    };
    const QStringList header = lines.value(0).trimmed().split(QLatin1Char(';'));
    const int ageColumn = header.indexOf(QStringLiteral("Idade"));
    const int programColumn = header.indexOf(QStringLiteral("Programa"));
    const int normColumn = header.indexOf(QStringLiteral("Arquivo"));
    if (ageColumn < 0 || programColumn < 0 || normColumn < 0)
        throw bad(1, QStringLiteral("the header lacks Idade, Programa or Arquivo"));

    std::map<int, std::vector<double>> rows;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() != header.size())
            throw bad(i + 1, QStringLiteral("%1 fields, the header has %2")
                                 .arg(fields.size())
                                 .arg(header.size()));
        if (fields[programColumn] != QStringLiteral("Central 30º"))
            continue;
        bool ok = false;
        const int age = fields[ageColumn].toInt(&ok);
        if (!ok)
            throw bad(i + 1, QStringLiteral("'%1' is not an age").arg(fields[ageColumn]));
        std::vector<double> values;
        for (const QString& v : fields[normColumn].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int dB = v.toInt(&ok);
            if (!ok)
                throw bad(i + 1, QStringLiteral("'%1' is not a whole number").arg(v));
            values.push_back(dB);
        }
        if (values.size() != kGridPoints)
            throw bad(i + 1, QStringLiteral("%1 normal values instead of %2")
                                 .arg(values.size())
                                 .arg(kGridPoints));
        rows[age] = std::move(values);
    }
    if (rows.empty())
        throw FileError(QStringLiteral("%1 holds no Central 30 row").arg(path));
    return rows;
}

const std::vector<double>& NormalRowForAge(const std::map<int, std::vector<double>>& rows,
                                           int age) {
    auto it = rows.upper_bound(age);
    if (it != rows.begin())
        --it;
    return it->second;
}
