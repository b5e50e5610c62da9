#pragma once

#include <QByteArray>
#include <QString>

// The workstation's text files (settings, test programs, working files) are single-byte
// Windows-1252, as the instrument's installations have always written them.
namespace Cp1252 {
QString decode(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray encode(const QString& text);
} // namespace Cp1252
