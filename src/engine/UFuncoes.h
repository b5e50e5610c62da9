#pragma once

// Routines on the exam state: the test-program loader.

#include "engine/UConstantes.h"

#include <QString>

class TBIniSettings;

// The test-program file name; the personal program's comes from the state.
QString ProgramFileName(const TEstadoExame& state, int index, int eyeFlag);

// An empty text becomes "0"; otherwise the separator swap of the settings file.
QString NormalizeDecimal(const QString& text);

// The full path of a program's file in the application folder.
QString ProgramFilePath(const TEstadoExame& state, int index, int eyeFlag);

// Fills the point array and the run lists for program P and eye E. S chooses the lines: the
// program file, or for "Limiar Rápido"/"LimiarRapido2" the header's earlier point list.
// Raises FileError or ConvertError and then leaves the state as it was.
void LoadTestProgram(TEstadoExame& state, const TBIniSettings& settings, int programa, int olho,
                     const QString& estrategiaFonte);
