#pragma once

// Test-program files: one line per point, "x%y" in degrees with an optional "%level", in the
// Windows-1252 code page. The shipped programs live in Programas/ of the application folder,
// the personal ones (and their description files, read the same way) in Programas/Personalizado.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

// The lines of a test-program file (Windows-1252, trailing blank lines ignored).
// Raises FileError "Cannot open file %s".
QStringList ReadProgramFile(const QString& path);

// The whole-degree x and y of every line of a program's file.
std::vector<QPoint> ReadGridCoordinates(const QStringList& lines);
