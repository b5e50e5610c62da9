#pragma once

#include <QString>

// Texts and checks the two eye monitors share.
namespace MonitorMessages {

// Ends every notice shown in place of a missing picture.
QString SemImagem();

// A brightness or saturation outside its range: the box with caption "Erro", OK and Cancel,
// no icon. Returns whether the value lies within [min, max].
bool DentroDaFaixa(double value, double min, double max, const QString& message);

} // namespace MonitorMessages
