/*
 * Converts both pupil diameters and refuses either one not above zero with a message for the
 * operator.
 */
#include "ui/medidas/DiametroPupilar.h"

#include "core/Convert.h"

QString VerificarDiametros(const QString& od, const QString& os) {
    const double direito = StrToFloat(od);
    const double esquerdo = StrToFloat(os);
    if (direito <= 0 || esquerdo <= 0)
        return QStringLiteral("Dados Inválidos ...");
    return {};
}
