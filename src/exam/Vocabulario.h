#pragma once

// The exam's vocabulary: the programs, strategies, eyes and the other choices of a new exam, as
// the texts the exam records keep and the indices the run and the maps use.

#include <QString>
#include <QStringList>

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
// The test-program file name of a shipped program; empty for the personal program (its file is
// the one chosen for the exam) and above 6.
QString ProgramFileName(int index, int eyeFlag);
QString EyeNameFromFlag(int eyeFlag);

// The exam browser's and map viewer's reading of a stored program text: "Personalizado" 6,
// "Mácula" 3, "Central 10º" 2, "Central 24º" 1, "Central 30º" 0, anything else 4.
int ProgramIndexForMaps(const QString& name);
// 0 when the text contains "Direito", else 1.
int EyeFlagFromName(const QString& name);
