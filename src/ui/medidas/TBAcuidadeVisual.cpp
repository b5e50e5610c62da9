/*
 * One static rule, used by the acuity dialog before it stores either eye.
 */
#include "ui/medidas/TBAcuidadeVisual.h"

bool TBAcuidadeVisual::Valida(const QString& acuidade) {
    return !acuidade.isEmpty() && acuidade.contains(QLatin1Char('/')) &&
           acuidade.size() <= kMaxTexto;
}
