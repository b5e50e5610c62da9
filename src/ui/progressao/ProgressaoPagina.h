#pragma once

// The progression page of one eye and program: the exams, MD over age with its trend line and
// the grid of points with their slopes and flags. One painter for the window and the printed
// page, on a page of 210 x 297 logical millimetres.

#include "analysis/Progression.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

struct ProgressaoCabecalho {
    QString nome;
    QString olho;
    QString programa;
};

namespace ProgressaoPagina {

constexpr double kLarguraMm = 210;
constexpr double kAlturaMm = 297;

// Paints the page into target (any device rectangle; the page keeps its proportions).
void Paint(QPainter& painter, const QRectF& target, const ProgressaoCabecalho& cabecalho,
           const ProgressionResult& result);
// The page as a picture, pixelsPerMm pixels per millimetre.
QImage Render(const ProgressaoCabecalho& cabecalho, const ProgressionResult& result,
              double pixelsPerMm);
// The MD trend as one line: "-1,23 dB/ano (IC 95%: ... a ...), p = ..." or "—".
QString TendenciaTexto(const ProgressionResult& result);
// Writes the page as a one-sheet A4 PDF file; raises VzError when the file cannot be written.
void SalvarPdf(const QString& path, const ProgressaoCabecalho& cabecalho,
               const ProgressionResult& result);

} // namespace ProgressaoPagina
