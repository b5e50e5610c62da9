#pragma once

#include "exam/NormalRefSource.h"
#include "exam/ProgramFile.h"

#include <QDir>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <vector>

// Grid positions of a shipped test program.
inline std::vector<QPoint> ProgramGrid(const QString& file) {
    return ReadGridCoordinates(ReadProgramFile(QDir(VZ800_DATA_DIR).filePath("Programas/" + file)));
}

// A point list "x%y%T1" over the grid with the given first values.
inline QStringList PointLines(const std::vector<QPoint>& grid, const std::vector<int>& t1) {
    QStringList lines;
    for (std::size_t i = 0; i < grid.size(); ++i)
        lines << QStringList{QString::number(grid[i].x()), QString::number(grid[i].y()),
                             QString::number(t1[i])}
                     .join('%');
    return lines;
}

// The value after the second percent sign of a deviation line.
inline int LineValue(const QString& line) {
    return line.section('%', 2, 2).toInt();
}

// Arrays given directly, remembering what the last load asked for; a failing source loads
// nothing, as a database without the row.
class RecordingNormalRef : public NormalRefSource {
public:
    RecordingNormalRef(TArrayOfByte normals, TArrayOfByte spreads, bool loads = true)
        : m_normals(std::move(normals)), m_spreads(std::move(spreads)), m_loads(loads) {}

    bool LoadNorms(std::uint8_t age, const QString& program, const QString& selector) override {
        lastAge = age;
        lastProgram = program;
        lastSelector = selector;
        return m_loads;
    }
    TArrayOfByte GetNormals() const override { return m_loads ? m_normals : TArrayOfByte(); }
    TArrayOfByte GetVariances() const override { return m_loads ? m_spreads : TArrayOfByte(); }

    int lastAge = -1;
    QString lastProgram;
    QString lastSelector;

private:
    TArrayOfByte m_normals;
    TArrayOfByte m_spreads;
    bool m_loads;
};
