/*
 * Shows or prints a filled report layout through Qt's print dialogs. Both paths set up a
 * high-resolution printer in the same way: full page, A4 portrait, zero margins. The layout then
 * renders onto that printer. The preview renders again each time its dialog asks for pages.
 */
#include "ui/viewer/TReportPrinter.h"

#include "reports/TqrLayout.h"
#include "ui/common/Guarded.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

void SetUp(QPrinter& printer) {
    // The layout measures from the sheet's corner: no printer margin on top of its own.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

void DialogReportPrinter::Preview(const TqrLayout& layout, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("dlgVisualizarImpressao"));
    preview.setWindowTitle(QStringLiteral("Visualizar Impressão"));
    // The layout is captured by reference, so it must stay alive until exec returns.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&layout](QPrinter* target) { RunGuarded([&] { layout.Render(*target); }); });
    preview.exec();
}

bool DialogReportPrinter::Print(const TqrLayout& layout, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgImprimir"));
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    // A cancelled dialog returns false before anything is rendered.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout.Render(printer);
    return true;
}
