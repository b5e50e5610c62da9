#include "setup/TNDataObject.h"

void TNDataObject::MontarLente() {
    const bool os = OlhoEsquerdo();
    lente = QStringLiteral("Esf: ") + (os ? esfOS : esfOD) + QStringLiteral("   Cil: ") +
            (os ? cilOS : cilOD) + QStringLiteral("   Eixo: ") + (os ? eixoOS : eixoOD);
}

void TNDataObject::MontarAcuidade() {
    acuidade = OlhoEsquerdo() ? acuidadeOS : acuidadeOD;
}
