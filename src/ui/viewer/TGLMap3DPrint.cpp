#include "ui/viewer/TGLMap3D.h"

#include "core/VzError.h"
#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "ui/viewer/TReportPrinter.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

// The printed reports: the print choice that follows the map on screen, and the map each
// report carries.

void TGLMap3D::SelectPrintOption(const QString& button) {
    if (button == QStringLiteral("btnMapNumerico"))
        Select(btnMapPontos->isEnabled() ? PrintChoice::Points : PrintChoice::Grey);
    else if (button == QStringLiteral("btnEscalaCinza"))
        Select(PrintChoice::Grey);
    else if (button == QStringLiteral("btnMap2DColorido"))
        Select(PrintChoice::Colour);
    else if (button == QStringLiteral("btnMap3D"))
        Select(PrintChoice::Relief);
    else
        Select(PrintChoice::Points);
}

void TGLMap3D::Select(PrintChoice choice) {
    QRadioButton* buttons[] = {rbImprimir1, rbImprimir2, rbImprimir3, rbImprimir4};
    buttons[int(choice) - 1]->setChecked(true);
}

PrintChoice TGLMap3D::SelectedChoice() const {
    if (rbImprimir2->isChecked())
        return PrintChoice::Colour;
    if (rbImprimir3->isChecked())
        return PrintChoice::Relief;
    if (rbImprimir4->isChecked())
        return PrintChoice::Points;
    return PrintChoice::Grey;
}

void TGLMap3D::bitbtnVisualizarImpressaoClick() {
    // The screen first shows what the chosen report carries.
    switch (m_viewMode) {
    case kView2D:
        if (rbImprimir1->isChecked())
            ShowGrey();
        else
            ShowColour();
        break;
    case kView3D:
        Select(PrintChoice::Relief);
        Show3D();
        break;
    case kViewNumeric:
        Select(btnMapPontos->isEnabled() ? PrintChoice::Points : PrintChoice::Grey);
        ShowNumeric();
        break;
    case kViewPoints:
        Select(PrintChoice::Points);
        ShowPoints();
        break;
    }
    PrintSelected(true);
}

void TGLMap3D::bitbtnImprimirClick() {
    PrintSelected(false);
}

void TGLMap3D::PrintSelected(bool preview) {
    const PrintChoice choice = SelectedChoice();
    // An exam whose report has no map (Screening) keeps its numeric map on screen.
    if (PrintsMap(m_data, choice)) {
        if (choice == PrintChoice::Grey)
            ShowGrey();
        else if (choice == PrintChoice::Colour)
            ShowColour();
    }
    PrintMaps(choice, preview);
}

void TGLMap3D::PrintMaps(PrintChoice choice, bool preview) {
    ReportMap map;
    map.choice = choice;
    map.reliefColourMode = m_mapKind == kGrey ? kGrey : kColour;
    // A capture that fails stops the print here: no picture of an earlier print goes out.
    if (PrintsMap(m_data, choice))
        map.picture = CaptureMap(choice);
    const TqrReport& layout = ComposeExamReport(m_reports, m_data, m_numerico, map);
    if (preview)
        m_printer->Preview(layout, this);
    else
        m_printer->Print(layout, this);
}

// The map of the report, drawn for the chosen print and never copied from the screen: a panel
// covered by another window, or showing another map, prints the right picture all the same.
QImage TGLMap3D::CaptureMap(PrintChoice choice) {
    if (choice == PrintChoice::Points) {
        if (m_pontos.isNull())
            throw VzError(QStringLiteral("O mapa de pontos do exame não foi desenhado"));
        return m_pontos;
    }
    GLMapView view;
    view.colourMode = choice == PrintChoice::Grey     ? kGrey
                      : choice == PrintChoice::Colour ? kColour
                      : m_mapKind == kGrey            ? kGrey
                                                      : kColour;
    view.viewMode = choice == PrintChoice::Relief ? GLMapScene::kView3D : GLMapScene::kView2D;
    view.wireFrame = choice == PrintChoice::Relief && cbWireFrame->isChecked();
    view.linear = choice == PrintChoice::Relief && cbLinear->isChecked();
    return m_capture->Capture(m_memo, m_data.programa, m_data.olho, view, kPanelSize);
}
