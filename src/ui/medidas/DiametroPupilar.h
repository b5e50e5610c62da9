#pragma once

#include <QString>

// The pupil diameters' check: both real numbers greater than 0. A text that is no number
// raises the conversion error; returns the operator's message for a value not above 0, an
// empty text when both are accepted.
QString VerificarDiametros(const QString& od, const QString& os);
