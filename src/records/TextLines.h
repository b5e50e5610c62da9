#pragma once

#include <QString>
#include <QStringList>

// The text columns that hold lists of lines (point list, diagnosis, observation) keep each line
// followed by CR LF.
namespace TextLines {
QString Join(const QStringList& lines);
// Splits at CR LF, LF or CR; a final line break does not start another line.
QStringList Split(const QString& text);
} // namespace TextLines
