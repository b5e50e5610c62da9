#pragma once

// The point list text: the per-point result of an exam as the database keeps it, one line per
// test point in program order, fields separated by "%":
//   x%y%T1          a point measured once: T1 is its threshold (or 1/0 seen/not seen)
//   x%y%T1%T2       a retested point with two determinations
//   x%y%T1%T2%T3    a retested point with three
// x and y are the whole degrees of the point's program line.

#include "exam/TExame.h"

#include <QPoint>
#include <QStringList>
#include <vector>

// One line per point. Raises VzError when the two arrays differ in length.
QStringList BuildPointListText(const TArrayOfTMatExame& pontos,
                               const std::vector<QPoint>& coordenadas);

// A point array rebuilt from stored lines: x and y in motorH and motorV, T1 in det1 (nivel is
// not set), a fourth field in det2 with reteste = 1, a fifth in det3. Raises ConvertError
// ("'%s' is not a valid integer value") on a field that is not a whole number.
TArrayOfTMatExame PointArrayFromText(const QStringList& lines);
