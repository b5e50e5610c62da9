#pragma once

// The values of VZ800.ini that an exam depends on, read as numbers within what the instrument
// accepts. A value outside its range would otherwise be cast into a frame or an 8-bit level and
// reach the perimeter as something else (a start level of 128 becomes -128), so it is refused
// before anything is sent, with a message that tells whoever installs the workstation which
// file, section and key to mend and what is accepted there.

#include "core/VzError.h"
#include "settings/TBIniSettings.h"

#include <QString>

class SettingsError : public VzError {
public:
    using VzError::VzError;
};

namespace SettingsRange {

// A whole number a key of the snapshot holds, from min to max. Raises SettingsError when the
// key is missing, holds no whole number or lies outside.
int Whole(const TBIniSettings& settings, TBIniSettings::Key key, int min, int max);

// A whole number a key of the snapshot holds, where the instrument fixes no range.
int Whole(const TBIniSettings& settings, TBIniSettings::Key key);

// The same for a key read afresh from the file (the keys the exam engine reads directly).
int WholeFromFile(const QString& path, const QString& section, const QString& key, int min,
                  int max);

// A real number a key of the snapshot holds. Raises SettingsError when it is missing or none.
double Real(const TBIniSettings& settings, TBIniSettings::Key key);

// The text a key of the snapshot holds where it is used as it stands (a path, a port name);
// `wanted` says what belongs there. Raises SettingsError when the key is missing.
QString Text(const TBIniSettings& settings, TBIniSettings::Key key, const QString& wanted);

// Raises SettingsError when the settings file does not exist.
void RequireFile(const QString& path);

} // namespace SettingsRange
