/*
 * Holds the fixed lists of the new-exam dialog and maps between program and eye texts, program
 * indices and the shipped program file names.
 */
#include "exam/Vocabulario.h"

QStringList ListaVocabulario(Vocabulario lista) {
    switch (lista) {
    case Vocabulario::Olho:
        return {"Olho Direito", "Olho Esquerdo"};
    case Vocabulario::Programa:
        return {"Central 30º", "Central 24º", "Central 10º", "Mácula", "Periferico 30-60º"};
    case Vocabulario::Estrategia:
        return {"Limiar Completo", "BuscaB",        "step3",
                "Limiar Rápido",   "LimiarRapido2", "Screening"};
    case Vocabulario::Monitoramento:
        return {"Desligado", "Mancha Cega"};
    case Vocabulario::AlvoFixacao:
        return {"Central", "Inferior Maior", "Inferior Menor", "LED Inferior"};
    case Vocabulario::LimiarFoveal:
    // Both on/off choices share one list.
    case Vocabulario::Flutuacao:
        return {"Desligado", "Ligado"};
    case Vocabulario::CorEstimulo:
        return {"Branca", "Vermelha", "Azul"};
    case Vocabulario::TamEstimulo:
        return {"I", "II", "III", "IV", "V"};
    }
    // Reached only for a value outside the enumerators.
    return {};
}

int ProgramIndexFromName(const QString& name) {
    // Built once. A name's position in the list is its ProgramIndex, since the list runs in enum
    // order 0..4.
    static const QStringList names = ListaVocabulario(Vocabulario::Programa);
    const int i = names.indexOf(name);
    if (i >= 0)
        return i;
    if (name == QLatin1String("Personalizado"))
        return kPersonalizado;
    return kLimiarFoveal;
}

QString ProgramNameFromIndex(int index) {
    // 0..4 index the program list; 5 and any out-of-range index fall to "Limiar Foveal".
    if (index >= kCentral30 && index <= kPeriferico3060)
        return ListaVocabulario(Vocabulario::Programa).at(index);
    if (index == kPersonalizado)
        return QStringLiteral("Personalizado");
    return QStringLiteral("Limiar Foveal");
}

QString ProgramFileName(int index, int eyeFlag) {
    switch (index) {
    case kCentral30:
        return QStringLiteral("C30.txt");
    case kCentral24:
        // Only Central 24 has separate files per eye: flag 0 gives the right eye's file, any other
        // flag the left eye's.
        return eyeFlag == 0 ? QStringLiteral("C24OD.txt") : QStringLiteral("C24OS.txt");
    case kCentral10:
        return QStringLiteral("C10.txt");
    case kMacula:
        return QStringLiteral("Macula.txt");
    case kPeriferico3060:
        return QStringLiteral("C3060.txt");
    case kLimiarFoveal:
        return QStringLiteral("LFoveal.txt");
    // kPersonalizado lands here, because its file name comes from the exam state.
    default:
        return {};
    }
}

QString EyeNameFromFlag(int eyeFlag) {
    return eyeFlag != 0 ? QStringLiteral("Olho Esquerdo") : QStringLiteral("Olho Direito");
}

int ProgramIndexForMaps(const QString& name) {
    if (name == QLatin1String("Personalizado"))
        return kPersonalizado;
    if (name == QStringLiteral("Mácula"))
        return kMacula;
    if (name == QStringLiteral("Central 10º"))
        return kCentral10;
    if (name == QStringLiteral("Central 24º"))
        return kCentral24;
    if (name == QStringLiteral("Central 30º"))
        return kCentral30;
    // Unlike ProgramIndexFromName, an unknown text falls back to 4, not 5, so "Limiar Foveal"
    // reads as Periferico 30-60º here.
    return kPeriferico3060;
}

int EyeFlagFromName(const QString& name) {
    return name.contains(QLatin1String("Direito")) ? 0 : 1;
}
