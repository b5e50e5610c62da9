#pragma once

// Routines on the exam state: the program vocabulary and the test-program loader.

#include "engine/UConstantes.h"

#include <QString>
#include <QStringList>

class TBIniSettings;

// Program indices.
enum ProgramIndex : int {
    kCentral30 = 0,
    kCentral24 = 1,
    kCentral10 = 2,
    kMacula = 3,
    kPeriferico3060 = 4,
    kLimiarFoveal = 5,
    kPersonalizado = 6,
};

// The list boxes of the new-exam dialog.
enum class Vocabulario {
    Olho,
    Programa,
    Estrategia,
    Monitoramento,
    AlvoFixacao,
    LimiarFoveal,
    Flutuacao,
    CorEstimulo,
    TamEstimulo,
};

// The items of one list, in the order the dialog shows them.
QStringList ListaVocabulario(Vocabulario lista);

// 0 "Central 30º", 1 "Central 24º", 2 "Central 10º", 3 "Mácula", 4 "Periferico 30-60º",
// 6 "Personalizado", 5 for any other text.
int ProgramIndexFromName(const QString& name);
// The list text for 0..4 and 6; "Limiar Foveal" for any other index.
QString ProgramNameFromIndex(int index);
// The test-program file name; empty above 6. The personal program's comes from the state.
QString ProgramFileName(const TEstadoExame& state, int index, int eyeFlag);
QString ProgramFileName(int index, int eyeFlag);
QString EyeNameFromFlag(int eyeFlag);

// The exam browser's and map viewer's reading of a stored program text: "Personalizado" 6,
// "Mácula" 3, "Central 10º" 2, "Central 24º" 1, "Central 30º" 0, anything else 4.
int ProgramIndexForMaps(const QString& name);
// 0 when the text contains "Direito", else 1.
int EyeFlagFromName(const QString& name);

// An empty text becomes "0"; otherwise the separator swap of the settings file.
QString NormalizeDecimal(const QString& text);

// The lines of a test-program file (Windows-1252, trailing blank lines ignored).
// Raises FileError "Cannot open file %s".
QStringList ReadProgramFile(const QString& path);
// The full path of a program's file in the application folder.
QString ProgramFilePath(const TEstadoExame& state, int index, int eyeFlag);

// Fills the point array and the run lists for program P and eye E. S chooses the lines: the
// program file, or for "Limiar Rápido"/"LimiarRapido2" the header's earlier point list.
// Raises FileError or ConvertError and then leaves the state as it was.
void LoadTestProgram(TEstadoExame& state, const TBIniSettings& settings, int programa, int olho,
                     const QString& estrategiaFonte);

// The whole-degree x and y of every line of the program's file.
std::vector<QPoint> ReadGridCoordinates(const QStringList& lines);
