#pragma once

#include <QString>
#include <QStringList>

// Point lists of three typical fields over a shipped test program, for looking at the maps a
// clinician reads and for measuring their painting: a normal field of a 60-year-old, an
// advanced glaucoma (superior arcuate scotoma and nasal step, early inferior nasal loss), and
// a homonymous hemianopia (the left half of the field lost). Thresholds follow a hill of vision
// with the blind spot at (+-15.5, -1.5) and a small repeatable scatter.
enum class ClinicalField { Normal, Glaucoma, Hemianopia };

// programFile: a file of data/Programas ("C30.txt", "C24OD.txt", ...).
QStringList ClinicalPointList(ClinicalField field, const QString& programFile, bool leftEye);
