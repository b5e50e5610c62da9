#pragma once

#include <QString>
#include <QStringList>

// The checks a point list (and the exam it belongs to) must pass before anything is computed or
// drawn from it: a list measured on other positions, or with values no run can store, would be
// read against the norms and the chart of the wrong points. Each raises VzError with one line
// that names the first bad line, quoting at most 80 characters of the input.
namespace PointListCheck {

// The whole values a run stores for a point: -1 .. 60 dB (1 and 0 for Screening).
constexpr int kMinValue = -1;
constexpr int kMaxValue = 60;
// The longest piece of the input an error line quotes.
constexpr int kQuoted = 80;

// At most kQuoted characters of a text, marked when cut.
QString Quote(const QString& text);

// Every line is "x%y%T1", "x%y%T1%T2" or "x%y%T1%T2%T3" with whole numbers and values within
// kMinValue..kMaxValue; for a program with a test-program file (every one but "Personalizado";
// Central 24 by the eye's file) the list has one line per point, at the program's positions in
// the program's order. program and eye are the exam's texts ("Central 30º", "Olho Direito").
void CheckPointList(const QStringList& lines, const QString& program, const QString& eye);

// The exam texts the analysis and the maps read: a known program, "Olho Direito" or "Olho
// Esquerdo", an age of 0 to 150 years.
void CheckProgram(const QString& program);
void CheckEye(const QString& eye);
void CheckAge(int age);

} // namespace PointListCheck
